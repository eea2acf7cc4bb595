#pragma once
// The engine side of the device's motion sensors: the accelerometer samples
// of the current frame window with the current acceleration, the latest
// gyroscope and device-motion values, and the device orientation. The shell's
// motion code fills it, the script bindings read it.
//
// Accelerometer samples arrive on the motion queue's thread, so the
// acceleration store takes its lock for every call. The motion values and the
// orientation calls are main-thread only.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

/// One accelerometer sample as scripts see it (16 bytes).
struct AccelerationEvent
{
    float x;
    float y;
    float z;
    /// Seconds since the previous sample; 0 for the first.
    float deltaTime;
};

/// The samples of the current frame window. A frame window is the touch
/// table's: the first sample after the table's frame counter moved on
/// empties the list. A window that never ends (a paused engine runs no
/// frames while the sensor goes on) keeps its newest kMaxEvents samples.
class AccelerationStore
{
public:
    static constexpr int kMaxEvents = 256;

    /// Any thread. timestamp is the platform's, in seconds.
    static void Add(float x, float y, float z, double timestamp);
    /// Empties the list and zeroes the current acceleration; the time of the
    /// latest sample stays, so the next difference is measured from it.
    static void Clear();
    static int GetCount();
    /// Copies event index; outside 0..count-1 the record is zero-filled and
    /// the answer is false.
    static bool Get(int index, AccelerationEvent& out);
    /// The latest sample, (0, 0, 0) after a clear.
    static Vector3f GetCurrent();
};

// The latest values the shell's motion poll stored; zero until then.
void SetGyroRotationRate(float x, float y, float z);
void SetGyroRotationRateUnbiased(float x, float y, float z);
void SetGyroGravity(float x, float y, float z);
void SetGyroUserAcceleration(float x, float y, float z);
void SetGyroAttitude(float x, float y, float z, float w);
Vector3f GetGyroRotationRate();
Vector3f GetGyroRotationRateUnbiased();
Vector3f GetGyroGravity();
Vector3f GetGyroUserAcceleration();
Quaternionf GetGyroAttitude();

/// The device's orientation (1..4, 0 unknown); switches the device's
/// orientation notifications on first when they are off.
int GetDeviceOrientation();
/// Switches the orientation notifications off when they are on.
void StopDeviceOrientationNotifications();

/// Every motion value and the acceleration store back to the start state
/// (tests only).
void ResetSensorStoreForTests();
