/*
 * Turns readings from the device's axes into those of the content orientation by quarter and half
 * turns about the screen's normal. Callers fetch the orientation and the switch through the
 * getters and pass both to the three rotation functions, which read no shared variables
 * themselves.
 */
#include "Classes/Velto/SensorCompensation.h"

#include "Runtime/platform/ScreenManager.h"

#include <atomic>
#include <cmath>

namespace
{
// Relaxed order is enough for both atomics: each value stands alone and announces no other data.
std::atomic<int> g_ContentOrientation{kPortrait};
std::atomic<bool> g_SensorCompensation{true};

// The single-precision value nearest to the square root of one half.
constexpr float kHalfSqrt2 = 0.70710677f;

// The rotation of each non-portrait orientation about the screen's normal.
constexpr Quaternionf kPortraitUpsideDownRotation(0.0f, 0.0f, 1.0f, 0.0f);
// z and w are the sine and cosine of half the angle: this is 270 degrees, the same rotation as
// -90, and the next one equals +90.
constexpr Quaternionf kLandscapeLeftRotation(0.0f, 0.0f, kHalfSqrt2, -kHalfSqrt2);
constexpr Quaternionf kLandscapeRightRotation(0.0f, 0.0f, -kHalfSqrt2, -kHalfSqrt2);
} // namespace

void SetSensorContentOrientation(int orientation)
{
    g_ContentOrientation.store(orientation, std::memory_order_relaxed);
}

int GetSensorContentOrientation()
{
    return g_ContentOrientation.load(std::memory_order_relaxed);
}

bool GetSensorCompensation()
{
    return g_SensorCompensation.load(std::memory_order_relaxed);
}

void SetSensorCompensation(bool compensate)
{
    g_SensorCompensation.store(compensate, std::memory_order_relaxed);
}

Vector3f CompensateVector(const Vector3f& vector, int orientation, bool compensate)
{
    if (!compensate)
        return vector;
    switch (orientation)
    {
        case kPortraitUpsideDown:
            return Vector3f(-vector.x, -vector.y, vector.z);
        case kLandscapeLeft:
            // For example, (1, 0, 0) becomes (0, 1, 0).
            return Vector3f(-vector.y, vector.x, vector.z);
        case kLandscapeRight:
            return Vector3f(vector.y, -vector.x, vector.z);
        default:
            return vector;
    }
}

Quaternionf RotateAttitude(const Quaternionf& attitude, int orientation, bool compensate)
{
    if (!compensate)
        return attitude;
    switch (orientation)
    {
        case kPortraitUpsideDown:
            // The turn multiplies from the right, so it acts in the device's own axes and not in
            // the reference frame.
            return attitude * kPortraitUpsideDownRotation;
        case kLandscapeLeft:
            return attitude * kLandscapeLeftRotation;
        case kLandscapeRight:
            return attitude * kLandscapeRightRotation;
        default:
            return attitude;
    }
}

float CompensateHeading(float heading, int orientation, bool compensate)
{
    if (!compensate)
        return heading;
    float offset = 0.0f;
    switch (orientation)
    {
        case kPortraitUpsideDown:
            offset = -180.0f;
            break;
        case kLandscapeLeft:
            offset = -270.0f;
            break;
        case kLandscapeRight:
            offset = -90.0f;
            break;
        default:
            break;
    }
    // fmod keeps the sign of its dividend, so 360 is added first: heading 10 in landscape right
    // gives 10 + 360 - 90 = 280, where 10 - 90 alone would give -80.
    return std::fmod(heading + 360.0f + offset, 360.0f);
}
