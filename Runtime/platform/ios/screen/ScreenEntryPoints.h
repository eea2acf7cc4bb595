#pragma once
// The flat functions through which the shell reports its main surface and
// reads back the screen requests of scripts, and the installer that makes the
// engine's start create this platform's screen manager. Main thread only.

/// The shell's report after every main-surface size change (pixels, and the
/// interface orientation 1 to 4).
void VeltoUpdateSurfaceSize(unsigned width, unsigned height, int orientation);
/// The size the rebuilt main surface renders at.
void VeltoSetRenderingResolution(unsigned width, unsigned height);
/// The rendering size the engine wants: the scripts' request, or the system
/// surface size where there is none.
void VeltoGetRequestedResolution(unsigned* width, unsigned* height);
/// The system surface size last reported.
void VeltoGetSystemResolution(unsigned* width, unsigned* height);
/// The orientation last requested (5: automatic rotation; 0: none yet).
int VeltoRequestedOrientation();
/// Whether the orientation bit (1, 2, 4 or 8) is set in the screen manager's
/// autorotation mask; false before the screen manager exists.
bool VeltoIsOrientationAllowed(int orientationBit);
/// Asks the screen manager for that resolution, full screen, with no
/// preferred refresh rate.
void VeltoRequestResolution(unsigned width, unsigned height);

/// The shell's answer to a change of the allowed orientations: it lets the
/// interface turn to the device's orientation. Null: nothing is told.
void SetVeltoOrientationSettingsChangedCallback(void (*callback)());

/// Makes the engine's start create the screen manager of this platform and
/// its shutdown release it, and routes the entry points' orientation settings
/// to it. The shell calls this once before it loads the engine.
void InstallScreenManagerHooks();
