#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"

#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxBlitProgram.h"
#include "Runtime/platform/ios/gfx/ScreenshotCapture.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/screenshot/ScreenshotRequest.h"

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
    return IsScreenshotPending();
}

void VeltoCaptureScreenshot()
{
    TakePendingScreenshot();
}

uint32_t VeltoBoundFramebuffer()
{
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return static_cast<uint32_t>(framebuffer);
}

bool VeltoReadbackPixels(uint32_t framebuffer, int x, int y, int width, int height, uint8_t* rgba)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Rows must be packed without gaps: three RGBA pixels take 12 bytes, which an alignment of 8
    // would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
}

void PresentStandInFrame()
{
    glClearColor(kStandInClearColor[0], kStandInClearColor[1], kStandInClearColor[2], kStandInClearColor[3]);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Comes after the clear, as the shell is handed the frame as it stands.
    PresentFrameToShell();
}

void InstallGfxDeviceStandIn()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.presentFrame = &PresentStandInFrame;
    hooks.finishRendering = &VeltoCompleteFrameRendering;
}
