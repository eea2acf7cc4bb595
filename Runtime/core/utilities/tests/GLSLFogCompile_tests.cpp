// The fog-patched texts compiled, linked and drawn by the system's GL ES
// driver through the headless EGL display, for GLSL ES 100 and 300 es.

#include "Runtime/core/utilities/GLSLUtilities.h"

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace HostOpenGLES;

namespace
{
// A minimal vertex and fragment text of one GLSL ES version, with the API level of the context
// that has to compile them.
struct ShaderVersion
{
    int apiLevel;
    const char* vertex;
    const char* fragment;
};

// Neither text has a #version line; GLSL ES treats such a text as version 100.
const ShaderVersion kES100 = {
    2,
    "attribute vec4 _glesVertex;\nvoid main() {\n  gl_Position = _glesVertex;\n}\n",
    "precision mediump float;\nuniform vec4 _Color;\nvoid main() {\n  gl_FragColor = _Color;\n}\n",
};
// GLSL ES 3.00 has no gl_FragColor, so the fragment text declares its own output. Its #version
// line must stay first, which forces the patch to insert its declarations after it.
const ShaderVersion kES300 = {
    3,
    "#version 300 es\nin vec4 _glesVertex;\nvoid main() {\n  gl_Position = _glesVertex;\n}\n",
    "#version 300 es\nprecision mediump float;\nuniform vec4 _Color;\nout lowp vec4 _glesFragColor;\n"
    "void main() {\n  _glesFragColor = _Color;\n}\n",
};

struct FogCase
{
    int mode;
    /// Chosen so that every mode gives a fog factor of 0.5 at clip depth 0.5.
    float params[4];
};
const FogCase kFogCases[] = {
    {kGLSLFogLinear, {0.0f, 0.0f, -1.0f, 1.0f}},
    {kGLSLFogExp, {0.0f, 2.0f, 0.0f, 0.0f}},
    {kGLSLFogExp2, {2.0f, 0.0f, 0.0f, 0.0f}},
};

class GLSLFogOnDevice : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // A display that is already running is reused. Skipping in SetUp keeps the test body from
        // running, while TearDown still does.
        if (!IsGLDisplayStarted() && !StartGLDisplay(GLDisplayOptions{}))
            GTEST_SKIP() << "No EGL display can be made here; the GLSL texts are not compiled";
    }
    void TearDown() override
    {
        // Leaves no context current for the next test.
        GLContext::SetCurrent(nullptr);
        UIKitTest::TearDown();
    }

    // Returns null both when the context cannot be created and when it cannot be made current. The
    // caller owns the result and must keep it alive while it makes GL calls.
    std::unique_ptr<GLContext> MakeCurrentContext(int apiLevel)
    {
        std::unique_ptr<GLContext> context = GLContext::Create(apiLevel);
        if (context != nullptr && !GLContext::SetCurrent(context.get()))
            context.reset();
        return context;
    }
};

// Returns 0, which is not a valid shader name, on failure; the driver's message is appended to the
// log and the shader deleted.
GLuint Compile(GLenum kind, const std::string& text, std::string& log)
{
    GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
        log += buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const std::string& vertexText, const std::string& fragmentText, std::string& log)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText, log);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentText, log);
    // Checked after both compilations, so the log can carry the messages of both texts.
    if (vertex == 0 || fragment == 0)
        return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // A binding takes effect at the next link, so it has to precede glLinkProgram. Location 0 is
    // the one DrawAndRead feeds.
    glBindAttribLocation(program, 0, "_glesVertex");
    glLinkProgram(program);
    // Attached shaders are just marked here; GL frees them once the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char buffer[2048] = {};
        glGetProgramInfoLog(program, sizeof(buffer) - 1, nullptr, buffer);
        log += buffer;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Draws a triangle covering a 4x4 target at clip depth 0.5 and reads the middle pixel.
std::vector<unsigned char> DrawAndRead(GLuint program, const FogCase& fog)
{
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // An incomplete framebuffer returns these zeros, and the caller's check for alpha 255 then
    // fails.
    std::vector<unsigned char> pixel(4, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        glViewport(0, 0, 4, 4);
        // Clearing to transparent black makes a triangle that was not drawn show up as alpha 0.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        // glUniform calls act on the program in use, so they have to follow glUseProgram.
        glUniform4f(glGetUniformLocation(program, "_Color"), 1.0f, 0.0f, 0.0f, 1.0f);
        glUniform4f(glGetUniformLocation(program, "_velto_FogColor"), 0.0f, 0.0f, 1.0f, 1.0f);
        glUniform4fv(glGetUniformLocation(program, "_velto_FogParams"), 1, fog.params);
        // Corners (-1,-1), (3,-1) and (-1,3) cover the whole clip square with one triangle. With w
        // = 1 the clip depth stays 0.5 at every pixel, as the fog parameters require.
        const GLfloat triangle[] = {-1, -1, 0.5f, 1, 3, -1, 0.5f, 1, -1, 3, 0.5f, 1};
        // With no buffer bound, the attribute pointer is taken as an address in client memory.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, triangle);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return pixel;
}

// Builds and draws 3 modes * 2 forms = 6 programs. A failed ASSERT returns from this function
// alone, and needs it to return void.
void CheckEveryFogForm(const ShaderVersion& version)
{
    for (const FogCase& fog : kFogCases)
    {
        for (bool perVertex : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "fog mode " << fog.mode << (perVertex ? " per vertex" : " per pixel"));
            // PatchGLSLFog edits its arguments in place, so each round starts from new copies.
            std::string vertex = version.vertex;
            std::string fragment = version.fragment;
            ASSERT_TRUE(PatchGLSLFog(vertex, fragment, fog.mode, perVertex));
            std::string log;
            const GLuint program = Link(vertex, fragment, log);
            ASSERT_NE(program, 0u) << log << "\n--- vertex\n" << vertex << "\n--- fragment\n" << fragment;
            // Red under a blue fog at factor 0.5: half of each, opaque.
            const std::vector<unsigned char> pixel = DrawAndRead(program, fog);
            glDeleteProgram(program);
            // Half of 255 is 127.5; the tolerance of 3 absorbs the rounding of low-precision
            // shader arithmetic.
            EXPECT_NEAR(pixel[0], 128, 3);
            EXPECT_NEAR(pixel[1], 0, 3);
            EXPECT_NEAR(pixel[2], 128, 3);
            EXPECT_EQ(pixel[3], 255);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

TEST_F(GLSLFogOnDevice, PatchedES100TextsCompileLinkAndBlendTheFog)
{
    // Held until the test ends, because the programs and textures are created in this context.
    std::unique_ptr<GLContext> context = MakeCurrentContext(kES100.apiLevel);
    if (context == nullptr)
        GTEST_SKIP() << "No OpenGL ES 2 context on this display";
    CheckEveryFogForm(kES100);
}

TEST_F(GLSLFogOnDevice, Patched300esTextsCompileLinkAndBlendTheFog)
{
    std::unique_ptr<GLContext> context = MakeCurrentContext(kES300.apiLevel);
    if (context == nullptr)
        GTEST_SKIP() << "No OpenGL ES 3 context on this display";
    CheckEveryFogForm(kES300);
}

} // namespace
