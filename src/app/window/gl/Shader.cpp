/*
 * Turns two GLSL bodies into a linked program. Build prefixes each body with the version line,
 * compiles both through Compile, links them and keeps only the program. Each failure is logged and
 * leaves no new GL object behind.
 */
#include "app/window/gl/Shader.h"

#include "engine/core/Log.h"

#include <string>

namespace parkhaven::gl {

namespace {

// Returns 0 on failure, with the message logged and the shader already deleted.
GLuint Compile(GLenum stage, const std::string& source, std::string_view name) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        engine::Log::Error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                           " shader: " + message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

Shader::~Shader() {
    if (program) {
        glDeleteProgram(program);
    }
}

bool Shader::Build(Api api, std::string_view name, std::string_view vertexBody,
                   std::string_view fragmentBody) {
    const std::string prefix = ShaderPrefix(api);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, prefix + std::string(vertexBody), name);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, prefix + std::string(fragmentBody), name);
    // Checked only after both stages have compiled, so one build reports the errors of both.
    if (!vertex || !fragment) {
        // GL ignores a shader name of 0, so this frees whichever stage did compile.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them and frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
        engine::Log::Error(std::string(name) + " shader link: " + message);
        glDeleteProgram(program);
        // Back to 0 so that the destructor does not delete the program again.
        program = 0;
        return false;
    }
    return true;
}

} // namespace parkhaven::gl
