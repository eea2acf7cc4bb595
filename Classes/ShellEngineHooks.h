#pragma once
// Hands the shell's pieces to the engine entry points before the engine
// loads: the main display's context for the graphics device, the touch
// table, the screen manager, the motion sensors and game controllers, the
// three callbacks, and the hardware keys. Main thread, once, before
// UIApplicationMain.

#include <string>

void InstallShellEngineHooks();

/// The entry hooks' graphics device: the main display's context, and the
/// device stand-in that presents the surface's clear colour. False when no
/// context could be made.
bool CreateGfxDeviceOfShell();

/// The entry points' end of the process (start-up failure, a script's quit):
/// the sensor threads stop first.
[[noreturn]] void ExitProcessOfShell(int code);

/// Runs in ExitProcessOfShell while the shell still stands (the player's
/// last-frame capture); it may turn the exit code into a failure. Main
/// thread; nullptr removes it.
void SetShellExitHook(void (*hook)(int& code));

/// A hardware key by engine key name into the input manager's key state.
void ForwardHardwareKey(const std::string& keyName, bool down);
