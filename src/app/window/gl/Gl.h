// The OpenGL functions the renderer uses: the core profile's prototypes, taken from the system's
// GL library. Everything used is also in OpenGL ES 3.0, so the shaders and calls carry over to
// phones and to WebGL 2 in a browser, whose build takes OpenGL ES 3.0's header instead; only the
// shaders' first line differs (see ShaderPrefix).
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <string>

namespace parkhaven::gl {

enum class Api { Core33, Es30 };

// A browser's WebGL 2 is OpenGL ES 3.0 and nothing else: the window asks for no other context there.
#if defined(__EMSCRIPTEN__)
inline constexpr bool esOnly = true;
#else
inline constexpr bool esOnly = false;
#endif

// "#version 330 core" or "#version 300 es", with default precisions for ES.
std::string ShaderPrefix(Api api);

// Logs any pending GL errors, naming `where`; true when there were none.
bool CheckErrors(const char* where);

} // namespace parkhaven::gl
