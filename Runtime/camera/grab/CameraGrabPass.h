#pragma once
// The camera side of the shaders' grab passes: the current camera, its
// render rectangle and projection, the active render texture and the
// temporary-texture pool. Installed when the camera module starts.

/// Gives the shader runtime the hooks its grab passes call. Main thread.
void InstallCameraGrabPassHooks();
/// Takes them away again; grab passes then do nothing.
void RemoveCameraGrabPassHooks();
