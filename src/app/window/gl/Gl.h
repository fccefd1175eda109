// The OpenGL functions the renderer uses: the core profile's prototypes, taken from the system's
// GL library. Everything used is also in OpenGL ES 3.0, so the shaders and calls carry over to
// phones; only the shaders' first line differs (see ShaderPrefix).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <string>

namespace parkhaven::gl {

enum class Api { Core33, Es30 };

// "#version 330 core" or "#version 300 es", with default precisions for ES.
std::string ShaderPrefix(Api api);

// Logs any pending GL errors, naming `where`; true when there were none.
bool CheckErrors(const char* where);

} // namespace parkhaven::gl
