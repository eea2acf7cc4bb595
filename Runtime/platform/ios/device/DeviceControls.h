#pragma once
// The device's screen dimming and vibration, as scripts switch them.

/// True unless the application's idle timer is disabled.
bool GetScreenCanDarken();
/// Disables the idle timer when the screen may not darken.
void SetScreenCanDarken(bool canDarken);
/// Plays the system sound that vibrates the device.
void VibrateDevice();
