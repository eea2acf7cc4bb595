#pragma once
// Making the graphics device for the shell's GL context and wiring the
// player loop's frame through it. Main thread, with the context current.

class GfxDevice;
class RenderTargetsGLES20;

/// The API level the shell's context was made at; CreatePlatformGfxDevice reads it.
void SetPlatformGLESLevel(int apiLevel);
int GetPlatformGLESLevel();
/// Only the OpenGL ES 2 device from now on, whatever the context offers (a
/// test option; the player setting that allows only ES 2 does the same).
void SetPlatformForceGLES2(bool force);

/// The device for the current context: for level 3 unless the player
/// settings allow only ES 2 or the test option asks for it. The shell's
/// current surfaces become its back buffer. Null without a context.
GfxDevice* CreatePlatformGfxDevice();
/// The device made current (InitializeGfxDevice), the loop's frame, present
/// and finish hooks and the rendering-services answers on it; false when no
/// device could be made.
bool StartPlatformGfxDevice();
/// The device goes; the loop's hooks with it.
void StopPlatformGfxDevice();

/// The current OpenGL ES device's render targets; null without one.
RenderTargetsGLES20* GetPlatformRenderTargets();
