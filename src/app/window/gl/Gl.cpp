#include "app/window/gl/Gl.h"

#include "engine/core/Log.h"

namespace parkhaven::gl {

std::string ShaderPrefix(Api api) {
    if (api == Api::Es30) {
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
               "precision mediump sampler2DShadow;\n";
    }
    // Precision qualifiers are accepted and ignored by desktop GLSL: the same bodies compile on both.
    return "#version 330 core\n";
}

bool CheckErrors(const char* where) {
    bool clean = true;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        engine::Log::Error(std::string("GL error ") + std::to_string(error) + " in " + where);
        clean = false;
    }
    return clean;
}

} // namespace parkhaven::gl
