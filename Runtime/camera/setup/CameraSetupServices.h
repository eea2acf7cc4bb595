#pragma once
// What the camera setup needs of the modules above the cameras: the clock
// the built-in time values come from, the quality level's anti-aliasing, the
// screen's height and whether it shows a stereo pair, the rendering path.
// Each entry may be null: zero time, no anti-aliasing, the render manager's
// window for the screen, no stereo, forward. The player side fills it; main
// thread.

struct CameraSetupServices
{
    /// Seconds since the time manager's last offset reset.
    double (*shaderTime)() = nullptr;
    /// The frame's delta time and the smoothed one, in seconds.
    float (*deltaTime)() = nullptr;
    float (*smoothDeltaTime)() = nullptr;
    /// The active quality level's anti-aliasing samples (0 or 1: none).
    int (*qualityAntiAliasing)() = nullptr;
    /// The screen's height in device pixels.
    int (*screenHeight)() = nullptr;
    /// The player settings' rendering path for cameras that take it (null: forward).
    int (*playerRenderingPath)() = nullptr;
    /// The active quality level draws soft particles.
    bool (*qualitySoftParticles)() = nullptr;
    /// The displays the platform drives (null: the one screen).
    int (*displayCount)() = nullptr;
    /// The screen shows a stereo pair, so on-screen cameras draw both eyes (null: it does not).
    bool (*stereoEnabled)() = nullptr;
};

/// Null puts back the empty table. Copied.
void SetCameraSetupServices(const CameraSetupServices* services);
const CameraSetupServices& GetCameraSetupServices();
