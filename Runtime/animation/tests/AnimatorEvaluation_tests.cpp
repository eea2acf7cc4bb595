// An animator evaluated over a small hierarchy: a generic clip's transform
// curves reach the bound transforms (checked against the builder's own
// Hermite evaluation of the keys), the root's curves reach the root when
// there is no root-motion source, culling by renderers keeps an unseen
// hierarchy still, a modification drops the records until the next pass
// rebinds them, and the statistics text.

#include "DataBuilder/sarvel/SarvelSources.h"
#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/animator/AnimatorManager.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace
{
using animationtest::DestroyHierarchy;
using animationtest::MakeObject;
using nlohmann::json;
using sarvelsources::CurveKind;
using sarvelsources::CurveSource;
using sarvelsources::HermiteKey;

/// One layer, one looping state that plays the clip "Move".
const char* const kOneStateController = R"({
  "parameters": [{"name": "Speed", "type": "float", "default": 0.0}],
  "stateMachines": [{"name": "Base", "motionSets": 1, "default": 0, "anyState": [],
    "states": [{"name": "Move", "speed": 1.0, "cycleOffset": 0.0, "mirror": false, "loop": true,
                "ikOnFeet": false, "trees": ["single:Move"], "transitions": []}]}],
  "layers": [{"stateMachine": 0, "motionSet": 0, "defaultWeight": 1.0, "synced": false}]
})";

GenericBinding TransformCurveBinding(const char* path, uint32_t attribute)
{
    GenericBinding binding{};
    binding.path = path[0] == '\0' ? 0u : ComputeCRC32(path);
    binding.attribute = attribute;
    binding.classID = static_cast<UInt16>(ClassID(Transform));
    return binding;
}

/// Three curves per bound vector, in binding order.
struct ClipSource
{
    std::vector<GenericBinding> bindings;
    std::vector<CurveSource> curves;
};

struct AnimatorRig
{
    GameObject& root = MakeObject("Root", {ClassID(Animator)});
    GameObject& arm = MakeObject("Arm", {}, root.GetTransformPtr());
    Animator& animator = *static_cast<Animator*>(root.FindComponentDerivedFrom(ClassID(Animator)));
    AnimationClip* clip = ProduceObject<AnimationClip>();
    AnimatorController* controller = ProduceObject<AnimatorController>();
    ClipSource source;

    explicit AnimatorRig(ClipSource clipSource) : source(std::move(clipSource))
    {
        clip->SetName("Move");
        sarvel::memory::ChainedAllocator scratch(1 << 16);
        sarvel::ClipMuscleConstant* muscle = sarvelsources::BuildClip(source.curves, 0.0f, 1.0f, 30.0f, scratch);
        AnimationClipBindingConstant bindings;
        for (const GenericBinding& binding : source.bindings)
            bindings.genericBindings.push_back(binding);
        clip->SetMuscleClip(*muscle, bindings, AnimationClip::kGeneric);
        const sarvel::ControllerConstant* constant =
            sarvelsources::BuildController(json::parse(kOneStateController), json::object(), scratch);
        controller->SetAsset(constant, {}, {PPtr<AnimationClip>(clip)});
        controller->AwakeAfterLoad(kDefaultAwakeFromLoad);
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

CurveSource Line(CurveKind kind, float from, float to)
{
    const float slope = to - from;
    return CurveSource{kind, {HermiteKey{0.0f, from, slope, slope}, HermiteKey{1.0f, to, slope, slope}}};
}

CurveSource Bend(float a, float b, float c)
{
    return CurveSource{CurveKind::kStreamed,
                       {HermiteKey{0.0f, a, 0.0f, 1.5f}, HermiteKey{0.4f, b, -2.0f, -2.0f}, HermiteKey{1.0f, c, 0.5f, 0.0f}}};
}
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
}
