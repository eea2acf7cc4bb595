#pragma once
// What the scenario driver (or a test) feeds into the motion stand-in. There
// is no sensor on this machine: without input the device lies still, face
// up (gravity (0, 0, -1) g), and reports no gyroscope unless one is set.
// Any thread.

namespace HostCoreMotion
{
void SetSensorsAvailable(bool accelerometer, bool gyroscope);
/// One accelerometer reading in g, device axes; handed to the accelerometer
/// handler at its next update interval.
void InjectAccelerometerSample(float x, float y, float z);
/// Rotation rate (radians per second) reported from now on.
void InjectRotationRate(float x, float y, float z);
/// Device motion from now on: attitude quaternion, gravity and user
/// acceleration in g.
void InjectDeviceMotion(const float attitude[4], const float gravity[3], const float userAcceleration[3]);
/// Back to the still device with default availability (tests).
void ResetMotionInput();
} // namespace HostCoreMotion
