#pragma once
// Hands the shell's full-screen movie, loading indicator and on-screen
// keyboard to the scripts' device services (Runtime/bindings/
// ScriptDeviceServices.h). The shell calls it once at start, before the
// engine loads.

void InstallDeviceShellServices();
