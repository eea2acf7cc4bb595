/*
 * Gives the graphics tests headless OpenGL ES contexts, a framebuffer to draw into and read back,
 * fixture texts and the output of Python scripts. A GLContextTest makes its context in SetUp and
 * hands it back in TearDown. The capability record, the entry points, the program state and the
 * binary cache are shared by the whole program, so they are set or cleared along with the context
 * and one test's state does not reach the next. An OffscreenTarget needs the same context current
 * from its construction to its destruction. The file and script helpers report failure as an empty
 * string.
 */
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"

#include "Host/OpenGLES/GLDisplay.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"

#include <cstdio>
#include <cstdlib>

namespace GfxDeviceTests
{
namespace
{
std::string ReadAll(FILE* file)
{
    std::string text;
    char buffer[4096];
    // fread returns 0 at the end or on an error, and either stops the loop. A text of 5000 bytes
    // arrives as 4096 and then 904; appending by length keeps zero bytes too.
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
        text.append(buffer, read);
    return text;
}
} // namespace

const std::string& TestFolder()
{
    return HostUIKitTests::TestFolder();
}

std::unique_ptr<HostOpenGLES::GLContext> MakeCurrentContext(int apiLevel)
{
    // The display is started by the first test that needs it and found running by the later ones.
    if (!HostOpenGLES::IsGLDisplayStarted() && !HostOpenGLES::StartGLDisplay(HostOpenGLES::GLDisplayOptions{}))
        return nullptr;
    std::unique_ptr<HostOpenGLES::GLContext> context = HostOpenGLES::GLContext::Create(apiLevel);
    if (context == nullptr || !HostOpenGLES::GLContext::SetCurrent(context.get()))
        return nullptr;
    // Program names belong to a context, so what was remembered of an earlier one must go before
    // this one is used.
    GetGLProgramState().Invalidate();
    if (!FillGraphicsCapsFromCurrentContext(apiLevel))
        return nullptr;
    return context;
}

void ReleaseContext(std::unique_ptr<HostOpenGLES::GLContext>& context)
{
    // The context stops being current before it is destroyed; the shared records are cleared after
    // that.
    HostOpenGLES::GLContext::SetCurrent(nullptr);
    context.reset();
    GetGLProgramState().Invalidate();
    ShutdownProgramBinaryCache();
    ResetGLESEntryPoints();
    ResetGraphicsCapsToNoDevice();
}

void GLContextTest::SetUp()
{
    m_Context = MakeCurrentContext(GetParam());
    ASSERT_NE(m_Context, nullptr) << "no headless OpenGL ES " << GetParam() << " context here";
}

void GLContextTest::TearDown()
{
    ReleaseContext(m_Context);
}

OffscreenTarget::OffscreenTarget(int width, int height, bool withDepth, bool withStencil)
    : m_Width(width), m_Height(height)
{
    glGenRenderbuffers(1, &m_Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
    if (withDepth)
    {
        glGenRenderbuffers(1, &m_DepthRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_DepthRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthRenderbuffer);
    }
    if (withStencil)
    {
        glGenRenderbuffers(1, &m_StencilRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_StencilRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_StencilRenderbuffer);
    }
    // The viewport does not follow the bound framebuffer, so it is set to the target's size here.
    glViewport(0, 0, width, height);
}

OffscreenTarget::~OffscreenTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteRenderbuffers(1, &m_Renderbuffer);
    if (m_DepthRenderbuffer != 0)
        glDeleteRenderbuffers(1, &m_DepthRenderbuffer);
    if (m_StencilRenderbuffer != 0)
        glDeleteRenderbuffers(1, &m_StencilRenderbuffer);
}

bool OffscreenTarget::IsComplete() const
{
    // This asks about whichever framebuffer is bound now, so the target must still be the bound
    // one. The same holds for ReadPixels.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

std::vector<uint8_t> OffscreenTarget::ReadPixels() const
{
    // Widening the first factor keeps the product out of int arithmetic. A 4 x 2 target takes 32
    // bytes, and rows of 4-byte pixels need no padding under GL's default pack alignment.
    std::vector<uint8_t> pixels(static_cast<size_t>(m_Width) * m_Height * 4);
    glFinish();
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::string ReadFixture(const std::string& name)
{
    FILE* file = std::fopen((std::string(VELTO_GFX_TESTS_DIR) + "/fixtures/" + name).c_str(), "rb");
    if (file == nullptr)
        return std::string();
    const std::string text = ReadAll(file);
    std::fclose(file);
    return text;
}

std::string ReadProgramFixture(const std::string& stem, int apiLevel)
{
    return ReadFixture(stem + (apiLevel >= 3 ? "_es300.glsl" : "_es100.glsl"));
}

std::string RunPythonScript(const std::string& script, const std::vector<std::string>& arguments)
{
    // The single quotes keep a path or an argument with spaces in one piece for the shell.
    std::string command = std::string(VELTO_PYTHON) + " '" + VELTO_GFX_TESTS_DIR + "/" + script + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::string();
    const std::string output = ReadAll(pipe);
    // The pipe is read to its end first, then pclose gives the exit status. Output printed before
    // a failing exit is dropped.
    return pclose(pipe) == 0 ? output : std::string();
}
} // namespace GfxDeviceTests
