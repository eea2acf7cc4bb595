#pragma once
// The graphics device module's registration, run by the module list at
// engine start-up and shutdown. (Not InitializeGfxDevice, which makes the
// device itself once the shell has its GL context.)

/// Builds the built-in shader parameter names.
void InitializeGfxDeviceModule();
/// Frees them.
void CleanupGfxDeviceModule();
