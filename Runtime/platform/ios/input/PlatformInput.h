#pragma once
// The shell's way into the input manager's key and joystick state, and the
// platform input hooks the player calls.

/// The input manager's joystick axis; nothing before the manager is loaded.
void PlatformSetJoystickAxis(int joystick, int axis, float value);
/// The input manager's key state; nothing before the manager is loaded.
void PlatformSetKeyState(int code, bool down);
/// Called when input axes are reset and after a level load; this platform
/// keeps no input state of its own.
void ResetPlatformInput();
/// Called when the player leaves the paused state; nothing to do here.
void OnPlatformResume();
