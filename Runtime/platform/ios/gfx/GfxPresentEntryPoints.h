#pragma once
// What the shell's surface code asks of the graphics device around a
// presented frame: finish the GPU work, draw the off-screen target over the
// system surface, the screenshot capture, and the present of the device
// stand-in that runs until the graphics device exists. Main
// thread only, with the GL context in question current.

#include <cstdint>

/// The device's finish: waits until the GPU is idle.
void VeltoCompleteFrameRendering();

/// Draws the texture (the target colour surface, textureWidth x
/// textureHeight) stretched over the whole current render target of
/// systemWidth x systemHeight, which the caller has bound. Clears the
/// colour first; depth is neither tested nor written. The viewport and the
/// GL state the draw changes are restored.
void VeltoBlitToSystemSurface(uint32_t textureName, int textureWidth, int textureHeight, int systemWidth,
                              int systemHeight);

/// GL state was changed outside the engine: what the engine keeps of it is
/// looked up again at next use.
void VeltoInvalidateGLState();

/// Whether a script asked for a screenshot; the capture takes it from the
/// bound framebuffer (ScreenshotCapture).
bool VeltoIsScreenshotRequested();
void VeltoCaptureScreenshot();

/// The framebuffer bound now (the frame the shell is about to present).
uint32_t VeltoBoundFramebuffer();
/// Binds the framebuffer and reads the rectangle as 8-bit RGBA, rows from
/// the bottom. The capture reads what the shell bound: the device's own
/// read-back reads its render target, at present time the system surface
/// the frame has not been drawn into yet. False on a GL error.
bool VeltoReadbackPixels(uint32_t framebuffer, int x, int y, int width, int height, uint8_t* rgba);

/// The colour every presented frame shows while no renderer draws (RGBA, 0..1).
inline constexpr float kStandInClearColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};

/// The present of the device stand-in: clears the render target to
/// kStandInClearColor, then hands the frame to the shell (PresentFrameToShell).
void PresentStandInFrame();
/// Makes the player loop's present and finish hooks those of the stand-in.
void InstallGfxDeviceStandIn();
