/*
 * Exercises keyframe curves of floats, vectors and quaternions: cubic evaluation, wrapping outside
 * the keys, segment search, key editing and tangent smoothing. Small helpers build curves whose
 * values can be worked out by hand, and tables of cases compare them with what the curve returns.
 * A curve remembers the segment it last used, one cache for Evaluate and another for
 * EvaluateClamped, so the order of calls is part of what is tested. Several tests evaluate once
 * only to fill a cache, then edit the curve or ask elsewhere and compare with the hand value or a
 * cold copy. Tests of disordered or shrunken keys lend the curve a heap block through ExactKeys,
 * which has to outlive that curve.
 */
#include "Runtime/core/math/AnimationCurve.h"

#include "Runtime/core/threads/tests/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Infinity plays three parts below: a slope that makes a segment a step, the start time of an
// empty cache, and the bounds of a curve without keys.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Wrap numbers as scripts give them.
constexpr int kLoop = 2;
// These are the numbers the setters take and the plain getters return; the curve's internal
// numbering differs and is checked in WrapModeNumbers.
constexpr int kPingPong = 4;
constexpr int kClamp = 8;

// Both sides clamp unless told otherwise, which matches what a newly made curve reports in
// FewKeys.
AnimationCurve MakeCurve(std::initializer_list<Keyframe> keys, int pre = kClamp, int post = kClamp)
{
    AnimationCurve curve;
    curve.Assign(keys.begin(), keys.end());
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// (0, 0) to (1, 1) with flat slopes: the smoothstep 3u^2 - 2u^3.
AnimationCurve Smoothstep(int pre = kClamp, int post = kClamp)
{
    // A key given only time and value has zero slopes, which is what makes this segment a
    // smoothstep. At u = 0.25 it gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, a value that recurs in
    // the tables below.
    return MakeCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}, pre, post);
}

// Used for trace messages only. A number that is neither loop nor ping-pong reads as clamp, so a
// table with other wrap numbers would be mislabelled.
const char* WrapName(int mode)
{
    return mode == kLoop ? "loop" : mode == kPingPong ? "ping-pong" : "clamp";
}
} // namespace

TEST(AnimationCurve, FewKeys)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.GetKeyCount(), 0);
    // Without keys the range is reversed, its begin above its end, so a caller can't treat it as a
    // span of time.
    EXPECT_EQ(empty.GetRange(), std::make_pair(kInf, -kInf));
    EXPECT_EQ(empty.GetPreInfinity(), kClamp);
    EXPECT_EQ(empty.GetPostInfinity(), kClamp);
    EXPECT_EQ(empty.FindIndex(0.0f), -1);

    // The slopes of 3 and -3 are there to be ignored: with one key there is no segment, so the
    // value stays 7 on both sides instead of running off along a slope, and FindIndex has nothing
    // to return but -1.
    AnimationCurve single = MakeCurve({Keyframe(2.0f, 7.0f, 3.0f, -3.0f)});
    EXPECT_EQ(single.GetRange(), std::make_pair(2.0f, 2.0f));
    EXPECT_EQ(single.FindIndex(2.0f), -1);

    for (float time : {-1000.0f, -1.0f, 0.0f, 2.0f, 2.5f, 1e6f})
    {
        SCOPED_TRACE(time);
        EXPECT_EQ(empty.Evaluate(time), 0.0f);
        EXPECT_EQ(empty.EvaluateClamped(time), 0.0f);
        EXPECT_EQ(single.Evaluate(time), 7.0f);
        EXPECT_EQ(single.EvaluateClamped(time), 7.0f);
    }
}

TEST(AnimationCurve, EvaluatesTheCubicOfEachSegment)
{
    // f(t) = 1 + 2t - t^3 / 4 between (0, 1) leaving with slope 2 and (2, 3)
    // arriving with slope -1.
    const AnimationCurve sloped = MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, 2.0f), Keyframe(2.0f, 3.0f, -1.0f, 0.0f)});
    const AnimationCurve smooth = Smoothstep();
    // Segments of length 1 and 2: the index search must pick the right one.
    const AnimationCurve threeKeys = MakeCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f), Keyframe(3.0f, 0.0f)});

    // The cases point at const curves and the loop evaluates a copy, so a case doesn't inherit a
    // cache that an earlier case filled. For threeKeys at 1.5 the segment is 1 to 3, u = 0.25, and
    // the fall from 1 to 0 gives 1 - 0.15625 = 0.84375.
    struct Case
    {
        const AnimationCurve* curve;
        float time;
        float expected;
    } cases[] = {
        {&sloped, 0.0f, 1.0f},      {&sloped, 0.5f, 1.96875f},  {&sloped, 1.0f, 2.75f},
        {&sloped, 1.5f, 3.15625f},  {&sloped, 2.0f, 3.0f},      {&smooth, 0.25f, 0.15625f},
        {&smooth, 0.5f, 0.5f},      {&smooth, 0.75f, 0.84375f}, {&threeKeys, 0.5f, 0.5f},
        {&threeKeys, 1.0f, 1.0f},   {&threeKeys, 1.5f, 0.84375f}, {&threeKeys, 2.0f, 0.5f},
        {&threeKeys, 2.5f, 0.15625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "time " << c.time);
        AnimationCurve curve = *c.curve;
        // Inside the keys the wrap modes have no say, so both forms must agree.
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-6f);
        EXPECT_NEAR(curve.EvaluateClamped(c.time), c.expected, 1e-6f);
    }
}

TEST(AnimationCurve, WrapModes)
{
    struct Case
    {
        int pre, post;
        float time;
        // What WrapTime returns. Ping-pong at 1.25 runs back from the end to 2 - 1.25 = 0.75; loop
        // at -0.75 adds one length and lands on 0.25.
        float wrapped;
        // The smoothstep at the wrapped time, for instance 0.84375 at 0.75. The exception is the
        // loop case at exactly 1, where Evaluate has already started the next repetition and gives
        // 0.
        float expected;
    } cases[] = {
        {kClamp, kClamp, 1.0f, 1.0f, 1.0f},
        {kClamp, kClamp, 1.5f, 1.0f, 1.0f},
        {kClamp, kClamp, -5.0f, 0.0f, 0.0f},
        {kClamp, kClamp, 0.3f, 0.3f, 0.216f},
        // The last key's time is inside for WrapTime, already wrapped for Evaluate.
        {kLoop, kLoop, 1.0f, 1.0f, 0.0f},
        {kLoop, kLoop, 1.25f, 0.25f, 0.15625f},
        {kLoop, kLoop, 10.25f, 0.25f, 0.15625f},
        {kLoop, kLoop, -0.75f, 0.25f, 0.15625f},
        {kLoop, kLoop, 2.0f, 0.0f, 0.0f},
        {kPingPong, kPingPong, 1.25f, 0.75f, 0.84375f},
        {kPingPong, kPingPong, -0.25f, 0.25f, 0.15625f},
        {kPingPong, kPingPong, 2.25f, 0.25f, 0.15625f},
        {kPingPong, kPingPong, 1.5f, 0.5f, 0.5f},
        {kPingPong, kPingPong, 2.0f, 0.0f, 0.0f},
        {kLoop, kClamp, -0.75f, 0.25f, 0.15625f},
        {kLoop, kClamp, 3.0f, 1.0f, 1.0f},
        {kClamp, kPingPong, -3.0f, 0.0f, 0.0f},
        {kClamp, kPingPong, 1.75f, 0.25f, 0.15625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << WrapName(c.pre) << "/" << WrapName(c.post) << " at " << c.time);
        AnimationCurve curve = Smoothstep(c.pre, c.post);
        EXPECT_NEAR(curve.WrapTime(c.time), c.wrapped, 1e-6f);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f);
        // Again, now possibly from the cache.
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f);
        // The clamped form ignores the wrap modes.
        EXPECT_NEAR(curve.EvaluateClamped(c.time), Smoothstep().Evaluate(std::clamp(c.time, 0.0f, 1.0f)), 1e-6f);
    }
}

TEST(AnimationCurve, WrapModeNumbers)
{
    // A number that isn't loop or ping-pong is stored as clamp and reads back as 8, not as the
    // number given: 3 is stored as 2 and comes back as 8.
    struct Case
    {
        int set;
        int internal;
        int readBack;
    } cases[] = {
        {0, 2, kClamp}, {1, 2, kClamp}, {kLoop, 1, kLoop}, {3, 2, kClamp},
        {kPingPong, 0, kPingPong}, {kClamp, 2, kClamp}, {-1, 2, kClamp},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        AnimationCurve curve;
        curve.SetPreInfinity(c.set);
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(curve.GetPreInfinityInternal(), c.internal);
        EXPECT_EQ(curve.GetPostInfinityInternal(), c.internal);
        EXPECT_EQ(curve.GetPreInfinity(), c.readBack);
        EXPECT_EQ(curve.GetPostInfinity(), c.readBack);
    }

    // A new wrap mode must not be answered from a cache filled under the old one.
    AnimationCurve curve = Smoothstep();
    // This call leaves a cached constant 1 that reaches past the last key and so covers 1.25.
    // Asking for the same time after the mode change shows whether the setter dropped it: loop
    // wraps to 0.25, ping-pong mirrors to 0.75.
    EXPECT_EQ(curve.Evaluate(1.25f), 1.0f);
    curve.SetPostInfinity(kLoop);
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.15625f, 1e-6f);
    curve.SetPostInfinity(kPingPong);
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.84375f, 1e-6f);
}

TEST(AnimationCurve, CacheCoversTheRegionItWasFilledFor)
{
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 2.0f), Keyframe(1.0f, 3.0f), Keyframe(2.0f, 5.0f)});
    // A start time of infinity marks an empty cache, since no finite time can lie at or past it.
    EXPECT_EQ(curve.GetEvaluationCache().time, kInf);

    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 4.0f);
    EXPECT_EQ(curve.GetEvaluationCache().index, 1);
    EXPECT_EQ(curve.GetEvaluationCache().time, 1.0f);
    EXPECT_EQ(curve.GetEvaluationCache().timeEnd, 2.0f);

    // Before the start the constant covers the thousand seconds before the first
    // key; the segment index stays.
    EXPECT_EQ(curve.Evaluate(-5.0f), 2.0f);
    // The start is counted from the time asked, not from the first key: -5 - 1000 = -1005.
    // EvaluateClamped(-1) at the end of this test gives -1001 by the same sum.
    EXPECT_EQ(curve.GetEvaluationCache().time, -1005.0f);
    EXPECT_EQ(curve.GetEvaluationCache().timeEnd, 0.0f);
    EXPECT_EQ(curve.GetEvaluationCache().index, 1);
    // A refill for -4 would move the start to -1004, so an unchanged -1005 proves that the cache
    // answered.
    EXPECT_EQ(curve.Evaluate(-4.0f), 2.0f);
    EXPECT_EQ(curve.GetEvaluationCache().time, -1005.0f) << "the second call is a hit";

    EXPECT_EQ(curve.Evaluate(3.0f), 5.0f);
    EXPECT_EQ(curve.GetEvaluationCache().time, 2.0f);
    EXPECT_EQ(curve.GetEvaluationCache().timeEnd, kInf);

    // Repeat shifts the cached segment into the repetition the time lies in.
    curve.SetPostInfinity(kLoop);
    // The keys span 0 to 2, so 4.5 is two lengths past 0.5. That is segment 0 to 1, stored shifted
    // by 4 as 4 to 5, and halfway between 2 and 3 the value is 2.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(4.5f), 2.5f);
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().time, 4.0f);
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().timeEnd, 5.0f);

    // Ping-pong does not touch the cache.
    curve.SetPostInfinity(kPingPong);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 4.0f);
    // The loop call above left a start of 4, so infinity here means the cache has been emptied
    // since and was not filled again. The value itself comes from mirroring 2.5 to 1.5.
    EXPECT_EQ(curve.GetEvaluationCache().time, kInf);

    // The clamped form has a cache of its own.
    EXPECT_EQ(curve.EvaluateClamped(7.0f), 5.0f);
    // Past the last key the clamped cache holds the constant from time 2 onwards, while the other
    // cache stays empty.
    EXPECT_EQ(curve.GetClampCache().time, 2.0f);
    EXPECT_EQ(curve.GetClampCache().timeEnd, kInf);
    EXPECT_EQ(curve.GetEvaluationCache().time, kInf);
    EXPECT_EQ(curve.EvaluateClamped(-1.0f), 2.0f);
    EXPECT_EQ(curve.GetClampCache().time, -1001.0f);
}

namespace
{
// Times spread over several repetitions on both sides, in three orders; each
// order must give what a curve with a cold cache gives.
std::vector<float> SpreadTimes(float begin, float end, unsigned seed)
{
    // The generator is seeded by the caller, so a failing time comes up again on the next run with
    // the same standard library.
    std::mt19937 engine(seed);
    const float length = end - begin;
    // Three lengths on either side: for keys from -1 to 3.5 the length is 4.5 and the times run
    // from -14.5 to 17, enough to cross several repetitions and both mirrored directions.
    std::uniform_real_distribution<float> spread(begin - 3.0f * length, end + 3.0f * length);
    std::vector<float> times;
    for (int i = 0; i < 400; ++i)
        times.push_back(spread(engine));
    // Runs of nearby times, as a playing clip asks; the step keeps them clear of
    // the key times, where a rounding of the repeat offset may pick the
    // neighbouring segment.
    for (int k = 0; begin - 0.5f + k * 0.0137f < end + 0.5f; ++k)
        times.push_back(begin - 0.5f + k * 0.0137f);
    return times;
}

// Calls evaluate three times with the same times: order 0 rising, 1 falling, 2 shuffled. Rising
// and falling runs reach neighbouring segments in turn, while shuffled times make the cache jump.
// The times must not hold a NaN, because std::sort needs a consistent order.
template <class Evaluate>
void ExpectSameInEveryOrder(std::vector<float> times, Evaluate evaluate, float tolerance)
{
    std::vector<std::vector<float>> orders;
    // Sorting comes first because the falling order is just the sorted one read backwards, and the
    // shuffle comes last because it rearranges the same vector in place.
    std::sort(times.begin(), times.end());
    orders.push_back(times);
    orders.emplace_back(times.rbegin(), times.rend());
    std::shuffle(times.begin(), times.end(), std::mt19937(7));
    orders.push_back(times);
    for (size_t o = 0; o < orders.size(); ++o)
        evaluate(orders[o], o, tolerance);
}
} // namespace

TEST(AnimationCurve, CacheGivesTheSameValuesInAnyOrder)
{
    const float inf = kInf;
    const AnimationCurve keys = MakeCurve({
        Keyframe(-1.0f, 2.0f, 0.0f, 1.5f),
        Keyframe(0.25f, -1.0f, -2.0f, 0.5f),
        Keyframe(0.5f, 3.0f, 4.0f, inf),  // a step up to the next key
        Keyframe(1.75f, 0.5f, 0.0f, -1.0f),
        Keyframe(2.0f, 1.0f, 3.0f, 3.0f),
        Keyframe(3.5f, -2.0f, 0.0f, 0.0f),
    });
    const int modes[] = {kClamp, kLoop, kPingPong};
    for (int pre : modes)
    {
        for (int post : modes)
        {
            SCOPED_TRACE(testing::Message() << WrapName(pre) << "/" << WrapName(post));
            AnimationCurve curve = keys;
            curve.SetPreInfinity(pre);
            curve.SetPostInfinity(post);
            // The lambda captures curve by reference, so its caches carry over from one order to
            // the next as well as from one time to the next. A failed ASSERT returns from the
            // lambda alone: it ends that order, and the remaining orders and wrap pairs still run.
            ExpectSameInEveryOrder(SpreadTimes(-1.0f, 3.5f, 42), [&](const std::vector<float>& times, size_t order,
                                                                       float tolerance) {
                for (float t : times)
                {
                    // The reference is taken from the same keys and wrap modes but has its cache
                    // emptied, so a difference can only come from what the curve under test
                    // remembered.
                    AnimationCurve cold = curve;
                    cold.InvalidateCache();
                    const float expected = cold.Evaluate(t);
                    ASSERT_NEAR(curve.Evaluate(t), expected, tolerance) << "order " << order << " time " << t;
                    ASSERT_NEAR(curve.EvaluateClamped(t), cold.EvaluateClamped(t), tolerance)
                        << "order " << order << " time " << t;
                }
            }, 1e-4f);
        }
    }
}

namespace
{
// Compares a curve that keeps its clamp cache through a whole order with a new copy for each time.
// The curve passed in must not have been evaluated before, or the copies would not be known to
// start cold. Its keys should span 0 to 2, the range the times are spread around.
template <class T>
void ExpectClampedCacheCoherent(const TypedAnimationCurve<T>& curve)
{
    ExpectSameInEveryOrder(SpreadTimes(0.0f, 2.0f, 3), [&](const std::vector<float>& times, size_t order,
                                                           float tolerance) {
        // Copied inside the lambda, so each order starts from the unevaluated curve, unlike in the
        // test above, where the cache carries over.
        TypedAnimationCurve<T> warm = curve;
        for (float t : times)
        {
            TypedAnimationCurve<T> cold = curve;
            const T expected = cold.EvaluateClamped(t);
            const T actual = warm.EvaluateClamped(t);
            // The traits expose a value as an array of floats, which lets one loop compare
            // scalars, vectors and quaternions and name the component that differs.
            const float* e = CurveValueTraits<T>::Components(expected);
            const float* a = CurveValueTraits<T>::Components(actual);
            for (int c = 0; c < CurveValueTraits<T>::kComponents; ++c)
                ASSERT_NEAR(a[c], e[c], tolerance) << "order " << order << " time " << t << " component " << c;
        }
    }, 1e-5f);
}
} // namespace

TEST(AnimationCurve, ClampedCacheCoherentForEveryValueType)
{
    // The first key leaves with an infinite z slope, so the first segment has one stepped
    // component beside two smooth ones and the cache has to keep both kinds.
    AnimationCurveVec3 vec3;
    vec3.AddKey(TypedKeyframe<Vector3f>(0.0f, Vector3f(0, 1, 2), Vector3f(0, 0, 0), Vector3f(1, -1, kInf)));
    vec3.AddKey(TypedKeyframe<Vector3f>(0.5f, Vector3f(1, 0, 3), Vector3f(2, 0, 0), Vector3f(0, 1, 0)));
    vec3.AddKey(TypedKeyframe<Vector3f>(2.0f, Vector3f(-1, 2, 0)));
    ExpectClampedCacheCoherent(vec3);

    AnimationCurveQuat quat;
    quat.AddKey(TypedKeyframe<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)));
    quat.AddKey(TypedKeyframe<Quaternionf>(1.0f, Quaternionf(0, 0.7071f, 0, 0.7071f), Quaternionf(0, 1, 0, 0),
                                           Quaternionf(0, 1, 0, 0)));
    quat.AddKey(TypedKeyframe<Quaternionf>(2.0f, Quaternionf(0, 1, 0, 0)));
    ExpectClampedCacheCoherent(quat);

    AnimationCurve scalar = MakeCurve({Keyframe(0.0f, 0.0f, 0.0f, 1.0f), Keyframe(0.7f, 1.0f), Keyframe(2.0f, -1.0f)});
    ExpectClampedCacheCoherent(scalar);
}

TEST(AnimationCurve, SteppedSegments)
{
    const float inf = kInf;
    // Step out of key 0, step into key 2.
    const AnimationCurve stepped =
        MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, inf), Keyframe(1.0f, 2.0f), Keyframe(2.0f, 5.0f, inf, 0.0f)});
    // An infinite slope on either side of a segment holds the left key's value until the next
    // key's time: 0.999 still gives 1, and 1.0 gives 2. Wrapped times follow the same rule:
    // ping-pong at 3.5 mirrors to 0.5 and gives 1, loop at 3.5 lands on 1.5 and gives 2.
    struct Case
    {
        int post;
        float time;
        float expected;
    } cases[] = {
        {kClamp, 0.0f, 1.0f},     {kClamp, 0.5f, 1.0f},     {kClamp, 0.999f, 1.0f},  {kClamp, 1.0f, 2.0f},
        {kClamp, 1.5f, 2.0f},     {kClamp, 2.0f, 5.0f},
        // Ping-pong outside the keys goes through the uncached evaluation.
        {kPingPong, 3.5f, 1.0f},  {kPingPong, 2.5f, 2.0f},  {kPingPong, 4.2f, 1.0f},
        {kLoop, 2.5f, 1.0f},      {kLoop, 3.5f, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << WrapName(c.post) << " at " << c.time);
        AnimationCurve curve = stepped;
        curve.SetPostInfinity(c.post);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.expected);
    }

    // Vectors step per component.
    AnimationCurveVec3 vec3;
    vec3.AddKey(TypedKeyframe<Vector3f>(0.0f, Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(inf, 0, 0)));
    vec3.AddKey(TypedKeyframe<Vector3f>(1.0f, Vector3f(1, 1, 1), Vector3f(0, 0, inf), Vector3f(0, 0, 0)));
    const Vector3f v = vec3.EvaluateClamped(0.5f);
    // x steps because key 0 leaves with infinity and z because key 1 arrives with it; y has finite
    // slopes on both sides and reaches 0.5 halfway.
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.y, 0.5f);
    EXPECT_EQ(v.z, 0.0f);

    // A rotation steps whole when any component does.
    AnimationCurveQuat quat;
    quat.AddKey(TypedKeyframe<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1), Quaternionf(0, 0, 0, 0),
                                           Quaternionf(0, 0, inf, 0)));
    quat.AddKey(TypedKeyframe<Quaternionf>(1.0f, Quaternionf(1, 0, 0, 0)));
    EXPECT_EQ(quat.EvaluateClamped(0.5f), Quaternionf(0, 0, 0, 1));

    // The helpers for callers that interpolate themselves.
    float value = 9.0f, tangent = 9.0f;
    // The helpers overwrite their last argument only where they find a step, so a caller passes in
    // its own interpolated result. The 9 stands for that result, and here it becomes the left
    // key's value 1 and an infinite tangent.
    HandleSteppedCurve(stepped.GetKey(0), stepped.GetKey(1), value);
    HandleSteppedTangent(stepped.GetKey(0), stepped.GetKey(1), tangent);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(tangent, inf);
    value = tangent = 9.0f;
    // With the keys swapped, the slopes looked at are key 1's outgoing and key 0's incoming one.
    // Both are finite, so the arguments must come back untouched.
    HandleSteppedCurve(stepped.GetKey(1), stepped.GetKey(0), value);
    HandleSteppedTangent(stepped.GetKey(1), stepped.GetKey(0), tangent);
    EXPECT_EQ(value, 9.0f) << "no step between keys 1 and 0";
    EXPECT_EQ(tangent, 9.0f);

    Vector3f vecValue(7, 7, 7), vecTangent(7, 7, 7);
    HandleSteppedCurve(vec3.GetKey(0), vec3.GetKey(1), vecValue);
    HandleSteppedTangent(vec3.GetKey(0), vec3.GetKey(1), vecTangent);
    // The middle component keeps its 7 because only x and z step.
    EXPECT_EQ(vecValue, Vector3f(0, 7, 0));
    EXPECT_EQ(vecTangent, Vector3f(inf, 7, inf));

    Quaternionf quatValue(7, 7, 7, 7), quatTangent(7, 7, 7, 7);
    HandleSteppedCurve(quat.GetKey(0), quat.GetKey(1), quatValue);
    HandleSteppedTangent(quat.GetKey(0), quat.GetKey(1), quatTangent);
    // The value is replaced whole, since mixing components of two rotations would not give either
    // of them, but the tangent below changes only in the component that is infinite.
    EXPECT_EQ(quatValue, Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(quatTangent, Quaternionf(7, 7, inf, 7));
}

TEST(AnimationCurve, VeryShortSegmentsAreStretchedInTheCachedPath)
{
    // 0.00005 apart: the cubic is built for a segment of 0.0001, so halfway
    // through the real segment it is a quarter through the stretched one.
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 0.0f), Keyframe(0.00005f, 1.0f)}, kClamp, kPingPong);
    // Here u is 0.000025 / 0.0001 = 0.25, hence the smoothstep value 0.15625.
    EXPECT_NEAR(curve.Evaluate(0.000025f), 0.15625f, 1e-4f);
    // The uncached ping-pong evaluation uses the real length.
    EXPECT_NEAR(curve.Evaluate(0.000075f), 0.5f, 1e-4f);
}

TEST(AnimationCurve, AddAndRemoveKeys)
{
    AnimationCurve curve;
    // AddKey returns the index at which the key was inserted, so a key before the existing ones
    // gives 0 and pushes them up. A time that is already taken gives -1 and changes nothing: the
    // loop below still finds 10 at time 1, not 99.
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 20.0f)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0.0f, 0.0f)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 10.0f)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(3.0f, 30.0f)), 3);
    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 99.0f)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(curve.GetKey(i).value, 10.0f * i);

    // Adding a key must not be answered from a cache filled before it.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
    // The new key sits exactly at the time just evaluated, so the cached segment from 0 to 1 would
    // still answer 5.
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, -4.0f)), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), -4.0f);

    // Keys at 0, 0.5, 1, 2, 3: drop [1, 3).
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), 25.0f);
    // The result is the number of keys left, 5 - 2 = 3, and the end index is not removed. The call
    // before it cached the segment from 2 to 3; the next evaluation runs over the joined segment
    // from 0 to 2 and finds 10 halfway.
    EXPECT_EQ(curve.RemoveKeys(1, 3), 3);
    EXPECT_EQ(curve.GetKey(0).time, 0.0f);
    EXPECT_EQ(curve.GetKey(1).time, 2.0f);
    EXPECT_EQ(curve.GetKey(2).time, 3.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    // An empty range is valid and removes nothing.
    EXPECT_EQ(curve.RemoveKeys(1, 1), 3);

    ReportCapture reports;
    // A range that reaches outside the keys is reported and cut to the keys that exist: 2 to 10
    // drops only key 2, and -3 to 1 drops only key 0. A reversed range is reported too and removes
    // nothing. That makes three reports for the three calls.
    EXPECT_EQ(curve.RemoveKeys(2, 10), 2);
    EXPECT_EQ(reports.Count("Removing keys 2 to 10"), 1);
    EXPECT_EQ(curve.RemoveKeys(-3, 1), 1);
    EXPECT_EQ(curve.GetKey(0).time, 2.0f);
    EXPECT_EQ(curve.RemoveKeys(1, 0), 1);
    EXPECT_EQ(reports.Count("Removing keys"), 3);
}

TEST(AnimationCurve, FindIndex)
{
    AnimationCurve curve;
    for (int i = 0; i < 7; ++i)
        curve.AddKey(Keyframe(static_cast<float>(i), 0.0f));

    // Keys stand at 0 to 6. A key's time belongs to the segment that ends there, so 3.0 gives 2,
    // and times at or outside the first and last key give -1. A hint only says where to start: 100
    // and -7 are no valid index and still lead to the right segment.
    struct Case
    {
        int hint;
        float time;
        int expected;
    } cases[] = {
        {-1, 0.5f, 0},  {-1, 3.5f, 3}, {-1, 5.99f, 5}, {-1, 3.0f, 2},  {-1, 0.0f, -1}, {-1, 6.0f, -1},
        {-1, -1.0f, -1}, {-1, 7.0f, -1},
        {2, 3.5f, 3},   {2, 2.5f, 2},  {2, 4.5f, 4},   {2, 5.5f, 5},   // forward, then too far for the short search
        {5, 3.5f, 3},   {5, 4.5f, 4},  {5, 2.5f, 2},   {5, 0.5f, 0},   // backward
        {4, 4.0f, 3},   {6, 5.5f, 5},  {1, 1.5f, 1},   {0, 0.5f, 0},
        {100, 2.5f, 2}, {-7, 2.5f, 2}, {3, 0.0f, -1},  {3, 6.5f, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "hint " << c.hint << " time " << c.time);
        // A hint of -1 in the table selects the search without a hint.
        EXPECT_EQ(c.hint == -1 ? curve.FindIndex(c.time) : curve.FindIndex(c.hint, c.time), c.expected);
    }
}

TEST(AnimationCurve, ScaleTime)
{
    const AnimationCurve original =
        MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, 2.0f), Keyframe(2.0f, 3.0f, -1.0f, 0.0f), Keyframe(3.0f, 0.0f)});
    AnimationCurve scaled = original;
    // Fills the cache with the unscaled segment, so the comparison below would also catch a cache
    // that survived the scaling.
    EXPECT_FLOAT_EQ(scaled.Evaluate(1.0f), 2.75f);
    scaled.ScaleTime(2.0f);
    EXPECT_EQ(scaled.GetKey(1).time, 4.0f);
    // Stretching time by 2 halves the slopes, from 2 to 1 and from -1 to -0.5, which keeps the
    // curve's shape: the value at 2t equals the original's at t.
    EXPECT_EQ(scaled.GetKey(0).outSlope, 1.0f);
    EXPECT_EQ(scaled.GetKey(1).inSlope, -0.5f);
    for (float t : {0.0f, 0.5f, 1.0f, 1.5f, 2.25f, 2.9f, 4.0f})
    {
        AnimationCurve reference = original;
        EXPECT_NEAR(scaled.Evaluate(2.0f * t), reference.Evaluate(t), 1e-5f) << t;
    }
}

TEST(AnimationCurve, SmoothTangents)
{
    // The slopes to the neighbours are 2 / 1 = 2 on the left and 1 / 2 = 0.5 on the right. The
    // middle key blends them with weights (1 + bias) / 2 and (1 - bias) / 2, so a bias of 0.5
    // gives 0.75 * 2 + 0.25 * 0.5 = 1.625. An end key takes its single neighbour's slope. In the
    // last case the right slope counts as 0 but keeps its weight, which leaves 1.
    struct Case
    {
        AnimationCurve curve;
        int index;
        float bias;
        float expected;
    } cases[] = {
        {MakeCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 3)}), 0, 0.0f, 2.0f},
        {MakeCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 3)}), 2, 0.0f, 0.5f},
        {MakeCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 3)}), 1, 0.0f, 1.25f},
        {MakeCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 3)}), 1, 1.0f, 2.0f},
        {MakeCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 3)}), 1, -1.0f, 0.5f},
        {MakeCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(3, 3)}), 1, 0.5f, 1.625f},
        // A neighbour closer than the threshold contributes nothing.
        {MakeCurve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(1.000001f, 3)}), 1, 0.0f, 1.0f},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.index << " bias " << c.bias);
        // Evaluating before the change puts the segment from 0 to 1 in the cache.
        const float before = c.curve.Evaluate(0.5f);
        SmoothTangents(c.curve, c.index, c.bias);
        EXPECT_FLOAT_EQ(c.curve.GetKey(c.index).inSlope, c.expected);
        EXPECT_FLOAT_EQ(c.curve.GetKey(c.index).outSlope, c.expected);
        // Time 0.5 lies between keys 0 and 1, so only their slopes can alter its value; smoothing
        // key 2 leaves it as it was.
        if (c.index <= 1)
        {
            AnimationCurve cold = c.curve;
            cold.InvalidateCache();
            EXPECT_NE(c.curve.Evaluate(0.5f), before) << "answered from a stale cache";
            EXPECT_EQ(c.curve.Evaluate(0.5f), cold.Evaluate(0.5f));
        }
    }

    AnimationCurve single = MakeCurve({Keyframe(1.0f, 1.0f, 5.0f, 5.0f)});
    SmoothTangents(single, 0, 0.0f);
    EXPECT_EQ(single.GetKey(0).inSlope, 5.0f) << "one key has no neighbour to smooth with";

    AnimationCurveVec3 vec3;
    vec3.AddKey(TypedKeyframe<Vector3f>(0.0f, Vector3f(0, 0, 0)));
    vec3.AddKey(TypedKeyframe<Vector3f>(2.0f, Vector3f(2, 4, -2)));
    SmoothTangents(vec3, 1, 0.0f);
    // The difference (2, 4, -2) over 2 seconds, worked out per component.
    EXPECT_EQ(vec3.GetKey(1).inSlope, Vector3f(1, 2, -1));

    ReportCapture reports;
    AnimationCurve curve = Smoothstep();
    // With two keys, 2 is one past the last index. Both bad indices are reported and the slopes
    // stay as they were.
    SmoothTangents(curve, 2, 0.0f);
    SmoothTangents(curve, -1, 0.0f);
    EXPECT_EQ(reports.Count("Smoothing the tangents"), 2);
    EXPECT_EQ(curve.GetKey(1).inSlope, 0.0f);
}

namespace
{
// Keys lent to a curve from a block of exactly their size on the C heap: the
// checked build watches the bytes around such a block, which it cannot do
// inside the engine's own heaps.
template <class K>
class ExactKeys
{
public:
    explicit ExactKeys(const std::vector<K>& keys)
        : m_Keys(static_cast<K*>(std::malloc(sizeof(K) * keys.size()))), m_Count(keys.size())
    {
        std::copy(keys.begin(), keys.end(), m_Keys);
    }
    ~ExactKeys() { std::free(m_Keys); }
    // The class owns its malloc block, and a copy would free the same block a second time.
    ExactKeys(const ExactKeys&) = delete;
    ExactKeys& operator=(const ExactKeys&) = delete;

    /// The curve must be gone before this is. The caches are left as they are.
    template <class Curve>
    void LendTo(Curve& curve)
    {
        curve.GetKeys().assign_external(m_Keys, m_Keys + m_Count);
    }

private:
    K* m_Keys;
    size_t m_Count;
};
} // namespace

// Keys that do not rise in time (from a file, or assigned as a whole) give
// values of no use, but every evaluation and search stays inside the keys;
// the sanitizer build is what catches a stray read here.
TEST(AnimationCurve, KeysOutOfTimeOrderStayInBounds)
{
    const float nan = kNaN;
    const float inf = kInf;
    const std::vector<std::vector<float>> orders = {
        {3, 2, 1, 0}, {1, 1, 1}, {0, 2, 1, 3}, {0, 5, -1}, {0, 2, -1}, {2, 0},
        {0, nan, 1}, {nan, 0, 1}, {0, inf, 1}, {-inf, 0, 1}, {0, 1, inf}, {5, -3, 4, -2, 3},
    };
    const float times[] = {-10.0f, -1.0f, -0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.5f, 4.0f, 10.0f, nan, inf, -inf};
    const int modes[] = {kClamp, kLoop, kPingPong};

    for (const std::vector<float>& order : orders)
    {
        SCOPED_TRACE(testing::PrintToString(order));
        // A key's value is its place in the array, not its time, so a result tells which key it
        // came from however the times are ordered.
        std::vector<Keyframe> keys;
        std::vector<TypedKeyframe<Vector3f>> vecKeys;
        for (size_t i = 0; i < order.size(); ++i)
        {
            keys.emplace_back(order[i], static_cast<float>(i), 1.0f, -1.0f);
            vecKeys.emplace_back(order[i], Vector3f(1, 2, 3) * static_cast<float>(i));
        }
        // Declared outside the wrap mode loops so that the blocks outlive the curves made inside,
        // which only borrow the keys.
        ExactKeys<Keyframe> exact(keys);
        ExactKeys<TypedKeyframe<Vector3f>> exactVec(vecKeys);
        const int count = static_cast<int>(keys.size());
        for (int pre : modes)
        {
            for (int post : modes)
            {
                AnimationCurve curve;
                exact.LendTo(curve);
                curve.SetPreInfinity(pre);
                curve.SetPostInfinity(post);
                AnimationCurveVec3 vec3;
                exactVec.LendTo(vec3);
                for (float t : times)
                {
                    // The results are dropped on purpose: for such keys there is no right value,
                    // and the calls are made for the memory they read.
                    curve.Evaluate(t);
                    curve.EvaluateClamped(t);
                    curve.WrapTime(t);
                    vec3.EvaluateClamped(t);
                    const int index = curve.FindIndex(t);
                    // A segment index needs a key after it, so count - 2 is the highest usable
                    // one; with three keys the allowed answers are -1, 0 and 1.
                    EXPECT_TRUE(index >= -1 && index <= count - 2) << index;
                    // The hints run from one below the first index to one past the last, so both
                    // kinds of bad hint are covered.
                    for (int hint = -1; hint <= count; ++hint)
                    {
                        const int hinted = curve.FindIndex(hint, t);
                        EXPECT_TRUE(hinted >= -1 && hinted <= count - 2) << hinted;
                    }
                }
            }
        }

        // Clamping still holds the end keys' values as they stand in the array.
        AnimationCurve curve;
        curve.Assign(keys.data(), keys.data() + keys.size());
        if (!std::isnan(order.back()) && order.back() != inf)
        {
            // For times 0, 5, -1 this asks at 100 and expects 2, the value of the key that stands
            // last in the array, not of the one with the latest time. A last time of NaN or
            // infinity is left out, because no finite time lies past it.
            EXPECT_EQ(curve.Evaluate(std::max(order.back(), 0.0f) + 100.0f), static_cast<float>(count - 1));
        }

        AnimationCurve edited = curve;
        // Inserting looks for a place by time, which these keys may not have in order. As above,
        // the calls just have to stay inside the array, so no value is expected.
        edited.AddKey(Keyframe(0.75f, 1.0f));
        edited.Evaluate(0.8f);
    }
}

TEST(AnimationCurve, StaleCacheAfterKeysShrankInPlace)
{
    // Caches filled before keys were dropped in place point past the keys; the
    // next misses must not use them as a starting point.
    ExactKeys<Keyframe> two({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)});
    // Declared after the lent block, so it is destroyed first and doesn't outlive the keys it
    // borrows.
    AnimationCurve curve;
    for (int i = 0; i < 6; ++i)
        curve.AddKey(Keyframe(static_cast<float>(i), static_cast<float>(i)));
    curve.SetPostInfinity(kPingPong);
    // 4.5 lies inside the keys, so the cache is used and filled even though the curve is set to
    // ping-pong beyond them.
    curve.Evaluate(4.5f);
    curve.EvaluateClamped(4.5f);
    ASSERT_EQ(curve.GetEvaluationCache().index, 4);
    ASSERT_EQ(curve.GetClampCache().index, 4);

    two.LendTo(curve);
    // The curve now has two keys and a single segment, 0, while both caches still say 4. The times
    // asked lie outside the cached span of 4 to 5, so the calls miss and must search again; here
    // 1.5 mirrors to 0.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 0.5f) << "ping-pong takes the cached index as its hint";
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(curve.EvaluateClamped(0.5f), 0.5f);
}

// Keys assigned wholesale may repeat a time (scripts' SetKeys keeps both);
// the segment between them has no length, and from that time on the later
// key's value holds, whichever search or cache reached it.
TEST(AnimationCurve, KeysSharingATimeTakeTheLaterValue)
{
    const Keyframe keys[] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 5.0f), Keyframe(1.0f, 7.0f), Keyframe(2.0f, 7.0f)};
    struct Case
    {
        const char* name;
        // Times evaluated first to steer the caches: to the segment left of the shared time, to
        // the one right of it, or back from right to left. The answer at 1.0 must be 7 in all of
        // them, and a cached first segment must not stretch to include its own end.
        std::vector<float> before;
    };
    const Case cases[] = {
        {"cold", {}},
        {"after the first segment", {0.5f, 0.999f}},
        {"after the last segment", {1.5f, 1.9f}},
        {"after a step back", {1.5f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationCurve curve;
        curve.Assign(std::begin(keys), std::end(keys));
        for (float t : c.before)
        {
            curve.Evaluate(t);
            curve.EvaluateClamped(t);
        }
        EXPECT_EQ(curve.Evaluate(1.0f), 7.0f);
        EXPECT_EQ(curve.EvaluateClamped(1.0f), 7.0f);
        // The last two keys are both 7 with flat slopes, so the value stays 7 after the shared
        // time.
        EXPECT_EQ(curve.Evaluate(1.5f), 7.0f);
    }

    // Ping-pong evaluates without the cache; the same rule holds.
    AnimationCurve pingPong;
    pingPong.Assign(std::begin(keys), std::end(keys));
    pingPong.SetPostInfinity(kPingPong);
    EXPECT_EQ(pingPong.Evaluate(3.0f), 7.0f) << "mirrors to 1";

    // Every key at one time: no length to repeat over, no NaN.
    const Keyframe same[] = {Keyframe(1.0f, 2.0f), Keyframe(1.0f, 3.0f)};
    // The range has a length of 0, so a wrap that divides by it would produce NaN. At time 4 the
    // later key's value 3 is expected in all three modes, and WrapTime can only return the one
    // time there is, 1.
    for (int mode : {kLoop, kPingPong, kClamp})
    {
        SCOPED_TRACE(WrapName(mode));
        AnimationCurve curve;
        curve.Assign(std::begin(same), std::end(same));
        curve.SetPreInfinity(mode);
        curve.SetPostInfinity(mode);
        for (float t : {-3.0f, 1.0f, 4.0f})
            EXPECT_FALSE(std::isnan(curve.Evaluate(t))) << t;
        EXPECT_EQ(curve.Evaluate(4.0f), 3.0f);
        EXPECT_EQ(curve.WrapTime(4.0f), 1.0f);
    }
}
