// Root-motion record blending: part selection, the weighted blend's
// identity share and gravity weight, and the scale rules of override and
// additive blending against hand-worked values.

#include "Runtime/animation/sarvel/avatar/MotionBlending.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sarvel;

namespace
{
// At k = 0 the x translation is 0, which the part selection test reads as "not written".
xform Made(float k, float4 scale)
{
    return xform(float4(k, -2.0f * k, 0.5f, 0.0f), normalize4(float4(0.3f * k, 0.1f, -0.2f, 1.0f)), scale);
}

// All eight transforms get the same value, so one part of a group shows whether that group was
// blended.
MotionOutput Record(float k, float4 scale, float gravity)
{
    MotionOutput m;
    for (xform* x : {&m.m_DX, &m.m_MotionX, &m.m_MotionStartX, &m.m_MotionStopX, &m.m_PrevRootX, &m.m_PrevLeftFootX,
                     &m.m_PrevRightFootX, &m.m_TargetX})
        *x = Made(k, scale);
    m.m_GravityWeight = gravity;
    return m;
}

HumanPoseMask Mask(bool root, bool legs)
{
    HumanPoseMask mask;
    mask.Set(0, root);
    // Both ends are included: sixteen leg bits go on or off together.
    for (uint32_t bit = 19; bit <= 34; ++bit)
        mask.Set(bit, legs);
    return mask;
}

void ExpectLanes(float4 got, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(got.x(), x, 2e-5f) << what;
    EXPECT_NEAR(got.y(), y, 2e-5f) << what;
    EXPECT_NEAR(got.z(), z, 2e-5f) << what;
}

// In x and y the two scales differ in sign, in z both are negative.
const float4 kScaleA(-1.5f, 2.0f, -0.5f, 1.0f), kScaleB(2.0f, -3.0f, -0.7f, 1.0f);
} // namespace

TEST(SarvelMotionBlending, TheWeightedBlendGivesTheRestToTheIdentityAndAveragesGravity)
{
    const MotionOutput a = Record(1.0f, float4(1.0f), 0.4f), b = Record(-2.0f, float4(1.0f), 1.0f);
    const MotionOutput* records[] = {&a, &b};
    const float weights[] = {0.2f, 0.3f};
    MotionOutput out;
    MotionOutputBlend(&out, records, weights, 2, true, false, HumanPoseMask());
    // The weights add up to 0.5, so the identity rotation gets the other 0.5.
    const float4 q = normalize4(a.m_DX.q * 0.2f + b.m_DX.q * 0.3f + float4(0.0f, 0.0f, 0.0f, 0.5f));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out.m_DX.q[i], q[i], 1e-6f);
    // The identity share adds a zero translation and nothing is divided by the weight sum: x is
    // 0.2 - 0.6 = -0.4.
    ExpectLanes(out.m_DX.t, 0.2f * 1.0f + 0.3f * -2.0f, 0.2f * -2.0f + 0.3f * 4.0f, 0.25f, "translation");
    // Gravity has no identity share, so it is divided by the weight sum: (0.08 + 0.3) / 0.5 =
    // 0.76.
    EXPECT_NEAR(out.m_GravityWeight, (0.2f * 0.4f + 0.3f * 1.0f) / 0.5f, 1e-6f);
    // Generic only: the previous and target parts stay cleared.
    EXPECT_EQ(out.m_TargetX.q.w(), 0.0f);
    EXPECT_EQ(out.m_PrevRootX.t.x(), 0.0f);

    // Opposite-signed rotations of one rotation do not cancel.
    MotionOutput c = a;
    // q and -q are the same rotation, yet a plain sum at 0.5 each would be zero. The check below
    // takes absolute values because either sign of the result is right.
    c.m_DX.q = -a.m_DX.q;
    const MotionOutput* pair[] = {&a, &c};
    const float halves[] = {0.5f, 0.5f};
    MotionOutputBlend(&out, pair, halves, 2, true, false, HumanPoseMask());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::fabs(out.m_DX.q[i]), std::fabs(a.m_DX.q[i]), 1e-6f);
}

TEST(SarvelMotionBlending, PartsFollowTheGenericHumanAndMaskSelection)
{
    // Each row holds the selection, then the parts expected to change. With human set, the root
    // bit selects motion and target and the leg bits the previous parts; with human clear, the
    // mask selects nothing.
    const struct
    {
        bool generic, human, root, legs;
        bool dx, motion, previous, target;
    } cases[] = {
        {true, false, false, false, true, true, false, false},
        {false, true, true, false, true, false, false, true},
        {false, true, false, true, false, false, true, false},
        {false, false, true, true, false, false, false, false},
    };
    const MotionOutput source = Record(3.0f, float4(1.0f), 0.9f);
    for (const auto& c : cases)
    {
        const HumanPoseMask mask = Mask(c.root, c.legs);
        // The destination starts with x = 0 and gravity 0.1, the source has x = 9 / 3 = 3 and
        // gravity 0.9, so a blend at 0.5 shows in either value.
        MotionOutput out = Record(0.0f, float4(1.0f), 0.1f);
        MotionOutputOverride(&out, &source, 0.5f, c.generic, c.human, mask);
        EXPECT_EQ(out.m_DX.t.x() != 0.0f, c.dx);
        EXPECT_EQ(out.m_GravityWeight != 0.1f, c.dx);
        EXPECT_EQ(out.m_MotionStopX.t.x() != 0.0f, c.motion);
        EXPECT_EQ(out.m_PrevRightFootX.t.x() != 0.0f, c.previous);
        EXPECT_EQ(out.m_TargetX.t.x() != 0.0f, c.target);
        // Rebuilt, because the override above has already written into it.
        out = Record(0.0f, float4(1.0f), 0.1f);
        MotionOutputAdditive(&out, &source, 0.5f, c.generic, c.human, mask);
        EXPECT_EQ(out.m_MotionX.t.x() != 0.0f, c.motion);
        EXPECT_EQ(out.m_PrevLeftFootX.t.x() != 0.0f, c.previous);
    }
}

TEST(SarvelMotionBlending, OverrideAndAdditiveScalesKeepTheirSigns)
{
    // Override blends magnitudes geometrically: x at 0.3 is 1.5^0.7 * 2^0.3 = 1.63521. The sign is
    // the destination's up to and including 0.5 and the source's at 0.7 and 1.
    const struct
    {
        // Additive multiplies by the source's magnitude raised to the weight, and by its sign even
        // at a small weight: y at 0.3 is 2 * -(3^0.3) = -2.78078.
        bool additive;
        float weight, x, y, z;
    } cases[] = {
        {false, 0.3f, -1.63521f, 2.25869f, -0.55311f},
        {false, 0.7f, 1.83463f, -2.65640f, -0.63279f},
        {false, 0.5f, -std::sqrt(3.0f), std::sqrt(6.0f), -std::sqrt(0.35f)},
        {false, 1.0f, 2.0f, -3.0f, -0.7f},
        {true, 0.3f, -1.84672f, -2.78078f, 0.44926f},
        {true, 1.0f, -3.0f, -6.0f, 0.35f},
    };
    const MotionOutput b = Record(1.0f, kScaleB, 0.0f);
    for (const auto& c : cases)
    {
        MotionOutput out = Record(2.0f, kScaleA, 0.0f);
        if (c.additive)
            MotionOutputAdditive(&out, &b, c.weight, true, false, HumanPoseMask());
        else
            MotionOutputOverride(&out, &b, c.weight, true, false, HumanPoseMask());
        ExpectLanes(out.m_DX.s, c.x, c.y, c.z, c.additive ? "additive" : "override");
    }
}
