#pragma once
// OpenGL entry points: GL ES 3.0 on Android and the web, the 3.3 core profile elsewhere (libGL exports them,
// so no loader is needed). Shaders are written once in the common subset of GLSL 3.30 and
// GLSL ES 3.00; only the first line differs.

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace sp::gl {

// The version line (and default precision on ES) every shader source starts with.
const char* shader_prelude();
// For the UI back end's own shaders.
const char* glsl_version_line();

// Compiles and links a program; logs and returns 0 on failure.
GLuint build_program(const char* name, const char* vertex_body, const char* fragment_body);

}  // namespace sp::gl
