#pragma once
// An attached pointing device as the engine's mouse: its position (screen
// pixels, origin at the bottom left) and buttons, and its wheel steps on the
// third mouse axis ("Mouse ScrollWheel") for the one frame they arrive in.
// The shell hands it the pointer stand-in's events; the touch table's frame
// start applies it after the touches, so a pointer in use wins the mouse
// position. Main thread only.

namespace HostUIKit
{
struct PointerEvent;
}

/// Buttons go to the input manager's key state at once; moves and wheel
/// steps wait for the next frame start.
void FeedPointerEvent(const HostUIKit::PointerEvent& event);
/// Nothing until the pointer has sent an event.
void ApplyPointerToMouse();
void ResetPointerMouse();
