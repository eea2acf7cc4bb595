/*
 * Owns the motion manager and its queue, and carries readings to the engine along two paths.
 * Gyroscope and device motion are pulled: PollMotionSensors fetches the current values and stores
 * them, or neutral ones when there are none. The accelerometer is pushed: OnAccelerometerSample
 * handles each delivery on the queue. Both paths rotate readings into the content orientation
 * before storing them. StartMotionSensors has to come before SetGyroInterval, which drops its
 * value while there is no manager.
 */
#include "Classes/Velto/MotionSensors.h"

#include "Classes/Velto/SensorCompensation.h"
#include "Classes/Velto/ShellFlags.h"
#include "Host/CoreMotion/MotionManager.h"
#include "Host/CoreMotion/OperationQueue.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/input/SensorStore.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// Gyroscope and device-motion updates share one interval.
constexpr float kShortestGyroInterval = 1.0f / 60.0f;
constexpr float kLongestGyroInterval = 1.0f;

struct MotionState
{
    // Declared before the manager that delivers samples to it, so at destruction the queue
    // outlives the manager.
    std::unique_ptr<HostCoreMotion::OperationQueue> motionQueue;
    std::unique_ptr<HostCoreMotion::MotionManager> motionManager;
    // Zero until SetGyroInterval stores a value. ReleaseMotionSensors keeps it, so a later start
    // applies it to the new manager.
    float gyroUpdateInterval = 0.0f;
};

MotionState g_Motion;

Vector3f ToVector(double x, double y, double z)
{
    return Vector3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// Each sensor is checked by itself, so a device with only one of them still gets that one. The
// stored interval is applied on each start, because a newly made manager does not know it.
void StartGyroAndDeviceMotion(HostCoreMotion::MotionManager& manager)
{
    if (manager.IsGyroAvailable())
    {
        manager.StartGyroUpdates();
        manager.SetGyroUpdateInterval(g_Motion.gyroUpdateInterval);
    }
    if (manager.IsDeviceMotionAvailable())
    {
        manager.StartDeviceMotionUpdates();
        manager.SetDeviceMotionUpdateInterval(g_Motion.gyroUpdateInterval);
    }
}

void StartAccelerometer(HostCoreMotion::MotionManager& manager)
{
    if (!manager.IsAccelerometerAvailable())
        return;
    const int frequency = VeltoAccelerometerFrequency();
    // Turns away 0 and negative settings, which also keeps the division below from dividing by
    // zero. A setting of 60 gives an interval of about 0.0167 seconds.
    if (frequency < 1)
        return;
    // The interval is set before the start so that the first sample keeps it too.
    manager.SetAccelerometerUpdateInterval(1.0f / static_cast<float>(frequency));
    manager.StartAccelerometerUpdates(*g_Motion.motionQueue, &OnAccelerometerSample);
}
} // namespace

void StartMotionSensors()
{
    if (g_Motion.motionQueue == nullptr)
        g_Motion.motionQueue = std::make_unique<HostCoreMotion::OperationQueue>();
    // Noted before the manager is made, since afterwards both cases look alike. Later calls start
    // only the gyroscope and device motion; the accelerometer is started again only once
    // ReleaseMotionSensors has dropped the manager.
    const bool createdManager = g_Motion.motionManager == nullptr;
    if (createdManager)
        g_Motion.motionManager = std::make_unique<HostCoreMotion::MotionManager>();

    if (GyroscopeAllowed)
        StartGyroAndDeviceMotion(*g_Motion.motionManager);
    if (createdManager)
        StartAccelerometer(*g_Motion.motionManager);
}

void StopGyroSensors()
{
    if (g_Motion.motionManager == nullptr)
        return;
    g_Motion.motionManager->StopGyroUpdates();
    g_Motion.motionManager->StopDeviceMotionUpdates();
}

void ReleaseMotionSensors()
{
    // Updates stop and the manager goes before the queue, so that no manager is left to add
    // samples to a queue being destroyed.
    if (g_Motion.motionManager != nullptr)
    {
        g_Motion.motionManager->StopGyroUpdates();
        g_Motion.motionManager->StopDeviceMotionUpdates();
        g_Motion.motionManager->StopAccelerometerUpdates();
        g_Motion.motionManager.reset();
    }
    // The queue runs the samples still queued before it goes.
    g_Motion.motionQueue.reset();
}

void SetGyroInterval(float seconds)
{
    // NaN is refused here because std::clamp would let it through: its comparisons with both
    // limits are false.
    if (g_Motion.motionManager == nullptr || std::isnan(seconds))
        return;
    // For example, 0.005 becomes 1/60 and 5 becomes 1.
    g_Motion.gyroUpdateInterval = std::clamp(seconds, kShortestGyroInterval, kLongestGyroInterval);
    g_Motion.motionManager->SetGyroUpdateInterval(g_Motion.gyroUpdateInterval);
    g_Motion.motionManager->SetDeviceMotionUpdateInterval(g_Motion.gyroUpdateInterval);
}

float GetGyroInterval()
{
    return g_Motion.gyroUpdateInterval;
}

bool GyroIsRunning()
{
    const HostCoreMotion::MotionManager* manager = g_Motion.motionManager.get();
    return manager != nullptr && manager->IsGyroAvailable() && manager->IsGyroActive();
}

bool GyroIsPresent()
{
    return g_Motion.motionManager != nullptr && g_Motion.motionManager->IsGyroAvailable();
}

void PollMotionSensors()
{
    // Taken once, so that all readings of this poll are rotated by the same orientation.
    const int orientation = GetSensorContentOrientation();
    const bool compensate = GetSensorCompensation();
    // Without permission the manager counts as missing. The poll still writes: the store gets zero
    // rates and an identity attitude instead of keeping the previous frame's values.
    const HostCoreMotion::MotionManager* manager = GyroscopeAllowed ? g_Motion.motionManager.get() : nullptr;

    const std::optional<HostCoreMotion::GyroData> gyro = manager ? manager->GetGyroData() : std::nullopt;
    Vector3f rotationRate = Vector3f::zero;
    if (gyro)
        rotationRate = ToVector(gyro->rotationRate.x, gyro->rotationRate.y, gyro->rotationRate.z);
    rotationRate = CompensateVector(rotationRate, orientation, compensate);
    SetGyroRotationRate(rotationRate.x, rotationRate.y, rotationRate.z);

    const std::optional<HostCoreMotion::DeviceMotion> motion = manager ? manager->GetDeviceMotion() : std::nullopt;
    Quaternionf attitude = Quaternionf::identity;
    Vector3f unbiasedRate = Vector3f::zero;
    Vector3f userAcceleration = Vector3f::zero;
    Vector3f gravity = Vector3f::zero;
    if (motion)
    {
        // Device motion without an attitude is stored as the all-zero quaternion, which differs
        // from the identity used when there is no device motion at all.
        attitude = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
        if (motion->attitude)
        {
            const HostCoreMotion::Quaternion& q = motion->attitude->quaternion;
            attitude = Quaternionf(static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
                                   static_cast<float>(q.w));
        }
        unbiasedRate = ToVector(motion->rotationRate.x, motion->rotationRate.y, motion->rotationRate.z);
        userAcceleration =
            ToVector(motion->userAcceleration.x, motion->userAcceleration.y, motion->userAcceleration.z);
        gravity = ToVector(motion->gravity.x, motion->gravity.y, motion->gravity.z);
    }

    unbiasedRate = CompensateVector(unbiasedRate, orientation, compensate);
    SetGyroRotationRateUnbiased(unbiasedRate.x, unbiasedRate.y, unbiasedRate.z);
    userAcceleration = CompensateVector(userAcceleration, orientation, compensate);
    SetGyroUserAcceleration(userAcceleration.x, userAcceleration.y, userAcceleration.z);
    gravity = CompensateVector(gravity, orientation, compensate);
    SetGyroGravity(gravity.x, gravity.y, gravity.z);
    attitude = RotateAttitude(attitude, orientation, compensate);
    SetGyroAttitude(attitude.x, attitude.y, attitude.z, attitude.w);
}

// Touches no part of the main thread's motion state; the orientation and the switch it reads are
// atomics.
void OnAccelerometerSample(const HostCoreMotion::AccelerometerData* data, const HostCoreMotion::MotionError* error)
{
    // A delivery without a sample carries no reading: storing zeros would
    // show scripts a free fall and spoil the next sample's time difference.
    if (data == nullptr)
    {
        if (error != nullptr)
            WarningString(FormatString("Accelerometer update failed with error %d", error->code));
        return;
    }
    const Vector3f acceleration = CompensateVector(
        ToVector(data->acceleration.x, data->acceleration.y, data->acceleration.z), GetSensorContentOrientation(),
        GetSensorCompensation());
    // The sample's own timestamp is stored, not the time of handling, which can lag while samples
    // wait in the queue.
    AccelerationStore::Add(acceleration.x, acceleration.y, acceleration.z, data->timestamp);
}

void ResetMotionSensorsForTests()
{
    ReleaseMotionSensors();
    g_Motion.gyroUpdateInterval = 0.0f;
}
