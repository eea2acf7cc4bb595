/*
 * Checks the pure functions that turn vectors, attitudes and headings from device axes into the
 * content orientation. Each test walks a table of orientations, with compensation on and off, and
 * compares against values worked out by hand or written out in full. Orientation and switch are
 * passed as arguments, so these tests need neither the sensor fixture nor a running clock.
 */
#include "Classes/Velto/SensorCompensation.h"

#include "Classes/Velto/tests/SensorTestSupport.h"
#include "Runtime/platform/ScreenManager.h"

#include <gtest/gtest.h>

TEST(SensorCompensation, VectorsTurnIntoTheContentOrientation)
{
    struct Case
    {
        int orientation;
        bool compensate;
        Vector3f expected;
    };
    // The three components differ, so a swapped axis or a wrong sign shows. Landscape left gives
    // (-y, x, z), landscape right (y, -x, z), and upside down negates x and y; z is untouched
    // because each turn is about that axis. Unknown and auto rotation count as no turn.
    const Case cases[] = {
        {kPortrait, true, Vector3f(1.0f, 2.0f, 3.0f)},
        {kPortraitUpsideDown, true, Vector3f(-1.0f, -2.0f, 3.0f)},
        {kLandscapeLeft, true, Vector3f(-2.0f, 1.0f, 3.0f)},
        {kLandscapeRight, true, Vector3f(2.0f, -1.0f, 3.0f)},
        {kOrientationUnknown, true, Vector3f(1.0f, 2.0f, 3.0f)},
        {kAutoRotation, true, Vector3f(1.0f, 2.0f, 3.0f)},
        {kPortraitUpsideDown, false, Vector3f(1.0f, 2.0f, 3.0f)},
        {kLandscapeLeft, false, Vector3f(1.0f, 2.0f, 3.0f)},
        {kLandscapeRight, false, Vector3f(1.0f, 2.0f, 3.0f)},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(testing::Message() << "orientation " << entry.orientation << " compensate " << entry.compensate);
        EXPECT_TRUE(SameVector(CompensateVector(Vector3f(1.0f, 2.0f, 3.0f), entry.orientation, entry.compensate),
                               entry.expected));
    }
}

TEST(SensorCompensation, AttitudeIsMultipliedByTheOrientationsRotationOnTheRight)
{
    const Quaternionf q(0.1f, 0.2f, 0.3f, 0.9f);
    struct Case
    {
        int orientation;
        Quaternionf rotation;
    };
    const Case cases[] = {
        {kPortraitUpsideDown, Quaternionf(0.0f, 0.0f, 1.0f, 0.0f)},
        {kLandscapeLeft, Quaternionf(0.0f, 0.0f, 0.70710677f, -0.70710677f)},
        {kLandscapeRight, Quaternionf(0.0f, 0.0f, -0.70710677f, -0.70710677f)},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.orientation);
        const Quaternionf& r = entry.rotation;
        // q (x) r written out: the order matters, r (x) q is another rotation.
        const Quaternionf expected(q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y,
                                   q.w * r.y - q.x * r.z + q.y * r.w + q.z * r.x,
                                   q.w * r.z + q.x * r.y - q.y * r.x + q.z * r.w,
                                   q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z);
        EXPECT_TRUE(SameQuaternion(RotateAttitude(q, entry.orientation, true), expected));
        // For upside down, q times r is (0.2, -0.1, 0.9, -0.3) while r times q is (-0.2, 0.1, 0.9,
        // -0.3), so a swapped product would be caught.
        EXPECT_FALSE(SameQuaternion(RotateAttitude(q, entry.orientation, true), r * q));
        EXPECT_EQ(RotateAttitude(q, entry.orientation, false), q);
    }
    EXPECT_EQ(RotateAttitude(q, kPortrait, true), q);
    EXPECT_EQ(RotateAttitude(q, kOrientationUnknown, true), q);
}

TEST(SensorCompensation, HeadingsTurnByTheOrientationsOffset)
{
    struct Case
    {
        float heading;
        int orientation;
        bool compensate;
        float expected;
    };
    // The offsets are 90 for landscape left, 180 for upside down and 270 for landscape right. With
    // compensation on, the result is brought into the range from 0 to 360 even when the offset is
    // 0, which is why -1 becomes 359 in portrait. With it off, the heading comes back as given, so
    // -1 stays recognisable as invalid.
    const Case cases[] = {
        {10.0f, kLandscapeLeft, true, 100.0f},
        {10.0f, kLandscapeRight, true, 280.0f},
        {10.0f, kPortraitUpsideDown, true, 190.0f},
        {10.0f, kPortrait, true, 10.0f},
        // An invalid heading (-1) is turned like any other.
        {-1.0f, kPortrait, true, 359.0f},
        {-1.0f, kPortrait, false, -1.0f},
        {359.5f, kAutoRotation, true, 359.5f},
        {350.0f, kLandscapeLeft, false, 350.0f},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(testing::Message() << entry.heading << " in " << entry.orientation);
        EXPECT_FLOAT_EQ(CompensateHeading(entry.heading, entry.orientation, entry.compensate), entry.expected);
    }
}
