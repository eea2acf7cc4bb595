// The legacy component on a clock the test moves: state time steps and
// wraps, fades and automatic stops, the playback commands and the queue,
// blending with layer priority (optimised and general paths), additive
// states, the stored form and the network records.

#include "Runtime/animation/clips/SampleAnimation.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/animation/legacy/AnimationManager.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using animationtest::DestroyHierarchy;
using animationtest::MakeObject;

// Plays legacy clips on a small scene whose time moves only when a test moves it, so weights,
// times and poses can be predicted exactly. LegacyScene installs the clock, owns the clips and
// holds a root with the component and one child, "Bone", which the clips from MakeClip move along
// x. Step advances the clock and updates the component, after which X() shows the blended pose.
// Other tests set state times and weights by hand and call Sample, which poses the child without
// advancing time.
class TestClock : public GameClockInterface
{
public:
    double GetCurTime() const override { return time; }
    double time = 0.0;
};

/// A legacy clip moving "Bone" along x from 0 to length (linear keys),
/// optionally rotating it about z from 0 to angle degrees.
AnimationClip* MakeClip(const char* name, float length, float distance, int wrapMode = 0)
{
    AnimationClip* clip = ProduceObject<AnimationClip>();
    clip->SetName(name);
    clip->SetWrapMode(wrapMode);
    Vector3Curve position;
    position.path = "Bone";
    // The slope divides by the length, so a clip of length 0 cannot be made here.
    const Vector3f slope(distance / length, 0, 0);
    position.curve.AddKey(TypedKeyframe<Vector3f>(0.0f, Vector3f(0, 0, 0)));
    position.curve.AddKey(TypedKeyframe<Vector3f>(length, Vector3f(distance, 0, 0)));
    // The two slopes facing the segment equal its average slope, which makes the curve a straight
    // line: with length 1 and distance 2, time 0.6 gives x = 1.2. They are set before the curve is
    // copied into the clip.
    position.curve.GetKey(0).outSlope = slope;
    position.curve.GetKey(1).inSlope = slope;
    clip->GetPositionCurves().push_back(position);
    // The curve went in through the clip's own list, so the clip has to be told that its contents
    // changed.
    clip->ClipWasModified();
    return clip;
}

struct LegacyScene
{
    // Members are initialised in the order of their declaration: the child and the component are
    // both found through root, so root has to stand above them.
    TestClock clock;
    GameObject& root = MakeObject("Root", {ClassID(Animation)});
    GameObject& bone = MakeObject("Bone", {}, root.GetTransformPtr());
    Animation& animation = *static_cast<Animation*>(root.FindComponentDerivedFrom(ClassID(Animation)));
    std::vector<AnimationClip*> clips;

    LegacyScene() { SetGameClock(&clock); }
    ~LegacyScene()
    {
        // The hierarchy goes first, while the clips its component refers to still exist. The clock
        // is a member of this scene, so it is uninstalled before it dies.
        DestroyHierarchy(root);
        for (AnimationClip* clip : clips)
            DestroyObjectAndFree(clip);
        SetGameClock(nullptr);
    }
    AnimationClip& Add(AnimationClip* clip)
    {
        // The scene keeps the clip for its destructor; the component gets it through a changed
        // copy of its list and SetClips.
        clips.push_back(clip);
        Animation::Clips list = animation.GetClips();
        list.push_back(clip);
        animation.SetClips(list);
        return *clip;
    }
    void Step(double seconds)
    {
        // The clock moves before the update and the update gets the same time, so both agree
        // within a step.
        clock.time += seconds;
        animation.UpdateAnimation(clock.time);
    }
    float X() const { return bone.GetTransformPtr()->GetLocalPosition().x; }
};
} // namespace

TEST(LegacyAnimationState, WrapModesPlaceTimesInTheRange)
{
    LegacyScene scene;
    scene.Add(MakeClip("one", 1.0f, 1.0f));
    AnimationState& state = *scene.animation.GetState("one");
    struct Case
    {
        int mode;
        float time, wrapped;
    };
    // The clip lasts one second. Looping puts the end back on the start and -0.25 at 0.75;
    // ping-pong repeats every two seconds, so 1.25 runs backwards to 2 - 1.25 = 0.75 and 2.25 is
    // at 0.25 again. Once and clamp hold the ends, and the default mode leaves 1.5 as it is.
    const Case cases[] = {
        {AnimationState::kWrapLoop, 1.0f, 0.0f},   {AnimationState::kWrapLoop, 2.25f, 0.25f},
        {AnimationState::kWrapLoop, -0.25f, 0.75f}, {AnimationState::kWrapOnce, 1.0f, 1.0f},
        {AnimationState::kWrapOnce, -1.0f, 0.0f},   {AnimationState::kWrapClampForever, 5.0f, 1.0f},
        {AnimationState::kWrapPingPong, 1.25f, 0.75f}, {AnimationState::kWrapPingPong, 2.25f, 0.25f},
        {AnimationState::kWrapDefault, 1.5f, 1.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.time);
        state.SetWrapMode(c.mode);
        state.SetTime(c.time);
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), c.wrapped);
    }
}

TEST(LegacyAnimationState, AZeroLengthRangeWrapsToItsStart)
{
    LegacyScene scene;
    AnimationClip* clip = ProduceObject<AnimationClip>();
    clip->SetName("still");
    Vector3Curve position;
    position.path = "Bone";
    // A single key at 0.5 makes the range start and end at the same time, leaving no length to
    // take a remainder by. The event below sits at that time too, so it does not widen the range.
    position.curve.AddKey(TypedKeyframe<Vector3f>(0.5f, Vector3f(1, 0, 0)));
    clip->GetPositionCurves().push_back(position);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Nothing";
    clip->AddEvent(event);
    clip->ClipWasModified();
    scene.Add(clip);
    AnimationState& state = *scene.animation.GetState("still");
    // The precondition of the test: with a longer range the checks below would prove nothing about
    // the zero length.
    ASSERT_EQ(state.GetRangeStart(), state.GetLength());
    for (int mode : {AnimationState::kWrapLoop, AnimationState::kWrapPingPong})
    {
        state.SetWrapMode(mode);
        state.SetTime(3.0f);
        EXPECT_EQ(state.GetWrappedTime(), 0.5f);
        EXPECT_TRUE(std::isfinite(state.GetNormalizedTime()));
        // Playing and stepping takes the update through the empty range as well, not just the
        // getters.
        scene.animation.Play("still", Animation::kStopAll);
        scene.Step(0.1);
        EXPECT_EQ(state.GetWrappedTime(), 0.5f);
    }
}

TEST(LegacyAnimationState, StepsFollowTheSpeedAndFadesFollowTheClock)
{
    LegacyScene scene;
    scene.Add(MakeClip("walk", 1.0f, 1.0f, AnimationState::kWrapLoop));
    Animation& animation = scene.animation;
    AnimationState& state = *animation.GetState("walk");
    // Fades from 0 to 1 in half a second, so each step of 0.25 adds 0.5 to the weight.
    animation.Blend("walk", 1.0f, 0.5f);
    state.SetSpeed(0.0f);
    scene.Step(0.25);
    // No time at speed 0, but the fade moves.
    EXPECT_EQ(state.GetTime(), 0.0);
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.5f);
    state.SetSpeed(2.0f);
    scene.Step(0.25);
    // A quarter of a second at speed 2.
    EXPECT_DOUBLE_EQ(state.GetTime(), 0.5);
    // Exactly at the target: the fade ends when it passes it, next step.
    EXPECT_FLOAT_EQ(state.GetWeight(), 1.0f);

    // Disabled for a long time, then enabled: no jump.
    state.SetEnabled(false);
    // Only the clock moves here, with no update, as if the state had been off for 100 seconds.
    scene.clock.time += 100.0;
    state.SetEnabled(true);
    scene.Step(0.25);
    // Just the last step counts: 0.5 + 0.25 * 2 = 1. GetTime is not wrapped, while the wrapped
    // time is back at the start of the loop.
    EXPECT_DOUBLE_EQ(state.GetTime(), 1.0);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.0f);

    // A fade of length 0 ends in the next step whatever its length.
    state.FadeTo(0.25f, 0.0f, false);
    scene.Step(0.0001);
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.25f);
    EXPECT_FALSE(state.IsFading());

    // Fading again to the same target keeps the faster fade.
    state.FadeTo(1.0f, 0.1f, false);
    state.FadeTo(1.0f, 10.0f, false);
    scene.Step(0.05);
    // From 0.25 the first fade climbs 0.75 in 0.1 seconds, so half of that time adds 0.375. Had
    // the slower fade taken over, the weight would be only about 0.254.
    EXPECT_NEAR(state.GetWeight(), 0.625f, 1e-5f);
}

TEST(LegacyAnimationState, AOnceStateStopsAndIsSampledAtItsEnd)
{
    LegacyScene scene;
    scene.Add(MakeClip("wave", 1.0f, 2.0f, AnimationState::kWrapOnce));
    Animation& animation = scene.animation;
    AnimationState& state = *animation.GetState("wave");
    animation.Play("wave", Animation::kStopSameLayer);
    scene.Step(0.6);
    // The keys are linear, so 0.6 of the way to 2 is 1.2.
    EXPECT_NEAR(scene.X(), 1.2f, 1e-5f);
    scene.Step(0.6);
    // Stopped past the end: disabled, weight 0, but the pose is the last frame.
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(state.GetWeight(), 0.0f);
    // The time is already back at 0, where the clip has x = 0, so the pose checked next must have
    // been taken at the end before the reset.
    EXPECT_EQ(state.GetTime(), 0.0);
    EXPECT_NEAR(scene.X(), 2.0f, 1e-5f);
    EXPECT_FALSE(animation.IsPlaying());
}

TEST(LegacyAnimation, PlayStopsItsLayerAndPlayAllStopsEveryLayer)
{
    LegacyScene scene;
    scene.Add(MakeClip("a", 1.0f, 1.0f, AnimationState::kWrapLoop));
    scene.Add(MakeClip("b", 1.0f, 1.0f, AnimationState::kWrapLoop));
    scene.Add(MakeClip("c", 1.0f, 1.0f, AnimationState::kWrapLoop));
    Animation& animation = scene.animation;
    // The other two stay on layer 0, so playing b stops a but must leave c alone.
    animation.GetState("c")->SetLayer(1);
    animation.Play("a", Animation::kStopSameLayer);
    animation.Play("c", Animation::kStopSameLayer);
    animation.Play("b", Animation::kStopSameLayer);
    EXPECT_FALSE(animation.GetState("a")->IsEnabled());
    EXPECT_EQ(animation.GetState("a")->GetWeight(), 0.0f);
    EXPECT_TRUE(animation.GetState("b")->IsEnabled());
    EXPECT_TRUE(animation.GetState("c")->IsEnabled());
    // The looping states never complete, so this entry is still waiting when the next Play has to
    // clear it.
    animation.PlayQueued("a", Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_EQ(animation.GetQueueLength(), 1u);
    animation.Play("a", Animation::kStopAll);
    EXPECT_FALSE(animation.GetState("b")->IsEnabled());
    EXPECT_FALSE(animation.GetState("c")->IsEnabled());
    EXPECT_EQ(animation.GetQueueLength(), 0u);

    // A missing state: reported, and still true.
    testsupport::LogCapture log;
    EXPECT_TRUE(animation.Play("missing", Animation::kStopSameLayer));
    EXPECT_TRUE(log.Contains("could not be played because it couldn't be found"));
    // Unlike Play, which returns true for a missing state, the queue has no clone to return and
    // gives null.
    EXPECT_EQ(animation.PlayQueued("missing", 0, 0), nullptr);
}

TEST(LegacyAnimation, QueuedStatesStartWhenTheOthersLeaveTheirFadeLength)
{
    LegacyScene scene;
    scene.Add(MakeClip("once", 2.0f, 1.0f, AnimationState::kWrapOnce));
    scene.Add(MakeClip("loop", 1.0f, 1.0f, AnimationState::kWrapLoop));
    scene.Add(MakeClip("next", 1.0f, 1.0f, AnimationState::kWrapOnce));
    Animation& animation = scene.animation;

    animation.Play("loop", Animation::kStopSameLayer);
    AnimationState* waiting = animation.PlayQueued("next", Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->GetName(), "next - Queued Clone");
    // Five seconds in all, which is five full turns of the loop.
    for (int i = 0; i < 50; ++i)
        scene.Step(0.1);
    // A loop never ends: the clone waits.
    EXPECT_FALSE(waiting->IsEnabled());

    // Stopping everything also empties the queue, so the first clone is out of the way and the
    // timing below depends on "once" alone.
    animation.Play("once", Animation::kStopAll);
    AnimationState* clone = animation.CrossFadeQueued("next", 0.5f, Animation::kCompleteOthers, 0);
    // "once" lasts 2 seconds and the fade 0.5, so the clone is due at 1.5: not yet at 1.4, but at
    // 1.51.
    scene.Step(1.4);
    EXPECT_FALSE(clone->IsEnabled());
    scene.Step(0.11);
    EXPECT_TRUE(clone->IsEnabled());
    // The clone has a longer name of its own, yet asking for the state it was made from finds it.
    EXPECT_TRUE(animation.IsPlaying("next"));

    // Finished clones go in the update after their stop.
    for (int i = 0; i < 30; ++i)
        scene.Step(0.1);
    // The clone may be gone by now, so its pointer is only compared and never followed.
    for (AnimationState* state : animation.GetStates())
        EXPECT_FALSE(state->IsQueuedClone() && state == clone);
}

TEST(LegacyAnimation, RemovingAClipByNameKeepsItsClonesByReferenceNot)
{
    LegacyScene scene;
    AnimationClip& walk = scene.Add(MakeClip("walk", 1.0f, 1.0f));
    Animation& animation = scene.animation;
    animation.PlayQueued("walk", Animation::kCompleteOthers, 0);
    // The clone's name differs from "walk", so removing by name takes the original state alone.
    animation.RemoveClip("walk");
    ASSERT_EQ(animation.GetStates().size(), 1u);
    EXPECT_EQ(animation.GetStates()[0]->GetParentName(), "walk");

    animation.AddClip(walk, "walk", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false);
    ASSERT_EQ(animation.GetStates().size(), 2u);
    // Both the new state and the old clone play this clip, so removing by reference takes the two
    // together.
    animation.RemoveClip(walk);
    EXPECT_EQ(animation.GetStates().size(), 0u);
    EXPECT_EQ(animation.GetClipCount(), 0);
}

TEST(LegacyAnimation, LayersTakeTheirWeightsFirstAndPassTheRestDown)
{
    struct Case
    {
        const char* name;
        float weightA, weightB;
        int layerB;
        // The quarter case gives 0.75 * 1 + 0.25 * 3 = 1.5. In the last case the upper layer takes
        // 0.5 and the lower half of the rest, 0.25; divided by their sum of 0.75 they weigh two
        // thirds and one third, so x is about 2.333.
        float expected;
    };
    // Clip a moves Bone to 1, clip b to 3; x at time 1 is the blend.
    const Case cases[] = {
        {"half and half", 0.5f, 0.5f, 0, 2.0f},
        {"weights normalised", 0.2f, 0.2f, 0, 2.0f},
        {"upper layer quarter", 1.0f, 0.25f, 1, 0.75f * 1.0f + 0.25f * 3.0f},
        {"upper layer whole", 1.0f, 1.0f, 1, 3.0f},
        // The upper half leaves half to the lower, which takes a quarter:
        // normalised, a third and two thirds.
        {"upper layer light, lower light", 0.5f, 0.5f, 1, 1.0f / 3.0f + 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new scene, so no weight, layer or pose carries over.
        LegacyScene scene;
        scene.Add(MakeClip("a", 1.0f, 1.0f, AnimationState::kWrapClampForever));
        scene.Add(MakeClip("b", 1.0f, 3.0f, AnimationState::kWrapClampForever));
        Animation& animation = scene.animation;
        animation.GetState("b")->SetLayer(c.layerB);
        for (const char* name : {"a", "b"})
        {
            AnimationState& state = *animation.GetState(name);
            state.SetEnabled(true);
            // The clips clamp, so time 1 shows the last key; a looping clip would be back at its
            // first.
            state.SetTime(1.0f);
        }
        animation.GetState("a")->SetWeight(c.weightA);
        animation.GetState("b")->SetWeight(c.weightB);
        animation.Sample();
        EXPECT_NEAR(scene.X(), c.expected, 1e-5f);
    }
}

TEST(LegacyAnimation, ThirtyThreeStatesTakeTheGeneralPathWithTheSameResult)
{
    float results[2] = {};
    bool general[2] = {};
    for (int run = 0; run < 2; ++run)
    {
        LegacyScene scene;
        // 32 states are the most that still take the optimised path, so these two counts lie on
        // either side of the limit.
        const int count = run == 0 ? 32 : 33;
        for (int i = 0; i < count; ++i)
            scene.Add(MakeClip(("s" + std::to_string(i)).c_str(), 1.0f, static_cast<float>(i % 4 + 1),
                               AnimationState::kWrapClampForever));
        Animation& animation = scene.animation;
        for (AnimationState* state : animation.GetStates())
        {
            state->SetEnabled(true);
            state->SetTime(0.5f);
            state->SetWeight(1.0f);
        }
        // The 33rd weighs nothing to the blend but still counts as playing.
        if (count == 33)
            animation.GetState("s32")->SetWeight(0.0002f);
        animation.Sample();
        // The scene ends with this pass of the loop, so the results are copied out of it here.
        results[run] = scene.X();
        general[run] = animation.UsedGeneralPathLastSample();
    }
    EXPECT_FALSE(general[0]);
    EXPECT_TRUE(general[1]);
    // The first 32 clips reach 1 to 4 equally often, so half way x is 1.25. The light state shifts
    // that by about 0.000005; with full weight it would pull the mean down by about 0.023 and fail
    // the check.
    EXPECT_NEAR(results[0], results[1], 1e-4f);
}

TEST(LegacyAnimation, RotationsOfOppositeSignsDoNotCancel)
{
    LegacyScene scene;
    for (const auto& [name, sign] : {std::pair<const char*, float>{"plus", 1.0f}, {"minus", -1.0f}})
    {
        AnimationClip* clip = ProduceObject<AnimationClip>();
        clip->SetName(name);
        QuaternionCurve rotation;
        rotation.path = "Bone";
        // Negating z and w together gives the same quarter turn about z with the opposite sign.
        // Added half and half without aligning the signs, the two would sum to zero.
        const float s = std::sqrt(0.5f) * sign;
        rotation.curve.AddKey(TypedKeyframe<Quaternionf>(0.0f, Quaternionf(0, 0, s, s)));
        rotation.curve.AddKey(TypedKeyframe<Quaternionf>(1.0f, Quaternionf(0, 0, s, s)));
        clip->GetRotationCurves().push_back(rotation);
        clip->ClipWasModified();
        scene.Add(clip);
    }
    for (AnimationState* state : scene.animation.GetStates())
    {
        state->SetEnabled(true);
        state->SetWeight(0.5f);
    }
    scene.animation.Sample();
    const Quaternionf q = scene.bone.GetTransformPtr()->GetLocalRotation();
    // Either sign stands for the same rotation, so only the size of the components is compared.
    EXPECT_NEAR(std::fabs(q.z), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(std::fabs(q.w), std::sqrt(0.5f), 1e-5f);
}

TEST(LegacyAnimation, AdditiveStatesAddTheirDeltaWithWeightsClampedToOne)
{
    struct Case
    {
        float weight, expected;
    };
    // At 0.5 the base stands at 1 and the additive clip has moved 1.5 from its first frame. Weight
    // 1 gives 2.5, weight 2 is clamped to the same, and 0.5 adds 0.75.
    for (const Case& c : {Case{1.0f, 2.5f}, Case{2.0f, 2.5f}, Case{0.5f, 1.75f}, Case{-1.0f, 1.0f}})
    {
        SCOPED_TRACE(c.weight);
        LegacyScene scene;
        scene.Add(MakeClip("base", 1.0f, 2.0f, AnimationState::kWrapClampForever));
        scene.Add(MakeClip("add", 1.0f, 3.0f, AnimationState::kWrapClampForever));
        Animation& animation = scene.animation;
        AnimationState& base = *animation.GetState("base");
        AnimationState& add = *animation.GetState("add");
        add.SetBlendMode(AnimationState::kAdditive);
        add.SetLayer(1);
        base.SetEnabled(true);
        base.SetWeight(1.0f);
        base.SetTime(0.5f);
        add.SetEnabled(true);
        add.SetWeight(c.weight);
        add.SetTime(0.5f);
        if (c.weight < 0.0f)
        {
            // Not playing (weight below the threshold): only the base moves.
            animation.Sample();
            EXPECT_NEAR(scene.X(), c.expected, 1e-5f);
            continue;
        }
        animation.Sample();
        EXPECT_NEAR(scene.X(), c.expected, 1e-5f);
    }
}

TEST(LegacyAnimation, ASingleKeyCurveWritesNothingAndADestroyedTargetRebinds)
{
    LegacyScene scene;
    scene.Add(MakeClip("move", 1.0f, 2.0f, AnimationState::kWrapClampForever));
    AnimationClip* still = ProduceObject<AnimationClip>();
    still->SetName("still");
    Vector3Curve position;
    position.path = "Bone";
    // Were this key blended in with equal weight, x would come out at 5 instead of the 1 expected
    // below.
    position.curve.AddKey(TypedKeyframe<Vector3f>(0.0f, Vector3f(9, 9, 9)));
    still->GetPositionCurves().push_back(position);
    still->ClipWasModified();
    scene.Add(still);
    Animation& animation = scene.animation;
    for (AnimationState* state : animation.GetStates())
    {
        state->SetEnabled(true);
        state->SetWeight(1.0f);
        state->SetTime(0.5f);
    }
    animation.Sample();
    EXPECT_NEAR(scene.X(), 1.0f, 1e-5f);
    // Both clips address the position of the same child, and one binding is expected for it.
    ASSERT_EQ(animation.GetBoundCurves().size(), 1u);

    // The bound child goes and another of its name comes: bound again.
    DestroyHierarchy(scene.bone);
    // scene.bone now refers to a destroyed object, so X() may not be called any more and the new
    // child is read directly.
    GameObject& again = MakeObject("Bone", {}, scene.root.GetTransformPtr());
    // Another time than before, so the expected 2 cannot be left over from the earlier sample.
    animation.GetState("move")->SetTime(1.0f);
    animation.Sample();
    EXPECT_NEAR(again.GetTransformPtr()->GetLocalPosition().x, 2.0f, 1e-5f);
}

TEST(LegacyAnimation, TheStoredFormReadsCullingByBoundsAsByRenderers)
{
    LegacyScene scene;
    AnimationClip& clip = scene.Add(MakeClip("walk", 1.0f, 1.0f));
    Animation& animation = scene.animation;
    animation.SetClip(&clip);
    // A value of 2 is folded into 1 by the setter already, so the file written below holds 1. The
    // value from a file is checked separately with the patched bytes.
    animation.SetCullingType(2);
    EXPECT_EQ(animation.GetCullingType(), 1);
    EXPECT_TRUE(animation.GetAnimateOnlyIfVisible());
    animation.SetWrapMode(2);

    Animation* copy = ProduceObject<Animation>();
    serializetest::Bytes bytes =
        serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { animation.VirtualTransferWrite(transfer); });
    // Behaviour (enabled byte, padded), default clip, clip list of one,
    // wrap mode, two bools, padding, culling type.
    const size_t behaviourSize = bytes.size() - (12 + 4 + 12 + 4 + 2 + 2 + 4);
    // Comparing the bytes read with the size written shows that the reader and the writer agree on
    // the whole layout.
    EXPECT_EQ(serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { copy->VirtualTransferRead(transfer); }),
              bytes.size());
    EXPECT_EQ(copy->GetWrapMode(), 2);
    EXPECT_EQ(copy->GetCullingType(), 1);
    // A culling type of 3 in a file reads as 1.
    int three = 3;
    // The culling type is the last field, so it can be patched from the end without knowing the
    // size of what stands before it.
    std::memcpy(bytes.data() + bytes.size() - 4, &three, 4);
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { copy->VirtualTransferRead(transfer); });
    EXPECT_EQ(copy->GetCullingType(), 1);
    (void)behaviourSize;
    DestroyObjectAndFree(copy);
}

TEST(LegacyAnimation, NetworkRecordsAreClampedAndNonFiniteOnesDropped)
{
    LegacyScene scene;
    scene.Add(MakeClip("a", 1.0f, 1.0f, AnimationState::kWrapLoop));
    scene.Add(MakeClip("b", 1.0f, 1.0f, AnimationState::kWrapLoop));
    Animation& animation = scene.animation;
    ASSERT_EQ(GetAnimationStateCount(animation), 2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // There are more records than states: the last two have no state to go to and must be ignored.
    // The NaN time in the second leaves its state disabled with weight 0.
    const AnimationStateRecord records[4] = {
        {true, 0.5f, 0.25f}, {true, nan, 0.5f}, {true, 1.0f, 1.0f}, {true, 1.0f, 1.0f}};
    // Moves the clock far ahead before the states are enabled, so a wrongly counted gap would show
    // up as a jump of 50 seconds.
    scene.clock.time = 50.0;
    SetAnimationStates(animation, records, 4);
    AnimationStateRecord read[2];
    GetAnimationStates(animation, read, 2);
    EXPECT_TRUE(read[0].enabled);
    EXPECT_EQ(read[0].weight, 0.5f);
    EXPECT_EQ(read[0].time, 0.25f);
    EXPECT_FALSE(read[1].enabled);
    EXPECT_EQ(read[1].weight, 0.0f);
    // Enabled through a record: no jump by the time it was off.
    scene.Step(0.1);
    // The recorded 0.25 plus the single step of 0.1.
    EXPECT_NEAR(animation.GetState("a")->GetTime(), 0.35, 1e-6);
    // A negative count must be taken as nothing to do; the test only has to come through the call.
    SetAnimationStates(animation, records, -3);
}

TEST(LegacyAnimation, TheManagerSkipsComponentsThatLeaveDuringThePass)
{
    LegacyScene scene;
    Animation& animation = scene.animation;
    AnimationManager* manager = GetAnimationManager();
    ASSERT_NE(manager, nullptr);
    // No clips: never linked.
    animation.JoinUpdateManager();
    EXPECT_FALSE(animation.IsInManagerList());
    scene.Add(MakeClip("walk", 1.0f, 1.0f, AnimationState::kWrapLoop));
    animation.BuildAnimationStates();
    EXPECT_TRUE(animation.IsInManagerList());
    // The count covers the whole list, so this relies on no other component being linked in it at
    // this point.
    EXPECT_EQ(manager->GetCount(AnimationManager::kFrameList), 1);
    animation.SetAnimatePhysics(true);
    // Animating with physics moves the component over to the list of the fixed step.
    EXPECT_EQ(manager->GetCount(AnimationManager::kFixedStepList), 1);
    animation.Play("walk", 0);
    // The scene's clock still stands at 0; the half second comes from the time handed to the pass.
    manager->Update(AnimationManager::kFixedStepList, 0.5);
    EXPECT_DOUBLE_EQ(animation.GetState("walk")->GetTime(), 0.5);

    // Culling by renderers with none visible: unlinked.
    animation.SetCullingType(Animation::kCullingBasedOnRenderers);
    EXPECT_FALSE(animation.IsInManagerList());
}

TEST(LegacyAnimation, SamplingAClipOnAGameObjectWritesItsCurvesAtTheWrappedTime)
{
    // No Animation component and no clock are involved: the curve finds "Bone" by its path below
    // the root.
    GameObject& root = MakeObject("Root", {});
    GameObject& bone = MakeObject("Bone", {}, root.GetTransformPtr());
    AnimationClip* clip = MakeClip("move", 1.0f, 2.0f, AnimationState::kWrapLoop);
    SampleAnimationOnGameObject(root, *clip, 0.25f, clip->GetWrapMode());
    EXPECT_NEAR(bone.GetTransformPtr()->GetLocalPosition().x, 0.5f, 1e-5f);
    // Looping: 1.75 s reads as 0.75 s.
    SampleAnimationOnGameObject(root, *clip, 1.75f, clip->GetWrapMode());
    EXPECT_NEAR(bone.GetTransformPtr()->GetLocalPosition().x, 1.5f, 1e-5f);
    // Clamped: past the end reads the last key.
    SampleAnimationOnGameObject(root, *clip, 3.0f, AnimationState::kWrapClampForever);
    EXPECT_NEAR(bone.GetTransformPtr()->GetLocalPosition().x, 2.0f, 1e-5f);
    DestroyHierarchy(root);
    // No scene owns this clip, so the test frees it itself.
    DestroyObjectAndFree(clip);
}
