// The values the modules read: the packed colour blend against the plain
// per-channel formula over every byte pair and weight, the range of a
// module value against what Evaluate can give, and the fast curve forms
// against the animation curve they are built from.

#include "Runtime/core/math/Gradient.h"
#include "Runtime/particles/curves/MinMaxCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
UInt32 Replicate(UInt32 byte)
{
    return byte | (byte << 8) | (byte << 16) | (byte << 24);
}

AnimationCurve Curve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        curve.AddKey(key);
    return curve;
}

MinMaxCurve Value(int state, float scalar, const AnimationCurve& maxCurve, const AnimationCurve& minCurve)
{
    MinMaxCurve value;
    value.GetMaxCurve() = maxCurve;
    value.GetMinCurve() = minCurve;
    value.SetState(state);
    value.SetScalar(scalar);
    return value;
}
} // namespace

TEST(GradientBlend, PackedLanesEqualThePerChannelFormulaForEveryBytePairAndWeight)
{
    // 256 × 256 byte pairs × 257 weights, each pair in all four channels.
    long long mismatches = 0;
    for (UInt32 a = 0; a < 256; ++a)
    {
        for (UInt32 b = 0; b < 256; ++b)
        {
            const UInt32 packedA = Replicate(a);
            const UInt32 packedB = Replicate(b);
            for (UInt32 w = 0; w <= 256; ++w)
            {
                const int expected =
                    static_cast<int>(a) + static_cast<int>(std::floor((static_cast<double>(b) - a) * w / 256.0));
                const UInt32 blended = BlendColorLanes(packedA, packedB, w);
                if (blended != Replicate(static_cast<UInt32>(expected)))
                    ++mismatches;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(MinMaxCurve, FindMinMaxFollowsWhatEvaluateGives)
{
    const AnimationCurve rising = Curve({Keyframe(0.0f, 0.2f, 0.0f, 0.0f), Keyframe(1.0f, 0.2f, 0.0f, 0.0f)});
    const AnimationCurve peak = Curve({Keyframe(0.0f, -1.0f, 0.0f, 0.0f), Keyframe(1.0f, 3.0f, 0.0f, 0.0f)});
    const AnimationCurve empty;
    struct Case
    {
        const char* name;
        MinMaxCurve value;
        float low, high;
    };
    const Case cases[] = {
        // The constant Evaluate uses, not the curve's 0.2.
        {"state 0 takes the scalar", Value(kMinMaxScalar, 5.0f, rising, empty), 5.0f, 5.0f},
        {"state 1 is the curve times the scalar", Value(kMinMaxCurve, 5.0f, peak, empty), -5.0f, 15.0f},
        {"a negative scalar keeps the pair ordered", Value(kMinMaxCurve, -2.0f, peak, empty), -6.0f, 2.0f},
        {"state 2 spans both curves", Value(kMinMaxTwoCurves, 1.0f, rising, peak), -1.0f, 3.0f},
        {"state 3 takes the two constants", Value(kMinMaxTwoScalars, 2.0f, rising, peak), -2.0f, 0.4f},
        {"an empty curve counts as 0, even with scalar 0", Value(kMinMaxCurve, 0.0f, empty, empty), 0.0f, 0.0f},
        {"empty curves in state 2 give 0", Value(kMinMaxTwoCurves, 3.0f, empty, empty), 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const std::pair<float, float> range = c.value.FindMinMax();
        EXPECT_FLOAT_EQ(range.first, c.low) << c.name;
        EXPECT_FLOAT_EQ(range.second, c.high) << c.name;
        // Whatever Evaluate gives lies inside.
        for (int i = 0; i <= 20; ++i)
        {
            for (float r : {0.0f, 0.5f, 1.0f})
            {
                const float v = c.value.Evaluate(static_cast<float>(i) / 20.0f, r);
                EXPECT_GE(v, range.first - 1e-5f) << c.name;
                EXPECT_LE(v, range.second + 1e-5f) << c.name;
            }
        }
    }
}

TEST(MinMaxCurve, FastFormsEvaluateAsTheAnimationCurve)
{
    // Three keys with slopes: two cubic segments, inside the fast form.
    const AnimationCurve curve =
        Curve({Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(0.4f, 1.0f, 0.0f, 0.0f), Keyframe(1.0f, -0.5f, -2.0f, 0.0f)});
    MinMaxCurve value = Value(kMinMaxCurve, 2.0f, curve, AnimationCurve());
    ASSERT_TRUE(value.IsOptimized());
    for (int i = 0; i <= 100; ++i)
    {
        const float t = static_cast<float>(i) / 100.0f;
        EXPECT_NEAR(value.Evaluate(t), 2.0f * curve.Evaluate(t), 1e-5f) << t;
    }
}

TEST(MinMaxCurve, IntegratedRangesBoundTheNumericIntegral)
{
    const AnimationCurve curve =
        Curve({Keyframe(0.0f, 1.0f, 0.0f, 0.0f), Keyframe(0.5f, -2.0f, 0.0f, 0.0f), Keyframe(1.0f, 0.5f, 0.0f, 0.0f)});
    const MinMaxCurve value = Value(kMinMaxCurve, 1.5f, curve, AnimationCurve());
    const std::pair<float, float> range = value.FindMinMaxIntegrated();
    double integral = 0.0, low = 0.0, high = 0.0;
    const int steps = 4000;
    for (int i = 0; i < steps; ++i)
    {
        const double t0 = static_cast<double>(i) / steps;
        const double t1 = static_cast<double>(i + 1) / steps;
        integral += 0.5 * (value.Evaluate(static_cast<float>(t0)) + value.Evaluate(static_cast<float>(t1))) * (t1 - t0);
        low = std::min(low, integral);
        high = std::max(high, integral);
    }
    EXPECT_NEAR(range.first, low, 1e-3);
    EXPECT_NEAR(range.second, high, 1e-3);
}
