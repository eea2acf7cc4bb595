// The floor of the skeleton's memory benchmark: only what every player run
// pays before the engine does anything of its own. It starts the same
// scripting runtime the player starts (over the same Managed folder) and an
// EGL context on the headless display, then exits. With --draw-frame it
// also clears and reads back one frame of the phone's screen size, which
// pages in the software rasteriser's code generator, as a player's first
// frame does.
//
//   skeleton_floor <Data folder> [--draw-frame]

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/core/utilities/EngineCore.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
void DrawOneFrame()
{
    GLuint framebuffer = 0;
    GLuint colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, 750, 1334);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
}
} // namespace

int main(int argc, char** argv)
{
    const bool drawFrame = argc == 3 && std::strcmp(argv[2], "--draw-frame") == 0;
    if (argc != 2 && !drawFrame)
    {
        std::fprintf(stderr, "usage: skeleton_floor <Data folder> [--draw-frame]\n");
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
    if (drawFrame)
        DrawOneFrame();
    HostOpenGLES::GLContext::SetCurrent(nullptr);
    context.reset();
    HostOpenGLES::StopGLDisplay();
    CleanupMonoRuntime();
    return 0;
}
