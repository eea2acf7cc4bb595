#pragma once
// The frame driver's functions outside the application delegate: the
// bridges the engine calls back through, the main display's context for the
// graphics device, and the orientation and status-bar answers the shell
// gives its view controllers at run time. Main thread only.

#include <functional>

namespace HostUIKit
{
class ViewController;
class Window;
} // namespace HostUIKit
struct VeltoFrameStats;

// Each hands one message to the application delegate, when it is a VeltoAppController.
void CallbackGfxInited();
void CallbackPresent(const VeltoFrameStats& stats);
void CallbackFramerateChange(int framesPerSecond);

/// The main display's context for the graphics device: requests the
/// start-up resolution, makes the context current and reports the main
/// window, the requested size and the context's level. False when no
/// context could be made (the engine then has no device).
bool CreateMainDisplayContext(HostUIKit::Window** windowOut, int* widthOut, int* heightOut, int* apiOut);

/// Frame interval of the display link for a target frame rate.
int FrameIntervalForDisplayLink(int targetFrameRate);
/// Frame interval after a script set the target frame rate.
int FrameIntervalForFramerateChange(int framesPerSecond);

// The answers added at run time. Orientations are 1..4; the engine's bit of
// orientation o is 1 << (o - 1); the platform's mask bit is 1 << o.

/// Below system 6 only: the controller's shouldAutorotateToInterfaceOrientation.
void AddAutorotateMethod(HostUIKit::ViewController& controller, std::function<bool(int)> implementation);
/// Below system 6 the autorotation answer; always the supported mask and shouldAutorotate.
void AddOrientationMethods(HostUIKit::ViewController& controller);
void AddStatusBarMethods(HostUIKit::ViewController& controller);
void AddOrientationAndStatusBarMethods(HostUIKit::ViewController& controller);

bool ShouldAutorotateToInterfaceOrientation(int orientation);
unsigned SupportedInterfaceOrientations();
bool ShouldAutorotate();
/// The bundle's "UIStatusBarHidden"; hidden when the key is missing.
bool PrefersStatusBarHidden();
/// 1 (light content) for the black "UIStatusBarStyle" values, else 0.
int PreferredStatusBarStyle();

/// Lets the interface follow the device after the allowed orientations changed.
void AttemptRotationToDeviceOrientation();
