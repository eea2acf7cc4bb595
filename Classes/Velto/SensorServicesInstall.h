#pragma once
// Hands the shell's motion, controller and location functions to the
// engine's sensor services (Runtime/platform/ios/input/SensorShellServices.h),
// which the script bindings call. The shell calls it once at start, before
// the engine loads. The per-frame entry hooks (startMotionSensors,
// pollMotionSensors, pollGameControllers) are the application's to wire.

void InstallSensorShellServices();
