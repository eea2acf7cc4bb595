/*
 * Builds the blit's shader program and keeps the names of those already built. GetGfxBlitProgram
 * tests the kept names against the current context and returns the first that passes, and
 * otherwise compiles, links and stores a new one. Every call therefore needs a current GL context.
 * Failures are reported through ErrorString and come back as 0, which is never stored, so the next
 * call tries again.
 */
#include "Runtime/platform/ios/gfx/GfxBlitProgram.h"

#include "Runtime/core/utilities/LogReport.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// GLSL ES 1.00 runs in level 2 and level 3 contexts alike.
const char* const kVertexSource = "attribute vec2 veltoBlitPosition;\n"
                                  "varying vec2 veltoBlitUV;\n"
                                  "void main()\n"
                                  "{\n"
                                  "    veltoBlitUV = veltoBlitPosition * 0.5 + 0.5;\n"
                                  "    gl_Position = vec4(veltoBlitPosition, 0.0, 1.0);\n"
                                  "}\n";
// GLSL ES 1.00 gives fragment shaders no default float precision, so the first line is needed for
// the varying to compile.
const char* const kFragmentSource = "precision mediump float;\n"
                                    "uniform sampler2D veltoBlitSource;\n"
                                    "varying vec2 veltoBlitUV;\n"
                                    "void main()\n"
                                    "{\n"
                                    "    gl_FragColor = texture2D(veltoBlitSource, veltoBlitUV);\n"
                                    "}\n";
// Must match the uniform in kFragmentSource: a kept program is recognised by this name.
const char* const kSamplerName = "veltoBlitSource";

// One program per share group met so far. Names of a share group that is
// gone may be reused by another, so a name counts only when it still is a
// linked program with the blit's sampler; the oldest are dropped.
constexpr size_t kMaxKeptPrograms = 8;
std::vector<GLuint> g_Programs;

bool IsBlitProgram(GLuint program)
{
    // glIsProgram comes first because querying a name that is not a program raises a GL error.
    if (program == 0 || glIsProgram(program) != GL_TRUE)
        return false;
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // The location is -1 when the program has no active uniform of that name, and 0 is a valid
    // location.
    return linked == GL_TRUE && glGetUniformLocation(program, kSamplerName) >= 0;
}

GLuint CompileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    ErrorString(std::string("The target blit shader does not compile: ") + log);
    glDeleteShader(shader);
    return 0;
}

GLuint BuildProgram()
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexSource);
    // Compiled even when the vertex shader failed, so both logs are reported in one go.
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentSource);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0)
    {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // The binding takes effect only at link time, so it must come before glLinkProgram. The
        // blit feeds its quad to attribute 0 without asking for the location.
        glBindAttribLocation(program, 0, "veltoBlitPosition");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE)
        {
            char log[512] = {};
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            ErrorString(std::string("The target blit program does not link: ") + log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The program keeps what it needs; the shaders go with it.
    if (vertex != 0)
        glDeleteShader(vertex);
    if (fragment != 0)
        glDeleteShader(fragment);
    return program;
}
} // namespace

uint32_t GetGfxBlitProgram()
{
    auto found = std::find_if(g_Programs.begin(), g_Programs.end(), IsBlitProgram);
    if (found != g_Programs.end())
        return *found;
    const GLuint program = BuildProgram();
    if (program == 0)
        return 0;
    // A ninth program pushes the oldest name out of the list. Only the entry is removed, as the
    // name may belong to a share group that is not current.
    if (g_Programs.size() >= kMaxKeptPrograms)
        g_Programs.erase(g_Programs.begin());
    g_Programs.push_back(program);
    return program;
}

void ForgetGfxBlitProgram()
{
    // With the list empty, the next GetGfxBlitProgram builds a program in whatever context is
    // current then.
    g_Programs.clear();
}
