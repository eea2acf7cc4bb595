#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"

#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxBlitProgram.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <GLES3/gl3.h>

void VeltoCompleteFrameRendering()
{
    glFinish();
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
