// The floor of the skeleton's memory benchmark: only what every player run
// pays before the engine does anything of its own. It starts the same
// scripting runtime the player starts (over the same Managed folder) and an
// EGL context on the headless display, then exits. With --draw-frames it
// also draws on the surface the player draws on, the phone's screen of
// 750 x 1334 pixels as a layer's drawable with a packed depth and stencil
// buffer (the player's default settings), clearing and presenting it for a
// second of frames; that also pages in the software rasteriser's code
// generator, as the player's first frame does. What the player needs above
// that is the engine's own.
//
//   skeleton_floor <Data folder> [--draw-frames]

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/core/utilities/EngineCore.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
constexpr float kScreenPoints[2] = {375.0f, 667.0f};
constexpr float kScreenScale = 2.0f;
constexpr int kFrames = 60;

bool DrawFrames(HostOpenGLES::GLContext& context)
{
    HostOpenGLES::GLLayer layer;
    layer.bounds.size.width = kScreenPoints[0];
    layer.bounds.size.height = kScreenPoints[1];
    layer.contentsScale = kScreenScale;
    layer.opaque = true;
    layer.colorFormat = HostOpenGLES::DrawableColorFormat::RGBA8;

    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    if (!context.RenderbufferStorageFromDrawable(&layer))
        return false;
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, static_cast<GLsizei>(layer.GetDrawableWidth()),
                          static_cast<GLsizei>(layer.GetDrawableHeight()));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool presented = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    for (int frame = 0; frame < kFrames && presented; ++frame)
    {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        presented = context.PresentRenderbuffer();
        glFinish();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    return presented;
}
} // namespace

int main(int argc, char** argv)
{
    const bool drawFrames = argc == 3 && std::strcmp(argv[2], "--draw-frames") == 0;
    if (argc != 2 && !drawFrames)
    {
        std::fprintf(stderr, "usage: skeleton_floor <Data folder> [--draw-frames]\n");
        return 2;
    }
    const std::string managed = std::string(argv[1]) + "/Managed";
    InitializeEngineCore();
    InstallMonoScriptingBridge();
    InitializeBindings();
    if (!InitializeMonoRuntime({managed, GetSystemClassLibraryFolder()}, managed))
    {
        std::fprintf(stderr, "skeleton_floor: the scripting runtime did not start\n");
        return 1;
    }
    HostOpenGLES::GLDisplayOptions display;
    display.headless = true;
    if (!HostOpenGLES::StartGLDisplay(display))
        return 1;
    std::unique_ptr<HostOpenGLES::GLContext> context = HostOpenGLES::GLContext::Create(3);
    if (context == nullptr)
        context = HostOpenGLES::GLContext::Create(2);
    if (context == nullptr || !HostOpenGLES::GLContext::SetCurrent(context.get()))
    {
        std::fprintf(stderr, "skeleton_floor: no EGL context\n");
        return 1;
    }
    if (drawFrames && !DrawFrames(*context))
    {
        std::fprintf(stderr, "skeleton_floor: the frames were not drawn\n");
        return 1;
    }
    HostOpenGLES::GLContext::SetCurrent(nullptr);
    context.reset();
    HostOpenGLES::StopGLDisplay();
    CleanupMonoRuntime();
    return 0;
}
