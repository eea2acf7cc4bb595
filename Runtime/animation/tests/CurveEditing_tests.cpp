// The run-time curve edits: cutting, loop keys, keys moved and added with
// automatic tangents, components merged into vector curves and rotation
// hemispheres.

#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/clips/CurveEditing.h"

#include <gtest/gtest.h>

namespace
{
// Runs the curve edits on a shared ramp from (0, 0) to (1, 1), whose flat end slopes give an
// S-shaped curve with values that can be worked out by hand. The tests go from single operations
// (cutting, loop keys, moving and adding, merging, sign continuity) to copying a range between two
// whole clips, which combines cutting with loop closing. Indices into a curve hold only until the
// next edit, as a refused move can remove a key.
AnimationCurve Ramp()
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f));
    return curve;
}
} // namespace

TEST(CurveEditing, CutsInterpolateHermiteKeysAndShiftByTheRequestedStart)
{
    struct Case
    {
        float start, end;
        bool cut;
        // Stays empty for a refused cut, since the output must then hold no keys.
        std::vector<Keyframe> keys;
    };
    // Flat end slopes: the value is 3s^2 - 2s^3, its slope 6s - 6s^2.
    const Case cases[] = {
        {0.25f, 0.75f, true, {{0.0f, 0.15625f, 1.125f, 1.125f}, {0.5f, 0.84375f, 1.125f, 1.125f}}},
        {0.5f, 0.5005f, false, {}},
        {-0.5f, 0.5f, true, {{0.5f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 1.5f, 1.5f}}},
        {0.0f, 2.0f, true, {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}},
    };
    // At s = 0.25 the value is 0.1875 - 0.03125 = 0.15625 and the slope 1.5 - 0.375 = 1.125. Key
    // times count from the requested start, so a start of -0.5 puts the ramp's first key at 0.5,
    // while an end of 2 stops at the last key. A range of 0.0005 is too short and is refused.
    for (const Case& c : cases)
    {
        AnimationCurve cut;
        ASSERT_EQ(CutCurve(Ramp(), cut, c.start, c.end), c.cut) << c.start;
        ASSERT_EQ(cut.GetKeyCount(), static_cast<int>(c.keys.size())) << c.start;
        for (size_t k = 0; k < c.keys.size(); ++k)
        {
            const Keyframe& key = cut.GetKey(static_cast<int>(k));
            EXPECT_NEAR(key.time, c.keys[k].time, 1e-6f) << c.start << " key " << k;
            EXPECT_NEAR(key.value, c.keys[k].value, 1e-6f) << c.start << " key " << k;
            EXPECT_NEAR(key.inSlope, c.keys[k].inSlope, 1e-5f) << c.start << " key " << k;
            EXPECT_NEAR(key.outSlope, c.keys[k].outSlope, 1e-5f) << c.start << " key " << k;
        }
    }
}

TEST(CurveEditing, ASteppedSegmentInterpolatesToItsLeftValue)
{
    // An infinite out slope marks a step: the left value of 2 holds until the right key.
    const Keyframe left(0.0f, 2.0f, 0.0f, std::numeric_limits<float>::infinity());
    const Keyframe right(1.0f, 5.0f);
    const Keyframe key = InterpolateKey(left, right, 0.5f);
    EXPECT_FLOAT_EQ(key.value, 2.0f);
    // The new key must stay stepped too, otherwise the rest of the segment would run up to 5
    // instead of holding 2.
    EXPECT_EQ(key.outSlope, std::numeric_limits<float>::infinity());
}

TEST(CurveEditing, ALoopFrameRepeatsTheFirstKeyOneFrameOn)
{
    AnimationCurve curve = Ramp();
    // One frame at 30 frames a second after the last key, so the loop has time to travel from 1
    // back to 0.
    AddLoopFrame(curve, 1.0f + 1.0f / 30.0f);
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(curve.GetKey(2).time, 1.0f + 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(2).value, 0.0f);
    // Loop tangents: the ends see each other across the seam, so they agree.
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope, curve.GetKey(2).inSlope);
}

TEST(CurveEditing, MovingAndAddingKeysKeepTimesApart)
{
    AnimationCurve curve = Ramp();
    curve.AddKey(Keyframe(2.0f, 0.0f));
    // Within 0.00001 of its neighbour: only the value moves.
    EXPECT_EQ(MoveKey(curve, 1, Keyframe(0.000005f, 4.0f)), 1);
    EXPECT_FLOAT_EQ(curve.GetKey(1).time, 1.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(1).value, 4.0f);
    // Onto the first key's own time: refused, and the key is gone.
    EXPECT_EQ(MoveKey(curve, 1, Keyframe(0.0f, 4.0f)), -1);
    // The keys at 0 and 2 remain, so index 1 now means the key at 2.
    EXPECT_EQ(curve.GetKeyCount(), 2);

    // A key already sits at time 2; the new one is refused and the old value of 0 stays.
    EXPECT_EQ(AddKeySmoothTangents(curve, 2.0f, 9.0f), -1);
    EXPECT_FLOAT_EQ(curve.GetKey(1).value, 0.0f);
    EXPECT_EQ(AddKeySmoothTangents(curve, 1.0f, 1.0f), 1);
    // The slopes on the two sides are 1 and -1, which average to 0. The neighbour is smoothed as
    // well: the first key now leaves with the slope 1 of its only segment.
    EXPECT_FLOAT_EQ(curve.GetKey(1).inSlope, 0.0f);
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope, 1.0f);
}

TEST(CurveEditing, WrapModesReadBackInTheScriptCoding)
{
    // The values 0, 1 and 8 all read back as 8, so a mode does not always return as it was set.
    const struct
    {
        int set, read;
    } cases[] = {{1, 8}, {2, 2}, {4, 4}, {8, 8}, {0, 8}};
    for (const auto& c : cases)
    {
        AnimationCurve curve;
        curve.SetPreInfinity(c.set);
        EXPECT_EQ(curve.GetPreInfinity(), c.read) << c.set;
    }
}

TEST(CurveEditing, ComponentsMergeIntoOneVectorCurve)
{
    AnimationCurveVec3 position;
    AnimationCurve x = Ramp();
    x.SetPostInfinity(2);
    SetCurveComponent(x, 0, position);
    AnimationCurve z;
    z.AddKey(Keyframe(0.5f, 7.0f));
    // The second merge adds a key at 0.5, where x is filled in from its own curve (0.75 - 0.25 =
    // 0.5), and z holds its single value at times it has no key for.
    SetCurveComponent(z, 2, position);
    ASSERT_EQ(position.GetKeyCount(), 3);
    EXPECT_EQ(position.GetPostInfinity(), 2);
    EXPECT_FLOAT_EQ(position.GetKey(1).time, 0.5f);
    EXPECT_NEAR(position.GetKey(1).value.x, 0.5f, 1e-6f);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(position.GetKey(k).value.z, 7.0f) << k;
}

TEST(CurveEditing, RotationsAreKeptOnOneHemisphere)
{
    AnimationCurveQuat curve;
    const Quaternionf q(0.0f, 0.6f, 0.0f, 0.8f);
    curve.AddKey(TypedKeyframe<Quaternionf>(0.0f, q));
    curve.AddKey(TypedKeyframe<Quaternionf>(1.0f, -q));
    EnsureQuaternionContinuity(curve);
    // It is the first key that changes sign to agree with the last. With equal values the slopes
    // become zero; without the flip they would span the difference between q and -q.
    EXPECT_EQ(curve.GetKey(0).value, -q);
    EXPECT_EQ(curve.GetKey(1).value, -q);
    EXPECT_EQ(curve.GetKey(0).outSlope, Quaternionf(0.0f, 0.0f, 0.0f, 0.0f));

    // Writing the value directly breaks the continuity again, this time for the function that
    // mends the last key alone.
    curve.GetKey(1).value = q;
    EnsureQuaternionContinuityOfLastKey(curve);
    EXPECT_EQ(curve.GetKey(1).value, -q);
}

TEST(CurveEditing, ARangeCopyClampsAndClosesTheLoopOfEveryKind)
{
    AnimationClip* source = ProduceObject<AnimationClip>();
    AnimationClip* destination = ProduceObject<AnimationClip>();
    source->SetSampleRate(10.0f);
    const AnimationCurve ramp = Ramp();
    source->SetCurve("a", 4, PPtr<MonoScript>(), "m_LocalPosition.x", &ramp);
    source->SetCurve("a", 4, PPtr<MonoScript>(), "m_LocalRotation.w", &ramp);
    source->SetCurve("a", 23, PPtr<MonoScript>(), "m_Value", &ramp);
    AnimationCurve single;
    single.AddKey(Keyframe(0.0f, 1.0f));
    source->SetCurve("b", 23, PPtr<MonoScript>(), "m_Value", &single);
    // The bounds 0.5 and 0 give a piece half a second long. At 10 samples a second the closing key
    // comes 0.1 later, hence three keys with the last at 0.6.
    CopyClipCurveRange(*source, *destination, 0.5f, 0.0f, true);
    ASSERT_EQ(destination->GetPositionCurves().size(), 1u);
    ASSERT_EQ(destination->GetRotationCurves().size(), 1u);
    // The one-key curve cannot be cut and is left out.
    ASSERT_EQ(destination->GetFloatCurves().size(), 1u);
    const AnimationCurve& copied = destination->GetFloatCurves()[0].curve;
    ASSERT_EQ(copied.GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(copied.GetKey(2).time, 0.6f);
    EXPECT_EQ(copied.GetPreInfinity(), 8);
    EXPECT_EQ(copied.GetPostInfinity(), 8);
    DestroyObjectAndFree(source);
    DestroyObjectAndFree(destination);
}
