// An animator evaluated over a small hierarchy: a generic clip's transform
// curves reach the bound transforms (checked against the builder's own
// Hermite evaluation of the keys), the root's curves reach the root when
// there is no root-motion source, culling by renderers keeps an unseen
// hierarchy still, a modification drops the records until the next pass
// rebinds them, and the statistics text. The parameters' result codes
// and their warnings, layers, state and transition queries, go-to-state
// requests and the goal checks. An animator without its hierarchy gives
// skin matrices from its evaluated skeleton and writes only the transforms
// it exposes; its hierarchy optimised and deoptimised.

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/animator/AnimatorManager.h"
#include "Runtime/animation/animator/AvatarRootSearch.h"
#include "Runtime/animation/animator/OptimizeHierarchy.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/AvatarBuilder.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/skinned/AnimatorSkinning.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/clips/SampleAnimation.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/controller/AnimatorOverrideController.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/animation/tests/AnimatorTestRig.h"
#include "Runtime/animation/tests/HumanoidRig.h"
#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <limits>
#include <map>
#include <vector>

namespace
{
using animationtest::DestroyHierarchy;
using animationtest::MakeObject;
using sarvelsources::CurveKind;
using sarvelsources::CurveSource;
using sarvelsources::HermiteKey;

using namespace animatortest;

struct AnimatorRig
{
    GameObject& root = MakeObject("Root", {ClassID(Animator)});
    GameObject& arm = MakeObject("Arm", {}, root.GetTransformPtr());
    Animator& animator = *static_cast<Animator*>(root.FindComponentDerivedFrom(ClassID(Animator)));
    AnimationClip* clip = ProduceObject<AnimationClip>();
    AnimatorController* controller = ProduceObject<AnimatorController>();
    ClipSource source;

    explicit AnimatorRig(ClipSource clipSource, const char* controllerSource = kOneStateController,
                         const nlohmann::json& motionSlots = nullptr)
        : source(std::move(clipSource))
    {
        clip->SetName("Move");
        FillClip(*clip, source, false, motionSlots);
        FillController(*controller, controllerSource, *clip);
        animator.SetController(controller);
    }
    ~AnimatorRig()
    {
        DestroyHierarchy(root);
        DestroyObjectAndFree(controller);
        DestroyObjectAndFree(clip);
    }

    float Expected(size_t curve, float time) const
    {
        return sarvelsources::EvaluateHermite(source.curves[curve].keys, time);
    }
};

} // namespace

TEST(AnimatorEvaluation, AGenericClipMovesTheBoundTransformToTheKeysValues)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Bend(1.0f, -0.5f, 0.25f), Line(CurveKind::kDense, 3.0f, -1.0f)}});
    Animator& animator = rig.animator;
    ASSERT_TRUE(animator.IsInitialized());
    EXPECT_TRUE(animator.IsInManagerList());
    const float dt = 1.0f / 60.0f;
    for (int frame = 1; frame <= 50; ++frame)
    {
        animator.Update(dt);
        const float time = frame * dt;
        const Vector3f& p = rig.arm.GetTransformPtr()->GetLocalPosition();
        ASSERT_NEAR(p.x, rig.Expected(0, time), 1e-4f) << frame;
        ASSERT_NEAR(p.y, rig.Expected(1, time), 1e-4f) << frame;
        ASSERT_NEAR(p.z, rig.Expected(2, time), 1e-4f) << frame;
    }
    // The root had no curves and stays where it was.
    EXPECT_EQ(rig.root.GetTransformPtr()->GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(animator.GetDeltaPosition(), Vector3f(0, 0, 0));
}

// An override controller put between the animator and its controller plays
// its clip in the state's place; swapping the override's clip shows the new
// clip's value at the very next frame, as the builder's own evaluation of
// the new clip's keys has it. A swap drops the animator's records, so the
// rebound state starts again: one frame into the new clip.
TEST(AnimatorEvaluation, SwappingAnOverridesClipChangesTheBoneAtTheNextFrame)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                      Line(CurveKind::kStreamed, 0.0f, 0.0f)}});
    const ClipSource firstSource{{TransformCurveBinding("Arm", 1)},
                                 {Bend(1.0f, -0.5f, 0.25f), Line(CurveKind::kStreamed, 4.0f, 4.0f),
                                  Line(CurveKind::kDense, 0.0f, 1.0f)}};
    const ClipSource secondSource{{TransformCurveBinding("Arm", 1)},
                                  {Line(CurveKind::kStreamed, -1.0f, -3.0f), Bend(0.5f, 2.0f, -1.0f),
                                   Line(CurveKind::kStreamed, 7.0f, 7.0f)}};
    AnimationClip* first = ProduceObject<AnimationClip>();
    AnimationClip* second = ProduceObject<AnimationClip>();
    first->SetName("First");
    second->SetName("Second");
    FillClip(*first, firstSource);
    FillClip(*second, secondSource);
    AnimatorOverrideController* override = ProduceObject<AnimatorOverrideController>();
    override->SetAnimatorController(rig.controller);
    override->SetClip("Move", first);
    rig.animator.SetController(override);

    const float dt = 1.0f / 60.0f;
    const auto expect = [&](const ClipSource& source, int frame) {
        const float time = frame * dt;
        const Vector3f& p = rig.arm.GetTransformPtr()->GetLocalPosition();
        EXPECT_NEAR(p.x, sarvelsources::EvaluateHermite(source.curves[0].keys, time), 1e-4f) << frame;
        EXPECT_NEAR(p.y, sarvelsources::EvaluateHermite(source.curves[1].keys, time), 1e-4f) << frame;
        EXPECT_NEAR(p.z, sarvelsources::EvaluateHermite(source.curves[2].keys, time), 1e-4f) << frame;
    };
    for (int frame = 1; frame <= 12; ++frame)
        rig.animator.Update(dt);
    expect(firstSource, 12);

    override->SetClip("Move", second);
    EXPECT_FALSE(rig.animator.IsBound());
    rig.animator.Update(dt);
    expect(secondSource, 1);
    rig.animator.Update(dt);
    expect(secondSource, 2);

    // Taking the override out plays the controller's own clip again.
    override->SetClip("Move", nullptr);
    rig.animator.Update(dt);
    expect(rig.source, 1);

    rig.animator.SetController(nullptr);
    DestroyObjectAndFree(override);
    DestroyObjectAndFree(first);
    DestroyObjectAndFree(second);
}

namespace
{
/// Positions of every animator's arm, frame by frame, for 24 animators
/// at different speeds and parameters through the manager's passes,
/// with the given worker count (-1: no scheduler, jobs run in place).
std::vector<Vector3f> RunCrowd(int workers)
{
    if (workers >= 0)
    {
        SetJobSchedulerWorkerCount(workers);
        CreateJobScheduler();
    }
    std::vector<std::unique_ptr<AnimatorRig>> rigs;
    std::vector<Animator*> animators;
    for (int i = 0; i < 24; ++i)
    {
        rigs.push_back(std::make_unique<AnimatorRig>(
            ClipSource{{TransformCurveBinding("Arm", 1)},
                       {Bend(0.1f * i, -0.5f, 0.25f), Line(CurveKind::kStreamed, 0.0f, 1.0f + i),
                        Line(CurveKind::kDense, 3.0f, -1.0f)}},
            kTwoStateController));
        rigs.back()->animator.SetSpeed(0.5f + 0.125f * static_cast<float>(i % 7));
        animators.push_back(&rigs.back()->animator);
    }
    std::vector<Vector3f> positions;
    for (int frame = 0; frame < 90; ++frame)
    {
        for (size_t i = 0; i < rigs.size(); ++i)
            animators[i]->SetFloat(ComputeCRC32("Speed"), frame > static_cast<int>(i) * 2 ? 1.0f : 0.0f);
        AnimatorManager::UpdateAnimators(animators.data(), animators.size(), 1.0f / 60.0f, true, true, 1.0f / 60.0f);
        for (const auto& rig : rigs)
            positions.push_back(rig->arm.GetTransformPtr()->GetLocalPosition());
    }
    rigs.clear();
    if (workers >= 0)
        DestroyJobScheduler();
    return positions;
}
} // namespace

// The per-animator work runs as jobs; the poses do not depend on how many
// workers take them, nor on whether there is a scheduler at all.
TEST(AnimatorEvaluation, OneWorkerAndSixGiveTheSamePoses)
{
    ASSERT_FALSE(HasJobScheduler());
    const std::vector<Vector3f> inPlace = RunCrowd(-1);
    const std::vector<Vector3f> one = RunCrowd(1);
    const std::vector<Vector3f> six = RunCrowd(6);
    ASSERT_EQ(one.size(), six.size());
    ASSERT_EQ(inPlace.size(), six.size());
    EXPECT_EQ(std::memcmp(one.data(), six.data(), one.size() * sizeof(Vector3f)), 0);
    EXPECT_EQ(std::memcmp(inPlace.data(), six.data(), one.size() * sizeof(Vector3f)), 0);
    // The animators moved apart, so the runs compare real work.
    EXPECT_NE(six[six.size() - 1].y, six[six.size() - 2].y);
    SetJobSchedulerWorkerCount(-1);
}

TEST(AnimatorEvaluation, TheRootsCurvesReachTheRootWithoutARootMotionSource)
{
    AnimatorRig rig({{TransformCurveBinding("", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 1.0f), Line(CurveKind::kStreamed, 2.0f, 2.0f),
                      Line(CurveKind::kStreamed, 0.0f, -3.0f)}});
    for (int frame = 0; frame < 30; ++frame)
        rig.animator.Update(1.0f / 60.0f);
    const Vector3f& p = rig.root.GetTransformPtr()->GetLocalPosition();
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, -1.5f, 1e-4f);
}

TEST(AnimatorEvaluation, CullingByRenderersWithoutAnyKeepsTheHierarchyStillButTimeGoesOn)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                      Line(CurveKind::kStreamed, 0.0f, 0.0f)}});
    rig.animator.SetCullingMode(Animator::kCullBasedOnRenderers);
    EXPECT_FALSE(rig.animator.IsVisible());
    for (int frame = 0; frame < 10; ++frame)
        rig.animator.Update(1.0f / 60.0f);
    EXPECT_EQ(rig.arm.GetTransformPtr()->GetLocalPosition().x, 0.0f);

    // Seen again: the next pass writes the pose of the time reached.
    rig.animator.SetCullingMode(Animator::kCullAlwaysAnimate);
    EXPECT_TRUE(rig.animator.IsVisible());
    rig.animator.Update(1.0f / 60.0f);
    EXPECT_NEAR(rig.arm.GetTransformPtr()->GetLocalPosition().x, rig.Expected(0, 11.0f / 60.0f), 1e-4f);
}

// Culled by its renderers: while the arm's renderer is unseen the arm
// stays put though the state's time goes on; seen again, the next pass
// writes the pose of the time reached; unseen once more, it stops again.
TEST(AnimatorEvaluation, CullingByRenderersFollowsTheRenderersVisibility)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                      Line(CurveKind::kStreamed, 0.0f, 0.0f)}});
    GameObject& hand = MakeObject("Hand", {ClassID(MeshRenderer)}, rig.arm.GetTransformPtr());
    Renderer& renderer = *static_cast<Renderer*>(hand.FindComponentDerivedFrom(ClassID(Renderer)));
    rig.animator.SetCullingMode(Animator::kCullBasedOnRenderers);
    renderer.BecameInvisible();
    EXPECT_FALSE(rig.animator.IsVisible());
    const float dt = 1.0f / 60.0f;
    for (int frame = 1; frame <= 10; ++frame)
        rig.animator.Update(dt);
    EXPECT_EQ(rig.arm.GetTransformPtr()->GetLocalPosition().x, 0.0f);

    renderer.BecameVisible();
    EXPECT_TRUE(rig.animator.IsVisible());
    rig.animator.Update(dt);
    EXPECT_NEAR(rig.arm.GetTransformPtr()->GetLocalPosition().x, rig.Expected(0, 11 * dt), 1e-4f);

    renderer.BecameInvisible();
    EXPECT_FALSE(rig.animator.IsVisible());
    for (int frame = 12; frame <= 20; ++frame)
        rig.animator.Update(dt);
    EXPECT_NEAR(rig.arm.GetTransformPtr()->GetLocalPosition().x, rig.Expected(0, 11 * dt), 1e-4f);
}

TEST(AnimatorEvaluation, AModifiedClipDropsTheRecordsAndTheNextPassRebinds)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                      Line(CurveKind::kStreamed, 0.0f, 0.0f)}});
    ASSERT_TRUE(rig.animator.IsBound());
    MessageData none;
    rig.animator.GetGameObjectPtr()->SendEngineMessage(kOnDidModifyAnimatorController, none);
    EXPECT_FALSE(rig.animator.IsBound());
    EXPECT_TRUE(rig.animator.IsInManagerList());
    rig.animator.Update(0.25f);
    EXPECT_TRUE(rig.animator.IsBound());
    EXPECT_NEAR(rig.arm.GetTransformPtr()->GetLocalPosition().x, rig.Expected(0, 0.25f), 1e-4f);
}

TEST(AnimatorEvaluation, StatsCountTheControllersClipsAndCurves)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kDense, 0.0f, 0.0f),
                      Line(CurveKind::kStreamed, 0.0f, 0.0f)}});
    const std::string stats = rig.animator.GetStats();
    EXPECT_EQ(stats.rfind("Clip Count: 1\n", 0), 0u) << stats;
    EXPECT_NE(stats.find("Curves Count: "), std::string::npos) << stats;

    rig.animator.SetController(nullptr);
    EXPECT_EQ(rig.animator.GetStats(), "Not initialized");
    EXPECT_FALSE(rig.animator.IsInManagerList());

    // A controller whose clip has no curves gives every share as 0.
    AnimatorRig empty{ClipSource{}};
    const std::string none = empty.animator.GetStats();
    EXPECT_NE(none.find("Curves Count: 0 Constant: 0 (0.0%) Dense: 0 (0.0%) Stream: 0 (0.0%)"), std::string::npos)
        << none;
}

namespace
{
ClipSource ArmLine()
{
    return {{TransformCurveBinding("Arm", 1)},
            {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
             Line(CurveKind::kStreamed, 0.0f, 0.0f)}};
}

uint32_t Hash(const char* name)
{
    return ComputeCRC32(name);
}
} // namespace

TEST(AnimatorParameters, ResultCodesByTypeNameAndBindingWithOneWarningPerNameAndCode)
{
    AnimatorRig rig(ArmLine(), kTwoStateController);
    Animator& animator = rig.animator;
    struct Case
    {
        const char* what;
        int code;
    };
    float f = -1.0f;
    int i = -1;
    bool b = false;
    const Case cases[] = {
        {"float by a float", animator.SetFloat(Hash("Speed"), 0.25f)},
        {"float by an int", animator.SetFloat(Hash("Mode"), 1.0f)},
        {"int by an int", animator.SetInteger(Hash("Mode"), 7)},
        {"bool by a trigger", animator.SetBool(Hash("Jump"), true)},
        {"trigger by a bool", animator.SetTrigger(Hash("Grounded"))},
        {"missing", animator.SetFloat(Hash("Nowhere"), 1.0f)},
        {"get float", animator.GetFloat(Hash("Speed"), f)},
        {"get int", animator.GetInteger(Hash("Mode"), i)},
        {"get bool of a trigger", animator.GetBool(Hash("Jump"), b)},
    };
    const int expected[] = {0, 1, 0, 0, 0, 2, 0, 0, 0};
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(cases[k].code, expected[k]) << cases[k].what;
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    EXPECT_EQ(animator.GetFloat(Hash("Mode"), f), Animator::kParameterTypeMismatch);
    EXPECT_EQ(f, 0.0f) << "a failed getter answers its neutral value";

    // Damping from 0.25 toward 1 by a tenth of a second over a tenth.
    EXPECT_EQ(animator.SetFloatDamp(Hash("Speed"), 1.0f, 0.1f, 0.1f), 0);
    animator.GetFloat(Hash("Speed"), f);
    EXPECT_NEAR(f, 0.625f, 1e-6f);

    testsupport::LogCapture log;
    animator.ReportParameterError(Animator::kParameterTypeMismatch, "Mode");
    animator.ReportParameterError(Animator::kParameterTypeMismatch, "Mode");
    animator.ReportParameterError(Animator::kParameterDoesNotExist, "Mode");
    animator.ReportParameterError(Animator::kParameterNotInitialized, "Mode");
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Parameter type 'Mode' does not match.");
    EXPECT_EQ(log.Entries()[1].message, "Parameter 'Mode' does not exist.");
    animator.SetLogWarnings(false);
    animator.ReportParameterError(Animator::kParameterControlledByCurve, "Speed");
    EXPECT_EQ(log.Count(), 2u);

    // Without a controller every call is refused as not initialized.
    animator.SetController(nullptr);
    EXPECT_EQ(animator.SetFloat(Hash("Speed"), 1.0f), Animator::kParameterNotInitialized);
    EXPECT_EQ(animator.GetLayerCount(), 0);
    EXPECT_EQ(animator.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);
}

TEST(AnimatorStates, ATransitionShowsTheNextStateUntilItEndsAndTheTriggerIsConsumed)
{
    AnimatorRig rig(ArmLine(), kTwoStateController);
    Animator& animator = rig.animator;
    const float dt = 1.0f / 60.0f;
    animator.Update(dt);
    Animator::StateInfo info;
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_EQ(static_cast<uint32_t>(info.nameHash), Hash("Idle"));
    EXPECT_EQ(static_cast<uint32_t>(info.pathHash), Hash("Base.Idle"));
    EXPECT_TRUE(info.loop);
    EXPECT_NEAR(info.normalizedTime, dt, 1e-6f);
    EXPECT_FALSE(animator.GetAnimatorStateInfo(0, false, info));
    EXPECT_FALSE(animator.IsInTransition(0));

    animator.SetFloat(Hash("Speed"), 1.0f);
    animator.Update(dt);
    ASSERT_TRUE(animator.IsInTransition(0));
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, false, info));
    EXPECT_EQ(static_cast<uint32_t>(info.nameHash), Hash("Run"));
    Animator::TransitionInfo transition;
    ASSERT_TRUE(animator.GetAnimatorTransitionInfo(0, transition));
    EXPECT_NE(transition.nameHash, 0);
    std::vector<Animator::ClipWeight> clips;
    animator.GetAnimationClipState(0, false, clips);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip, PPtr<AnimationClip>(rig.clip));
    for (int frame = 0; frame < 30; ++frame)
        animator.Update(dt);
    EXPECT_FALSE(animator.IsInTransition(0));
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_EQ(static_cast<uint32_t>(info.nameHash), Hash("Run"));

    animator.SetFloat(Hash("Speed"), 0.0f);
    animator.SetTrigger(Hash("Jump"));
    animator.Update(dt);
    animator.Update(dt);
    ASSERT_TRUE(animator.GetAnimatorStateInfo(0, true, info));
    EXPECT_EQ(static_cast<uint32_t>(info.nameHash), Hash("Idle"));
    bool jump = true;
    animator.GetBool(Hash("Jump"), jump);
    EXPECT_FALSE(jump) << "the transition consumed the trigger";
}

TEST(AnimatorStates, PlayRestartsOrKeepsAStateAndBadRequestsAreReported)
{
    AnimatorRig rig(ArmLine(), kTwoStateController);
    Animator& animator = rig.animator;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 12; ++frame)
        animator.Update(dt);
    const float minusInfinity = -std::numeric_limits<float>::infinity();
    Animator::StateInfo info;
    animator.GotoState(0, Hash("Idle"), minusInfinity, 0.0f);
    animator.Update(dt);
    animator.GetAnimatorStateInfo(0, true, info);
    EXPECT_NEAR(info.normalizedTime, 13 * dt, 1e-5f) << "the playing state keeps its time";

    animator.GotoState(-1, Hash("Run"), 0.0f, 0.0f);
    animator.Update(dt);
    animator.Update(dt);
    animator.GetAnimatorStateInfo(0, true, info);
    EXPECT_EQ(static_cast<uint32_t>(info.nameHash), Hash("Run"));

    testsupport::LogCapture log;
    animator.GotoState(-1, Hash("Nowhere"), 0.0f, 0.0f);
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "Animator.GotoState: State could not be found");
    EXPECT_EQ(log.Entries()[1].message, "Invalid Layer Index");
    animator.SetGoalPosition(4, Vector3f(1, 2, 3));
    EXPECT_EQ(log.Entries().back().message, "Invalid Goal Index");
    animator.SetTarget(6, 0.5f);
    EXPECT_EQ(log.Entries().back().message, "Invalid Target Index");
    EXPECT_EQ(animator.GetLayerWeight(3), 0.0f);
    EXPECT_EQ(log.Entries().back().message, "Invalid Layer Index");
}

TEST(AnimatorRecorder, TwoSecondsRecordedPlayBackTheSameValuesExactly)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Bend(0.0f, 2.0f, -1.0f), Line(CurveKind::kStreamed, 0.0f, 1.0f), Line(CurveKind::kDense, 1.0f, 0.0f)}},
                    kTwoStateController);
    Animator& animator = rig.animator;
    const float dt = 1.0f / 60.0f;
    animator.StartRecording(0);
    ASSERT_EQ(animator.GetRecorderMode(), 2);
    std::vector<Vector3f> recorded;
    for (int frame = 0; frame < 120; ++frame)
    {
        // A transition half way, so the state machine's memory is recorded too.
        if (frame == 60)
            animator.SetFloat(Hash("Speed"), 1.0f);
        animator.Update(dt);
        recorded.push_back(rig.arm.GetTransformPtr()->GetLocalPosition());
    }
    EXPECT_EQ(animator.GetPlayback().GetFrameCount(), 120u);
    EXPECT_EQ(animator.GetRecorderStartTime(), 0.0f);
    EXPECT_NEAR(animator.GetRecorderStopTime(), 119 * dt, 1e-4f);
    // A frame is a byte copy of the one-block memory: the blob writer makes
    // the same bytes of it.
    {
        const AvatarPlayback::Frame* frame = const_cast<AvatarPlayback&>(animator.GetPlayback()).GetFrame(1.0f);
        ASSERT_NE(frame, nullptr);
        sarvel::memory::ChainedAllocator scratch(4096);
        uint32_t size = 0;
        void* written =
            WriteAvatarMemoryBlock(*static_cast<const sarvel::AvatarMemory*>(frame->block), scratch, size);
        ASSERT_EQ(size, frame->size);
        EXPECT_EQ(std::memcmp(written, frame->block, size), 0);
    }
    animator.StopRecording();
    EXPECT_EQ(animator.GetPlaybackTime(), -1.0f);

    animator.StartPlayback();
    EXPECT_EQ(animator.SetFloat(Hash("Speed"), 0.0f), Animator::kParameterInPlayback);
    for (int frame = 119; frame >= 0; frame -= 7)
    {
        float time = 0.0f;
        for (int k = 0; k < frame; ++k)
            time += dt;
        animator.SetPlaybackTime(time);
        animator.Update(dt);
        const Vector3f& p = rig.arm.GetTransformPtr()->GetLocalPosition();
        EXPECT_EQ(p, recorded[frame]) << frame;
    }
}

TEST(AnimatorRecorder, TheRingKeepsTheNewestFramesAndTheCountIsCapped)
{
    AnimatorRig rig(ArmLine());
    Animator& animator = rig.animator;
    {
        testsupport::LogCapture log;
        animator.StartRecording(20000);
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Entries()[0].message,
                  "Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.");
        EXPECT_EQ(animator.GetPlayback().GetFrameCapacity(), 10000);
    }
    animator.StartRecording(3);
    for (int frame = 0; frame < 5; ++frame)
        animator.Update(0.25f);
    EXPECT_EQ(animator.GetPlayback().GetFrameCount(), 3u);
    EXPECT_EQ(animator.GetRecorderStartTime(), 0.5f);
    EXPECT_EQ(animator.GetRecorderStopTime(), 1.0f);

    // While recording, playback cannot start; before the first frame a
    // seek stands on the first, with the time before it left over.
    animator.StartPlayback();
    EXPECT_EQ(animator.GetRecorderMode(), 2);
    animator.StopRecording();
    animator.StartPlayback();
    animator.SetPlaybackTime(0.1f);
    EXPECT_EQ(animator.GetPlaybackTime(), 0.1f);
    animator.SetPlaybackTime(7.0f);
    EXPECT_EQ(animator.GetPlaybackTime(), 7.0f);
}

TEST(AnimatorSkinning, AnAnimatorWithoutItsHierarchyGivesSkinMatricesFromItsSkeleton)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 1.0f, 1.0f),
                      Line(CurveKind::kStreamed, 0.0f, 0.0f)}});
    Avatar* avatar = ProduceObject<Avatar>();
    HumanDescription description;
    ASSERT_EQ(AvatarBuilder::BuildAvatar(*avatar, rig.root, description, AvatarBuilder::kGeneric, 0), "");
    Animator& animator = rig.animator;
    animator.SetHasTransformHierarchy(false);
    animator.SetAvatar(avatar);
    IAnimation* animation = GetIAnimation();
    ASSERT_NE(animation, nullptr);

    const uint32_t hashes[] = {ComputeCRC32("Arm"), ComputeCRC32("Nowhere")};
    int16_t nodes[2] = {-2, -2};
    EXPECT_TRUE(animation->PathHashesToIndices(animator, hashes, 1, nodes));
    EXPECT_GT(nodes[0], 0);
    {
        testsupport::LogCapture log;
        EXPECT_FALSE(animation->PathHashesToIndices(animator, hashes, 2, nodes));
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_EQ(log.Entries()[0].message.rfind("The input bones do not match the skeleton of the Avatar(", 0), 0u);
    }
    const uint16_t bone = static_cast<uint16_t>(nodes[0]);

    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 30; ++frame)
        animator.Update(dt);
    ASSERT_NE(animation->GetGlobalSpaceSkeletonPose(animator), nullptr);
    Matrix4x4f world;
    ASSERT_TRUE(animation->CalculateSkinMatrices(animator, &bone, 1, &world));
    EXPECT_NEAR(world.GetPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.GetPosition().y, 1.0f, 1e-4f);
    // Right under the root, the arm is exposed by its name and follows its node.
    EXPECT_NEAR(rig.arm.GetTransformPtr()->GetPosition().x, 1.0f, 1e-4f);

    // The job: bind pose and root matrix applied around the same node.
    Matrix4x4f bindPose, rootInverse, skin;
    bindPose.SetIdentity();
    rootInverse.SetIdentity();
    AnimatorSkinMatricesJobData job;
    job.pose = animation->GetGlobalSpaceSkeletonPose(animator);
    job.boneIndices = &bone;
    job.rootMatrix = rootInverse;
    job.boneCount = 1;
    job.bindPoses = &bindPose;
    job.output = &skin;
    animation->GetCalculateAnimatorSkinMatricesFunc()(&job);
    EXPECT_NEAR(skin.GetPosition().x, 1.0f, 1e-4f);
    animator.SetAvatar(nullptr);
    DestroyObjectAndFree(avatar);
}

TEST(AnimatorSkinning, OptimisingFlattensTheHierarchyAndDeoptimisingRestoresTheDefaultPose)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 1.0f, 1.0f),
                      Line(CurveKind::kStreamed, 0.0f, 0.0f)}});
    Transform& root = *rig.root.GetTransformPtr();
    rig.arm.GetTransformPtr()->SetLocalPosition(Vector3f(1, 0, 0));
    GameObject& hand = MakeObject("Hand", {}, rig.arm.GetTransformPtr());
    hand.GetTransformPtr()->SetLocalPosition(Vector3f(0.5f, 0, 0));
    MakeObject("Tip", {}, hand.GetTransformPtr());
    GameObject& skinObject = MakeObject("Skin", {ClassID(SkinnedMeshRenderer)}, rig.arm.GetTransformPtr());
    SkinnedMeshRenderer& skin = *skinObject.QueryComponent<SkinnedMeshRenderer>();
    skin.SetBones({PPtr<Transform>(rig.arm.GetTransformPtr())});
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->GetBoneNameHashes().push_back(ComputeCRC32("Arm"));
    mesh->SetRootBoneNameHash(ComputeCRC32("Arm"));
    skin.SetMesh(mesh);
    Avatar* avatar = ProduceObject<Avatar>();
    HumanDescription description;
    ASSERT_EQ(AvatarBuilder::BuildAvatar(*avatar, rig.root, description, AvatarBuilder::kGeneric, 0), "");
    Animator& animator = rig.animator;
    animator.SetAvatar(avatar);

    ASSERT_TRUE(OptimizeTransformHierarchy(rig.root, {"Hand"}));
    EXPECT_FALSE(animator.GetHasTransformHierarchy());
    ASSERT_EQ(root.GetChildCount(), 2);
    EXPECT_EQ(root.FindByPath("Arm"), nullptr);
    ASSERT_NE(root.FindByPath("Hand"), nullptr);
    EXPECT_NEAR(root.FindByPath("Hand")->GetPosition().x, 1.5f, 1e-5f);
    EXPECT_EQ(root.FindByPath("Hand")->GetChildCount(), 0);
    ASSERT_NE(root.FindByPath("Skin"), nullptr);
    EXPECT_TRUE(skin.GetBones().empty());
    // The exposed transform follows its node: the arm at 1.5 on x, the hand
    // half a unit further.
    for (int frame = 0; frame < 45; ++frame)
        animator.Update(1.0f / 60.0f);
    EXPECT_NEAR(root.FindByPath("Hand")->GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(root.FindByPath("Hand")->GetPosition().y, 1.0f, 1e-4f);
    EXPECT_TRUE(animator.IsBoneTransform(root.FindByPath("Hand")));

    ASSERT_TRUE(DeoptimizeTransformHierarchy(rig.root));
    EXPECT_TRUE(animator.GetHasTransformHierarchy());
    Transform* arm = root.FindByPath("Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_NEAR(arm->GetLocalPosition().x, 1.0f, 1e-5f);
    ASSERT_NE(root.FindByPath("Arm/Hand"), nullptr);
    EXPECT_NEAR(root.FindByPath("Arm/Hand")->GetLocalPosition().x, 0.5f, 1e-5f);
    ASSERT_NE(root.FindByPath("Arm/Hand/Tip"), nullptr);
    // The skin was a node of the skeleton too: back in its place.
    EXPECT_EQ(root.FindByPath("Arm/Skin"), skinObject.GetTransformPtr());
    // Its bones and root bone found again by the mesh's hashes.
    ASSERT_EQ(skin.GetBones().size(), 1u);
    EXPECT_EQ(skin.GetBones()[0].Resolve(), arm);
    EXPECT_EQ(&skin.GetRootTransform(), arm);
    // Bound again from the start: the clip drives the new transform.
    animator.Update(1.0f / 60.0f);
    animator.Update(1.0f / 60.0f);
    EXPECT_NEAR(arm->GetLocalPosition().x, 2.0f / 30.0f, 1e-4f);

    {
        // Without an animator, or optimised already: nothing happens and nothing is said.
        testsupport::LogCapture log;
        EXPECT_FALSE(OptimizeTransformHierarchy(skinObject, {}));
        ASSERT_TRUE(OptimizeTransformHierarchy(rig.root, {}));
        EXPECT_FALSE(OptimizeTransformHierarchy(rig.root, {}));
        EXPECT_EQ(log.Count(), 0u);
    }
    animator.SetAvatar(nullptr);
    skin.SetMesh(nullptr);
    DestroyObjectAndFree(mesh);
    DestroyObjectAndFree(avatar);
}

// A later layer that samples no clip (its state's clip is missing) adds
// nothing: the root moves as far with an additive second layer, whose mask
// holds the root-motion bone, as with the base layer alone. That layer
// once re-applied the base layer's root motion left in the shared layer
// buffers, moving the root twice as far.
TEST(AnimatorEvaluation, ALaterLayerThatSamplesNoClipLeavesTheRootMotionAsTheBaseLayerMadeIt)
{
    const char* const twoLayers = R"({
      "parameters": [],
      "stateMachines": [
        {"name": "Base", "motionSets": 1, "default": 0, "anyState": [],
         "states": [{"name": "Move", "speed": 1.0, "cycleOffset": 0.0, "mirror": false, "loop": true,
                     "ikOnFeet": false, "trees": ["single:Move"], "transitions": []}]},
        {"name": "Upper", "motionSets": 1, "default": 0, "anyState": [],
         "states": [{"name": "Lost", "speed": 1.0, "cycleOffset": 0.0, "mirror": false, "loop": true,
                     "ikOnFeet": false, "trees": ["single:Gone"], "transitions": []}]}],
      "layers": [{"stateMachine": 0, "motionSet": 0, "defaultWeight": 1.0, "synced": false},
                 {"stateMachine": 1, "motionSet": 0, "defaultWeight": 1.0, "synced": false}]
    })";
    auto rootAfterHalfASecond = [&](bool withSecondLayer) {
        // The motion transform walks 2 along x in the clip's second; Arm
        // (the root-motion bone) stays.
        ClipSource source;
        for (int i = 0; i < 7; ++i)
            source.bindings.push_back(MotionCurveBinding());
        source.bindings.push_back(TransformCurveBinding("Arm", 1));
        source.curves = {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                         Line(CurveKind::kStreamed, 0.0f, 0.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                         Line(CurveKind::kStreamed, 0.0f, 0.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                         Line(CurveKind::kStreamed, 1.0f, 1.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                         Line(CurveKind::kStreamed, 0.0f, 0.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f)};
        const nlohmann::json slots = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}};
        AnimatorRig rig(source, kOneStateController, slots);
        sarvel::SkeletonMaskElement element{ComputeCRC32("Arm"), 1.0f};
        sarvel::SkeletonMask mask;
        mask.m_Count = 1;
        mask.m_Data.Set(&element);
        if (withSecondLayer)
        {
            // The second layer's leaf has no clip; it adds onto the base,
            // and root motion is its to change.
            sarvel::memory::ChainedAllocator scratch(1 << 16);
            rig.controller->SetAsset(
                sarvelsources::BuildController(nlohmann::json::parse(twoLayers), nlohmann::json::object(), scratch), {},
                AnimationClipVector{PPtr<AnimationClip>(rig.clip), PPtr<AnimationClip>()});
            rig.controller->AwakeAfterLoad(kDefaultAwakeFromLoad);
            const sarvel::ControllerConstant& constant = *rig.controller->GetAsset();
            sarvel::LayerConstant& upper = const_cast<sarvel::LayerConstant&>(*constant.m_LayerArray[1]);
            upper.m_LayerBlendingMode = 1;
            upper.m_SkeletonMask.Set(&mask);
        }
        Avatar* avatar = ProduceObject<Avatar>();
        HumanDescription description;
        description.rootMotionBoneName = "Arm";
        EXPECT_EQ(AvatarBuilder::BuildAvatar(*avatar, rig.root, description, AvatarBuilder::kGeneric, 0), "");
        rig.animator.SetAvatar(avatar);
        for (int frame = 0; frame < 30; ++frame)
            rig.animator.Update(1.0f / 60.0f);
        EXPECT_EQ(rig.animator.GetLayerCount(), withSecondLayer ? 2 : 1);
        const Vector3f moved = rig.root.GetTransformPtr()->GetPosition();
        rig.animator.SetAvatar(nullptr);
        DestroyObjectAndFree(avatar);
        return moved;
    };
    const Vector3f alone = rootAfterHalfASecond(false);
    EXPECT_GT(alone.x, 0.5f);
    const Vector3f layered = rootAfterHalfASecond(true);
    EXPECT_NEAR(layered.x, alone.x, 1e-5f);
    EXPECT_NEAR(layered.y, alone.y, 1e-5f);
    EXPECT_NEAR(layered.z, alone.z, 1e-5f);
}

namespace
{
// An animator whose avatar was built over a model, "Model", that was then
// placed under the animator's object: Root (Animator) > Model > Hips >
// {Spine, Body (a skinned mesh whose root bone is Spine)}.
struct ChildAvatarRig
{
    AnimatorRig rig{{{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 1.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                      Line(CurveKind::kStreamed, 0.0f, 0.0f)}}};
    GameObject& model = MakeObject("Model", {});
    GameObject& hips = MakeObject("Hips", {}, model.GetTransformPtr());
    GameObject& spine = MakeObject("Spine", {}, hips.GetTransformPtr());
    GameObject& body = MakeObject("Body", {ClassID(SkinnedMeshRenderer)}, hips.GetTransformPtr());
    Avatar* avatar = ProduceObject<Avatar>();

    ChildAvatarRig()
    {
        model.GetTransformPtr()->SetLocalPosition(Vector3f(0, 1, 0));
        hips.GetTransformPtr()->SetLocalPosition(Vector3f(0, 0.5f, 0));
        spine.GetTransformPtr()->SetLocalPosition(Vector3f(0.25f, 0.5f, 0));
        spine.GetTransformPtr()->SetLocalRotation(Quaternionf(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)));
        body.QueryComponent<SkinnedMeshRenderer>()->SetRootBone(PPtr<Transform>(spine.GetTransformPtr()));
        HumanDescription description;
        EXPECT_EQ(AvatarBuilder::BuildAvatar(*avatar, model, description, AvatarBuilder::kGeneric, 0), "");
        model.GetTransformPtr()->SetParent(rig.root.GetTransformPtr(), Transform::kWorldPositionStays);
    }
    ~ChildAvatarRig()
    {
        rig.animator.SetAvatar(nullptr);
        DestroyObjectAndFree(avatar);
    }
};
} // namespace

// The avatar root is searched below the animator: the transform whose
// children match the most skeleton nodes by path, the first of equal
// ones, the animator's own when there is no avatar or nothing matches.
TEST(AnimatorAvatarRoot, TheAvatarRootIsTheTransformWhoseHierarchyMatchesTheSkeleton)
{
    ChildAvatarRig child;
    Animator& animator = child.rig.animator;
    Transform& own = *child.rig.root.GetTransformPtr();
    EXPECT_EQ(animator.GetAvatarRoot(), &own);
    animator.SetAvatar(child.avatar);
    EXPECT_EQ(animator.GetAvatarRoot(), child.model.GetTransformPtr());

    const sarvel::AvatarConstant& constant = *child.avatar->GetAsset();
    const sarvel::Skeleton& skeleton = *constant.m_AvatarSkeleton;
    // Hips, Hips/Spine and Hips/Body below Model; Root/Model/... matches nothing.
    EXPECT_EQ(CountMatchingSkeletonNodes(*child.model.GetTransformPtr(), skeleton, 0, 0, true), 3);
    EXPECT_EQ(CountMatchingSkeletonNodes(own, skeleton, 0, 0, true), 0);
    // The search from the second child wraps around to the first.
    uint32_t hash = 0;
    EXPECT_EQ(FindChildByPathHash(*child.hips.GetTransformPtr(), ComputeCRC32("Hips"), false,
                                  ComputeCRC32("Hips/Spine"), hash, 1),
              child.spine.GetTransformPtr());
    EXPECT_EQ(hash, ComputeCRC32("Hips/Spine"));
    EXPECT_EQ(FindChildByPathHash(*child.hips.GetTransformPtr(), ComputeCRC32("Hips"), false, ComputeCRC32("Spine"),
                                  hash, 0),
              nullptr);
    // Without a hierarchy the children are matched by name: Hips.
    EXPECT_EQ(CountMatchingChildNames(*child.model.GetTransformPtr(), skeleton, constant.m_SkeletonNameIDArray.Get(),
                                      constant.m_SkeletonNameIDCount),
              1);
    dynamic_array<Transform*> order(kMemTempAlloc);
    CollectTransformsDepthFirst(*child.model.GetTransformPtr(), order);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], child.hips.GetTransformPtr());
    EXPECT_EQ(order[2], child.spine.GetTransformPtr());

    // A copy of the rig met first in depth-first order wins the tie.
    GameObject& decoy = MakeObject("Decoy", {}, &own);
    decoy.GetTransformPtr()->SetSiblingIndex(0);
    GameObject& decoyHips = MakeObject("Hips", {}, decoy.GetTransformPtr());
    MakeObject("Spine", {}, decoyHips.GetTransformPtr());
    MakeObject("Body", {}, decoyHips.GetTransformPtr());
    EXPECT_EQ(FindAvatarRoot(skeleton, constant.m_SkeletonNameIDArray.Get(), constant.m_SkeletonNameIDCount, own, true),
              decoy.GetTransformPtr());
}

// Optimising works below the avatar root: the skin stands where its root
// bone stood, the bones go, what is kept sits right under the avatar root
// (not under the animator), and the animator binds its skeleton there.
TEST(AnimatorAvatarRoot, OptimisingAChildAvatarRootMovesTheSkinToItsRootBoneAndKeepsTheRoot)
{
    ChildAvatarRig child;
    Animator& animator = child.rig.animator;
    animator.SetAvatar(child.avatar);
    const Vector3f spinePosition = child.spine.GetTransformPtr()->GetPosition();
    const Quaternionf spineRotation = child.spine.GetTransformPtr()->GetRotation();
    ASSERT_NEAR(spinePosition.y, 2.0f, 1e-6f);

    ASSERT_TRUE(OptimizeTransformHierarchy(child.rig.root, {}));
    Transform& own = *child.rig.root.GetTransformPtr();
    Transform& model = *child.model.GetTransformPtr();
    EXPECT_EQ(own.FindByPath("Model"), &model);
    ASSERT_EQ(model.GetChildCount(), 1);
    Transform& body = *child.body.GetTransformPtr();
    EXPECT_EQ(model.GetChild(0), &body);
    EXPECT_NEAR(body.GetPosition().x, spinePosition.x, 1e-5f);
    EXPECT_NEAR(body.GetPosition().y, spinePosition.y, 1e-5f);
    EXPECT_NEAR(std::fabs(Dot(body.GetRotation(), spineRotation)), 1.0f, 1e-5f);
    EXPECT_EQ(child.body.QueryComponent<SkinnedMeshRenderer>()->GetRootBone().Resolve(), nullptr);
    EXPECT_EQ(animator.GetAvatarRoot(), &model);

    ASSERT_TRUE(DeoptimizeTransformHierarchy(child.rig.root));
    ASSERT_NE(model.FindByPath("Hips/Spine"), nullptr);
    EXPECT_EQ(model.FindByPath("Hips/Body"), &body);
    EXPECT_EQ(own.FindByPath("Hips"), nullptr);
}

// GameObject.SampleAnimation offers a state-machine clip to the object's
// animator, enabled or not, which poses the hierarchy with records of its
// own; a legacy clip goes the curves' way.
TEST(AnimatorSampling, AnAnimatorTakesASampledClipEvenWhenDisabled)
{
    AnimatorRig rig({{TransformCurveBinding("Arm", 1)},
                     {Line(CurveKind::kStreamed, 0.0f, 2.0f), Bend(1.0f, -0.5f, 0.25f), Line(CurveKind::kDense, 3.0f, -1.0f)}});
    Transform& arm = *rig.arm.GetTransformPtr();
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 10; ++frame)
        rig.animator.Update(dt);
    arm.SetLocalPosition(Vector3f(-5, -5, -5));
    rig.animator.SetEnabled(false);

    AnimationClip* sampled = ProduceObject<AnimationClip>();
    sampled->SetName("Sampled");
    const ClipSource source{{TransformCurveBinding("Arm", 1)},
                            {Line(CurveKind::kStreamed, 11.0f, 13.0f), Line(CurveKind::kStreamed, 1.0f, 1.0f),
                             Bend(0.0f, 2.0f, -1.0f)}};
    FillClip(*sampled, source);
    for (float time : {0.0f, 0.3f, 0.75f})
    {
        EXPECT_NE(SampleAnimationOnGameObject(rig.root, *sampled, time, sampled->GetWrapMode()), 0) << time;
        EXPECT_NEAR(arm.GetLocalPosition().x, sarvelsources::EvaluateHermite(source.curves[0].keys, time), 1e-4f);
        EXPECT_NEAR(arm.GetLocalPosition().y, 1.0f, 1e-4f);
        EXPECT_NEAR(arm.GetLocalPosition().z, sarvelsources::EvaluateHermite(source.curves[2].keys, time), 1e-4f);
    }
    // The animator's own state went on from where it was: the next step
    // shows its clip eleven frames in.
    rig.animator.Update(dt);
    EXPECT_NEAR(arm.GetLocalPosition().x, rig.Expected(0, 11 * dt), 1e-4f);
    EXPECT_NEAR(arm.GetLocalPosition().y, rig.Expected(1, 11 * dt), 1e-4f);

    AnimationClip* legacy = ProduceObject<AnimationClip>();
    EXPECT_EQ(SampleAnimationOnGameObject(rig.root, *legacy, 0.5f, legacy->GetWrapMode()), 0);
    DestroyObjectAndFree(legacy);
    DestroyObjectAndFree(sampled);
}

namespace
{
// The test humanoid with its human avatar, and its bones' local rotations.
struct HumanAvatarRig
{
    animationtest::Humanoid humanoid;
    Avatar* avatar = ProduceObject<Avatar>();

    HumanAvatarRig()
    {
        EXPECT_EQ(AvatarBuilder::BuildAvatar(*avatar, humanoid.root, humanoid.Description(), AvatarBuilder::kHuman,
                                             AvatarBuilder::kSkeletonBonesOnly),
                  "");
    }
    ~HumanAvatarRig() { DestroyObjectAndFree(avatar); }

    std::map<std::string, Quaternionf> Rotations() const
    {
        std::map<std::string, Quaternionf> rotations;
        for (const auto& part : humanoid.parts)
            rotations[part.first] = part.second->GetTransformPtr()->GetLocalRotation();
        return rotations;
    }
    /// Every bone a quarter turn about y.
    void Bend()
    {
        for (const auto& part : humanoid.parts)
            part.second->GetTransformPtr()->SetLocalRotation(kBent);
    }
    void ExpectRotations(const std::map<std::string, Quaternionf>& expected) const
    {
        for (const auto& part : humanoid.parts)
            EXPECT_NEAR(std::fabs(Dot(part.second->GetTransformPtr()->GetLocalRotation(), expected.at(part.first))),
                        1.0f, 1e-4f)
                << part.first;
    }
    static inline const Quaternionf kBent{0.0f, 0.70710678f, 0.0f, 0.70710678f};
};
} // namespace

// A humanoid's human clip sampled at half a second poses every bone as
// playing the clip for half a second does (the root held, three spine
// muscles on lines), whatever the bones held before.
TEST(AnimatorSampling, AHumanClipSampledPosesAHumanoidAsPlayingItToThatTimeDoes)
{
    HumanAvatarRig rig;
    GameObject& character = rig.humanoid.root;
    GetComponentServices().AddComponent(character, ClassID(Animator), nullptr, nullptr);
    Animator& animator = *character.QueryComponent<Animator>();
    animator.SetApplyRootMotion(false);
    animator.SetAvatar(rig.avatar);

    // Slot 13 is the root rotation's w, 42 to 44 the first muscles.
    AnimationClip* clip = ProduceObject<AnimationClip>();
    clip->SetName("Move");
    ClipSource source;
    for (int i = 0; i < 4; ++i)
        source.bindings.push_back(MotionCurveBinding());
    source.curves = {Line(CurveKind::kStreamed, 1.0f, 1.0f), Line(CurveKind::kStreamed, 0.0f, 0.8f),
                     Line(CurveKind::kStreamed, -0.5f, 0.5f), Bend(0.2f, -0.6f, 0.4f)};
    {
        sarvel::memory::ChainedAllocator scratch(1 << 16);
        sarvel::ClipMuscleConstant* muscle = sarvelsources::BuildClip(source.curves, 0.0f, 1.0f, 30.0f, scratch);
        sarvelsources::SetMotionSlots(*muscle, source.curves, {{"13", 0}, {"42", 1}, {"43", 2}, {"44", 3}},
                                      nlohmann::json::object());
        AnimationClipBindingConstant bindings;
        for (const GenericBinding& binding : source.bindings)
            bindings.genericBindings.push_back(binding);
        clip->SetMuscleClip(*muscle, bindings, AnimationClip::kHumanoid);
    }
    AnimatorController* controller = ProduceObject<AnimatorController>();
    FillController(*controller, kOneStateController, *clip);
    animator.SetController(controller);
    for (int frame = 0; frame < 30; ++frame)
        animator.Update(1.0f / 60.0f);
    const std::map<std::string, Quaternionf> played = rig.Rotations();
    EXPECT_LT(std::fabs(Dot(played.at("Spine"), Quaternionf::identity)), 0.9999f);

    rig.Bend();
    EXPECT_NE(SampleAnimationOnGameObject(character, *clip, 0.5f, clip->GetWrapMode()), 0);
    rig.ExpectRotations(played);

    animator.SetController(nullptr);
    animator.SetAvatar(nullptr);
    DestroyObjectAndFree(controller);
    DestroyObjectAndFree(clip);
}

// A humanoid asked to sample a human clip that has nothing to sample
// stands in its neutral pose (no muscles): the pose a played human clip
// without curves gives it. The sample itself is left to the curves.
TEST(AnimatorSampling, AHumanClipWithNothingToSamplePutsAHumanoidInItsNeutralPose)
{
    HumanAvatarRig rig;
    GameObject& player = MakeObject("Player", {ClassID(Animator)});
    Transform& character = *rig.humanoid.root.GetTransformPtr();
    character.SetParent(player.GetTransformPtr(), Transform::kWorldPositionStays);
    Animator& animator = *player.QueryComponent<Animator>();
    animator.SetApplyRootMotion(false);
    animator.SetAvatar(rig.avatar);

    AnimationClip* empty = ProduceObject<AnimationClip>();
    empty->SetName("Move");
    {
        sarvel::memory::ChainedAllocator scratch(1 << 16);
        empty->SetMuscleClip(*sarvelsources::BuildClip({}, 0.0f, 1.0f, 30.0f, scratch), AnimationClipBindingConstant(),
                             AnimationClip::kHumanoid);
    }
    AnimatorController* controller = ProduceObject<AnimatorController>();
    FillController(*controller, kOneStateController, *empty);
    animator.SetController(controller);
    animator.Update(1.0f / 60.0f);
    const std::map<std::string, Quaternionf> played = rig.Rotations();

    rig.Bend();
    AnimationClip* nothing = ProduceObject<AnimationClip>();
    nothing->SetAnimationType(AnimationClip::kHumanoid);
    EXPECT_EQ(SampleAnimationOnGameObject(player, *nothing, 0.5f, nothing->GetWrapMode()), 0);
    rig.ExpectRotations(played);
    EXPECT_LT(std::fabs(Dot(played.at("LeftUpperArm"), HumanAvatarRig::kBent)), 0.99f);

    animator.SetController(nullptr);
    animator.SetAvatar(nullptr);
    character.SetParent(nullptr, Transform::kWorldPositionStays);
    DestroyHierarchy(player);
    DestroyObjectAndFree(nothing);
    DestroyObjectAndFree(controller);
    DestroyObjectAndFree(empty);
}
