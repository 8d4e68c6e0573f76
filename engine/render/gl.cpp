/*
 * Builds GL programs from shader bodies that carry no version line: the platform's prelude goes
 * before each body, both stages are compiled, then linked. A failure is logged under the given
 * name and comes back as 0, with the GL objects made on the way deleted.
 */
#include "engine/render/gl.h"

#include <string>

#include "engine/core/log.h"

namespace sp::gl {

const char* shader_prelude() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return "#version 300 es\nprecision highp float;\n";
#else
    return "#version 330 core\n";
#endif
}

const char* glsl_version_line() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return "#version 300 es";
#else
    return "#version 330 core";
#endif
}

namespace {
GLuint compile(const char* name, GLenum kind, const char* body) {
    std::string source = std::string(shader_prelude()) + body;
    const char* src = source.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {0};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::error("render: {} {} shader does not compile: {}", name, kind == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint build_program(const char* name, const char* vertex_body, const char* fragment_body) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_body);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment_body);
    // Both stages are compiled before this check, so one build reports the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Only marks them for deletion: attached shaders live until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {0};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        log::error("render: {} program does not link: {}", name, info);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace sp::gl
