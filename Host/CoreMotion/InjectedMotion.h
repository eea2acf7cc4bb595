#pragma once
// What was fed in through MotionInput.h, as the motion manager reads it.
// Thread-safe: samples are injected on the main thread and taken on the
// manager's sensor thread.

#include "Host/CoreMotion/MotionTypes.h"

namespace HostCoreMotion
{
bool InjectedAccelerometerAvailable();
bool InjectedGyroscopeAvailable();
/// The oldest injected accelerometer sample not yet taken, else the still
/// device lying face up.
Acceleration TakeAccelerometerReading();
RotationRate CurrentRotationRate();
/// Attitude, gravity and user acceleration; the rotation rate is the gyroscope's.
DeviceMotion CurrentDeviceMotion();
} // namespace HostCoreMotion
