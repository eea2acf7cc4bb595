/*
 * Holds one set of made-up sensor values behind a single mutex; the setters write it and the
 * motion manager's reads copy from it. Accelerometer samples wait in first-in, first-out order and
 * are used up by reading, while rotation rate, attitude, gravity and user acceleration stay put
 * and can be read repeatedly. No call has to come first, since the defaults already describe a
 * still device.
 */
#include "Host/CoreMotion/MotionInput.h"

#include "Host/CoreMotion/InjectedMotion.h"

#include <deque>
#include <mutex>

namespace HostCoreMotion
{
namespace
{
// The still device lies face up: the whole of gravity along -z.
constexpr Acceleration kStillGravity{0.0, 0.0, -1.0};

struct InjectedState
{
    bool accelerometerAvailable = true;
    bool gyroscopeAvailable = false;
    std::deque<Acceleration> accelerometerSamples;
    RotationRate rotationRate;
    Attitude attitude;
    Acceleration gravity = kStillGravity;
    Acceleration userAcceleration;
};

std::mutex g_Lock;
InjectedState g_State;
} // namespace

void SetSensorsAvailable(bool accelerometer, bool gyroscope)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_State.accelerometerAvailable = accelerometer;
    g_State.gyroscopeAvailable = gyroscope;
}

void InjectAccelerometerSample(float x, float y, float z)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    // Samples queue up instead of overwriting, so two injected between two reads are both
    // delivered, one per read.
    g_State.accelerometerSamples.push_back(Acceleration{x, y, z});
}

void InjectRotationRate(float x, float y, float z)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_State.rotationRate = RotationRate{x, y, z};
}

void InjectDeviceMotion(const float attitude[4], const float gravity[3], const float userAcceleration[3])
{
    std::lock_guard<std::mutex> lock(g_Lock);
    // The array runs x, y, z, w: {0, 0, 1, 0} is a half turn about z.
    g_State.attitude.quaternion = Quaternion{attitude[0], attitude[1], attitude[2], attitude[3]};
    g_State.gravity = Acceleration{gravity[0], gravity[1], gravity[2]};
    g_State.userAcceleration = Acceleration{userAcceleration[0], userAcceleration[1], userAcceleration[2]};
}

void ResetMotionInput()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    // Samples not yet taken are dropped as well.
    g_State = InjectedState{};
}

bool InjectedAccelerometerAvailable()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_State.accelerometerAvailable;
}

bool InjectedGyroscopeAvailable()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_State.gyroscopeAvailable;
}

Acceleration TakeAccelerometerReading()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    // With nothing queued the answer is the constant, not g_State.gravity, so gravity set by
    // InjectDeviceMotion does not show up here.
    if (g_State.accelerometerSamples.empty())
        return kStillGravity;
    const Acceleration reading = g_State.accelerometerSamples.front();
    g_State.accelerometerSamples.pop_front();
    return reading;
}

RotationRate CurrentRotationRate()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_State.rotationRate;
}

DeviceMotion CurrentDeviceMotion()
{
    // One lock spans all the copies, so a reader cannot get the attitude of one injection with the
    // gravity of another. The time stamp stays 0 here; MotionManager::GetDeviceMotion fills it in.
    std::lock_guard<std::mutex> lock(g_Lock);
    DeviceMotion motion;
    motion.attitude = g_State.attitude;
    motion.rotationRate = g_State.rotationRate;
    motion.gravity = g_State.gravity;
    motion.userAcceleration = g_State.userAcceleration;
    return motion;
}
} // namespace HostCoreMotion
