// A GL shader program built from a vertex and a fragment body; the version line is put in front
// of both so that the same bodies build for desktop GL and for GL ES.
#pragma once

#include "app/window/gl/Gl.h"

#include <string_view>

namespace parkhaven::gl {

class Shader {
public:
    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    // Compiles and links; on failure logs the compiler's message with `name` and returns false.
    bool Build(Api api, std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    void Use() const { glUseProgram(program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }
    GLuint Id() const { return program; }

private:
    GLuint program = 0;
};

} // namespace parkhaven::gl
