#pragma once
// The readings the motion manager reports, in the platform's units: g for
// accelerations, radians per second for rotation rates, seconds since the
// host clock's start for time stamps.

#include <functional>
#include <optional>

namespace HostCoreMotion
{
struct Acceleration
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct RotationRate
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Quaternion
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

struct Attitude
{
    Quaternion quaternion;
};

struct AccelerometerData
{
    Acceleration acceleration;
    double timestamp = 0.0;
};

struct GyroData
{
    RotationRate rotationRate;
    double timestamp = 0.0;
};

struct DeviceMotion
{
    /// Absent while the fusion has no reference frame yet.
    std::optional<Attitude> attitude;
    RotationRate rotationRate;
    Acceleration gravity;
    Acceleration userAcceleration;
    double timestamp = 0.0;
};

struct MotionError
{
    int code = 0;
};

/// Called on the queue given at start with a sample or an error (either may be null).
using AccelerometerHandler = std::function<void(const AccelerometerData* data, const MotionError* error)>;
} // namespace HostCoreMotion
