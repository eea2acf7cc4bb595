// Clip time from normalized time, the yaw helpers' degenerate and clamped
// inputs, and the transform a * inverse(b) with a non-uniform scale.

#include "Runtime/animation/sarvel/clip/ClipMotion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sarvel;

TEST(ComputeClipTime, TableOfTimes)
{
    struct Case
    {
        float n, offset;
        bool loop, reverse;
        // A position p maps to 1 + 2 * p seconds in this clip, so 0.25 gives 1.5. The offset
        // counts only when looping: 1.7 + 0.5 = 2.2 gives position 0.2 and 2 cycles, while 0.3
        // without a loop stays 0.3. A looped -0.3 is not wrapped up to 0.7; it keeps its sign and
        // lands before the start, at 0.4.
        float time, position, cycles;
    };
    // A clip from 1 to 3 seconds.
    const Case cases[] = {
        {0.25f, 0.0f, false, false, 1.5f, 0.25f, 0.0f}, {1.7f, 0.0f, false, false, 3.0f, 1.0f, 1.0f},
        {1.7f, 0.0f, true, false, 2.4f, 0.7f, 1.0f},    {1.7f, 0.5f, true, false, 1.4f, 0.2f, 2.0f},
        {0.25f, 0.0f, false, true, 2.5f, 0.75f, 0.0f},  {-0.3f, 0.0f, false, false, 1.0f, 0.0f, 0.0f},
        {-0.3f, 0.0f, true, false, 0.4f, -0.3f, 0.0f},  {0.3f, 0.5f, false, false, 1.6f, 0.3f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Neither -9 is an expected result, so an output left unwritten fails the case.
        float position = -9.0f, cycles = -9.0f;
        const float time = ComputeClipTime(c.n, 1.0f, 3.0f, c.offset, c.loop, c.reverse, position, cycles);
        SCOPED_TRACE(testing::Message() << "n " << c.n << " offset " << c.offset << " loop " << c.loop);
        EXPECT_NEAR(time, c.time, 1e-5f);
        EXPECT_NEAR(position, c.position, 1e-5f);
        EXPECT_EQ(cycles, c.cycles);
    }
}

TEST(ClipMotionYaw, HalfTurnAboutAHorizontalAxisHasNoYaw)
{
    // With y and w both zero there is no length to divide by, so the identity is expected.
    const float4 yaw = YawOf(float4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(yaw.w(), 1.0f);
    EXPECT_EQ(yaw.y(), 0.0f);
    // The yaw keeps only y and w and renormalises them: 0.4 / sqrt(0.16 + 0.64), about 0.447.
    const float4 tilted = YawOf(normalize4(float4(0.3f, 0.4f, 0.0f, 0.8f)));
    EXPECT_NEAR(tilted.y(), 0.4f / std::sqrt(0.8f), 1e-5f);
}

TEST(ClipMotionYaw, OffsetsBeyondAHalfTurnClamp)
{
    const float4 quarter = YawRotation(90.0f);
    EXPECT_NEAR(quarter.y(), std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(YawRotation(0.0f).w(), 1.0f);
    for (float degrees : {270.0f, 360.0f})
    {
        const float4 q = YawRotation(degrees);
        const float4 half = YawRotation(180.0f);
        EXPECT_NEAR(q.y(), half.y(), 1e-6f);
        EXPECT_NEAR(q.w(), half.w(), 1e-6f);
        // Wrapped instead of clamped, 360 degrees would be no turn at all, with y at 0.
        EXPECT_GT(q.y(), 0.999f);
    }
}

TEST(XformMulInv, UndoesANonUniformScale)
{
    const xform a(float4(1.0f, -2.0f, 0.5f, 0.0f), normalize4(float4(0.1f, 0.7f, -0.2f, 0.6f)),
                  float4(1.0f, 1.0f, 1.0f, 1.0f));
    const xform b(float4(0.3f, 0.4f, -1.0f, 0.0f), normalize4(float4(-0.4f, 0.2f, 0.3f, 0.8f)),
                  float4(2.0f, 0.5f, 1.0f, 1.0f));
    // (a * b) * inverse(b) is a again.
    const xform back = xformMulInv(xformMul(a, b), b);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(back.t[i], a.t[i], 1e-5f) << i;
        EXPECT_NEAR(back.s[i], a.s[i], 1e-5f) << i;
    }
    // Compared component by component, so the rotation must come back with the same sign, not as
    // the equivalent -q.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(back.q[i], a.q[i], 1e-5f) << i;
}
