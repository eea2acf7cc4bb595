#pragma once
// The shell's way into the input manager's key and joystick state, and the
// platform input hooks the player calls.

/// The input manager's joystick axis; nothing before the manager is loaded.
void PlatformSetJoystickAxis(int joystick, int axis, float value);
/// The input manager's key state; nothing before the manager is loaded.
void PlatformSetKeyState(int code, bool down);
/// Queues the key press or release for the immediate-mode GUI (event type 4
/// or 5) with the modifier keys held now, the character a printable key,
/// backspace, tab or return types, and the mouse position in GUI points. The
/// device has no keyboard of its own: this is how the shell's and a
/// scenario's key presses reach GUI focus and key handling. Call it after
/// PlatformSetKeyState, so the key's own modifier state is current.
void PlatformQueueKeyEvent(int code, bool down);
/// Called when input axes are reset and after a level load; this platform
/// keeps no input state of its own.
void ResetPlatformInput();
/// Called when the player leaves the paused state; nothing to do here.
void OnPlatformResume();
