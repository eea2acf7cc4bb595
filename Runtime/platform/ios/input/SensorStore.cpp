/*
 * Holds sensor values between the code that reports them and the code that reads them.
 * Accelerometer samples go into a list under a lock, stamped with the touch table's frame counter,
 * so the first sample under a new count replaces the old list. Gyroscope and device-motion values
 * sit in a plain global without a lock, each setter overwriting one of them. The device
 * orientation is not stored but read from the device on each call.
 */
#include "Runtime/platform/ios/input/SensorStore.h"

#include "Host/UIKit/Device.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/platform/ios/input/TouchTable.h"

#include <deque>

namespace
{
struct AccelerationState
{
    Mutex m_Lock;
    std::deque<AccelerationEvent> m_Events;
    Vector3f m_Current = Vector3f(0.0f, 0.0f, 0.0f);
    /// 0 before the first sample.
    double m_LastTimestamp = 0.0;
    /// The touch table's frame counter when the latest sample was added.
    UInt32 m_EventsFrame = 0;
};

AccelerationState& GetAccelerationState()
{
    // The language initializes a local static once, even when the motion thread and the main
    // thread get here together.
    static AccelerationState state;
    return state;
}

// Under the lock.
void ClearLocked(AccelerationState& state)
{
    state.m_Events.clear();
    state.m_Current = Vector3f(0.0f, 0.0f, 0.0f);
}

struct MotionValues
{
    Vector3f rotationRate = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f rotationRateUnbiased = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f gravity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f userAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    // Zero in all four components, which is not the identity rotation (0, 0, 0, 1), until
    // SetGyroAttitude is called.
    Quaternionf attitude = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
};

MotionValues g_Motion;
} // namespace

void AccelerationStore::Add(float x, float y, float z, double timestamp)
{
    AccelerationState& state = GetAccelerationState();
    // Read once, so the comparison and the stamp stored below agree even if the main thread moves
    // the counter on meanwhile.
    const UInt32 frame = TouchTable::GetFrameCounter();
    Mutex::AutoLock lock(state.m_Lock);
    // The first sample of a new frame window starts the list afresh.
    if (frame != state.m_EventsFrame)
        ClearLocked(state);
    // Measured across frame windows, since clearing keeps the last timestamp: samples at 10.00 and
    // 10.02 seconds give 0.02 even when the second one starts a new list.
    const float deltaTime = state.m_LastTimestamp > 0.0 ? static_cast<float>(timestamp - state.m_LastTimestamp) : 0.0f;
    // The oldest sample makes room, so the 257th in one window leaves samples 2 to 257.
    if (state.m_Events.size() >= static_cast<size_t>(kMaxEvents))
        state.m_Events.pop_front();
    state.m_Events.push_back(AccelerationEvent{x, y, z, deltaTime});
    state.m_Current = Vector3f(x, y, z);
    state.m_LastTimestamp = timestamp;
    state.m_EventsFrame = frame;
}

void AccelerationStore::Clear()
{
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.m_Lock);
    ClearLocked(state);
}

int AccelerationStore::GetCount()
{
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.m_Lock);
    return static_cast<int>(state.m_Events.size());
}

bool AccelerationStore::Get(int index, AccelerationEvent& out)
{
    out = AccelerationEvent{};
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.m_Lock);
    // The count may have changed since the caller asked for it: a new frame
    // window's first sample empties the list.
    if (index < 0 || static_cast<size_t>(index) >= state.m_Events.size())
        return false;
    out = state.m_Events[index];
    return true;
}

Vector3f AccelerationStore::GetCurrent()
{
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.m_Lock);
    return state.m_Current;
}

void SetGyroRotationRate(float x, float y, float z)
{
    g_Motion.rotationRate = Vector3f(x, y, z);
}

void SetGyroRotationRateUnbiased(float x, float y, float z)
{
    g_Motion.rotationRateUnbiased = Vector3f(x, y, z);
}

void SetGyroGravity(float x, float y, float z)
{
    g_Motion.gravity = Vector3f(x, y, z);
}

void SetGyroUserAcceleration(float x, float y, float z)
{
    g_Motion.userAcceleration = Vector3f(x, y, z);
}

void SetGyroAttitude(float x, float y, float z, float w)
{
    g_Motion.attitude = Quaternionf(x, y, z, w);
}

Vector3f GetGyroRotationRate()
{
    return g_Motion.rotationRate;
}

Vector3f GetGyroRotationRateUnbiased()
{
    return g_Motion.rotationRateUnbiased;
}

Vector3f GetGyroGravity()
{
    return g_Motion.gravity;
}

Vector3f GetGyroUserAcceleration()
{
    return g_Motion.userAcceleration;
}

Quaternionf GetGyroAttitude()
{
    return g_Motion.attitude;
}

int GetDeviceOrientation()
{
    HostUIKit::Device& device = HostUIKit::Device::Current();
    // Notifications stay on after this call, so later calls skip the switch until
    // StopDeviceOrientationNotifications, which TouchTable::Reset also calls.
    if (!device.IsGeneratingOrientationNotifications())
        device.BeginGeneratingOrientationNotifications();
    return device.GetOrientation();
}

void StopDeviceOrientationNotifications()
{
    HostUIKit::Device& device = HostUIKit::Device::Current();
    if (device.IsGeneratingOrientationNotifications())
        device.EndGeneratingOrientationNotifications();
}

void ResetSensorStoreForTests()
{
    g_Motion = MotionValues();
    AccelerationState& state = GetAccelerationState();
    Mutex::AutoLock lock(state.m_Lock);
    ClearLocked(state);
    // ClearLocked keeps the timestamp, and without this the next test's first sample would get a
    // time difference from an earlier test.
    state.m_LastTimestamp = 0.0;
    state.m_EventsFrame = 0;
}
