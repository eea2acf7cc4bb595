#pragma once
// The shell's motion sensors: the motion manager with the operation queue
// its accelerometer samples arrive on, and the once-per-frame poll of the
// gyroscope and device motion. Every reading is rotated into the content
// orientation (SensorCompensation.h) and handed to the engine's sensor store.
// Main thread, except OnAccelerometerSample.

#include "Host/CoreMotion/MotionTypes.h"

/// Makes the queue and the manager when missing; starts the gyroscope and
/// device motion when the shell allows them (GyroscopeAllowed). The call that
/// makes the manager also starts the accelerometer at the player setting
/// "accelerometerFrequency" (samples per second; 0 or less: never).
void StartMotionSensors();
/// Stops the gyroscope and device motion; the accelerometer keeps running.
void StopGyroSensors();
/// Stops every update and lets the manager and the queue go.
void ReleaseMotionSensors();

/// Seconds, clamped to 1/60..1; only while the manager exists (else lost).
void SetGyroInterval(float seconds);
float GetGyroInterval();
bool GyroIsRunning();
bool GyroIsPresent();

/// Hands this frame's gyroscope and device-motion readings to the engine.
void PollMotionSensors();
/// The accelerometer handler; runs on the motion queue's thread.
void OnAccelerometerSample(const HostCoreMotion::AccelerometerData* data, const HostCoreMotion::MotionError* error);
/// Releases the sensors and forgets the gyroscope interval (tests only).
void ResetMotionSensorsForTests();
