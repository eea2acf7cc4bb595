/*
 * Gives the shell its frame-level graphics calls and supplies a present step that only clears the
 * screen. InstallGfxDeviceStandIn puts PresentStandInFrame and VeltoCompleteFrameRendering into
 * the player's hooks; the first clears color, depth and stencil, then hands the frame over through
 * PresentFrameToShell. The GL calls need a current context.
 */
#include "Runtime/platform/ios/GfxPresentEntryPoints.h"

#include "Runtime/platform/ios/EngineEntryPoints.h"
#include "Runtime/platform/ios/GfxBlitProgram.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <GLES3/gl3.h>

#include <cstring>

void VeltoCompleteFrameRendering()
{
    glFinish();
}

bool VeltoGLESQueryExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (name == nullptr || extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    // An empty name would match even at the terminator, from where the search at + 1 would step
    // past the string.
    if (length == 0)
        return false;
    // A whole word only: "GL_OES_depth" must not match "GL_OES_depth24".
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        // The start test comes first because at[-1] does not exist for a match at the beginning.
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == '\0' || at[length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

void VeltoInvalidateGLState()
{
    ForgetGfxBlitProgram();
}

bool VeltoIsScreenshotRequested()
{
    return false;
}

void VeltoCaptureScreenshot()
{
}

void PresentStandInFrame()
{
    glClearColor(kStandInClearColor[0], kStandInClearColor[1], kStandInClearColor[2], kStandInClearColor[3]);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    PresentFrameToShell();
}

void InstallGfxDeviceStandIn()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.presentFrame = &PresentStandInFrame;
    hooks.finishRendering = &VeltoCompleteFrameRendering;
}
