// The serialized reads of Avatar, AnimatorController,
// AnimatorOverrideController and Animator on arbitrary bytes (the first
// byte's low two bits pick the class in that order), then used as animators
// use them: loaded (the image checked, a refused one dropped), every bone
// and axis query and setter of the avatar, the controller's bindings built
// and its hash texts asked, the override controller's lists and bindings,
// the animator rebound and stepped over a small hierarchy, and the asset
// written back. For the override controller and the animator, bit 2 of the
// first byte puts the target's fixture controller in after the read (a
// builder-made controller with one clip; for the animator, with bit 3, an
// override of it), so that damaged settings meet a real controller. The seeds are the stored forms of the builder's
// humanoid, chain and controller, and of an override and animators with
// in-range and wild settings.

#include "fuzz/AnimationFuzzStart.h"
#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/controller/AnimatorOverrideController.h"
#include "Runtime/animation/tests/AnimatorTestRig.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void ReadFrom(Object& object, const std::uint8_t* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    object.VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
    object.CheckConsistency();
    object.AwakeAfterLoad(kDidLoadFromDisk);
}

void WriteBack(Object& object)
{
    dynamic_array<UInt8> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    object.VirtualTransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

void UseAvatar(Avatar& avatar)
{
    avatar.IsHuman();
    avatar.HasRootMotion();
    avatar.GetHumanScale();
    avatar.GetLeftFeetBottomHeight();
    for (int bone = -1; bone <= 55; ++bone)
    {
        avatar.GetBoneIndex(bone);
        avatar.GetAxisLength(bone);
        avatar.GetPreRotation(bone);
        avatar.GetLimitSign(bone);
        avatar.HasCollider(bone);
        avatar.GetZYRoll(bone, Vector3f(0.5f, -0.5f, 1.0f));
        avatar.GetZYPostQ(bone, Quaternionf(0, 0, 0, 1), Quaternionf(0.1f, 0.2f, 0.3f, 0.93f));
    }
    for (int muscle = -1; muscle <= 93; muscle += 7)
        avatar.SetMuscleMinMax(muscle, -30.0f, 30.0f);
    for (int parameter = -1; parameter <= 7; ++parameter)
        avatar.SetParameter(parameter, 0.25f);
}

/// The fixtures the targets put in after a read, made once and destroyed at
/// exit: their bindings' arrays sit behind offset pointers, which the leak
/// checker cannot follow, so left alive they read as leaks.
struct Fixtures
{
    AnimationClip* moveClip = nullptr;
    AnimatorController* controller = nullptr;
    AnimationClip* otherClip = nullptr;
    AnimatorOverrideController* overrideController = nullptr;
};

Fixtures& TheFixtures()
{
    static Fixtures fixtures;
    return fixtures;
}

void DestroyFixtures()
{
    Fixtures& fixtures = TheFixtures();
    Object* inOrder[] = {fixtures.overrideController, fixtures.otherClip, fixtures.controller, fixtures.moveClip};
    for (Object* object : inOrder)
        if (object != nullptr)
            DestroyObjectAndFree(object);
    fixtures = Fixtures();
}

/// A one-second clip moving the child "Arm" and a controller of two states
/// playing it, made once.
AnimatorController& FixtureController()
{
    Fixtures& fixtures = TheFixtures();
    if (fixtures.controller == nullptr)
    {
        AnimationClip* clip = ProduceObject<AnimationClip>();
        clip->SetName("Move");
        animatortest::ClipSource source{
            {animatortest::TransformCurveBinding("Arm", 1)},
            {animatortest::Line(sarvelsources::CurveKind::kStreamed, 0.0f, 2.0f),
             animatortest::Bend(1.0f, -0.5f, 0.25f),
             animatortest::Line(sarvelsources::CurveKind::kDense, 3.0f, -1.0f)}};
        animatortest::FillClip(*clip, source);
        fixtures.moveClip = clip;
        fixtures.controller = ProduceObject<AnimatorController>();
        animatortest::FillController(*fixtures.controller, animatortest::kTwoStateController, *clip);
    }
    return *fixtures.controller;
}

/// An override of the fixture controller that swaps its clip for a second.
AnimatorOverrideController& FixtureOverride()
{
    Fixtures& fixtures = TheFixtures();
    if (fixtures.overrideController == nullptr)
    {
        AnimationClip* clip = ProduceObject<AnimationClip>();
        clip->SetName("Other");
        animatortest::ClipSource source{
            {animatortest::TransformCurveBinding("Arm", 1)},
            {animatortest::Line(sarvelsources::CurveKind::kStreamed, 0.0f, 0.5f),
             animatortest::Line(sarvelsources::CurveKind::kDense, 2.0f, 0.0f),
             animatortest::Bend(0.0f, 1.0f, 0.0f)}};
        animatortest::FillClip(*clip, source);
        fixtures.otherClip = clip;
        fixtures.overrideController = ProduceObject<AnimatorOverrideController>();
        fixtures.overrideController->SetAnimatorController(&FixtureController());
        fixtures.overrideController->SetClip("Move", clip);
    }
    return *fixtures.overrideController;
}

void UseOverrideController(const std::uint8_t* data, std::size_t size)
{
    AnimatorOverrideController* controller = ProduceObject<AnimatorOverrideController>();
    ReadFrom(*controller, data + 1, size - 1);
    if ((data[0] & 4) != 0)
        controller->SetAnimatorController(&FixtureController());
    controller->GetAnimationClips();
    controller->GetAnimationSetBindings();
    controller->GetClip("Move", true);
    controller->GetClip("Move", false);
    WriteBack(*controller);
    DestroyObjectAndFree(controller);
}

void UseAnimator(const std::uint8_t* data, std::size_t size)
{
    GameObject& root = animationtest::MakeObject("Root", {ClassID(Animator)});
    animationtest::MakeObject("Arm", {}, root.GetTransformPtr());
    Animator& animator = *static_cast<Animator*>(root.FindComponentDerivedFrom(ClassID(Animator)));
    ReadFrom(animator, data + 1, size - 1);
    // The read game object reference is the file's; the component stays
    // on the object it was made on.
    animator.SetGameObjectInternal(&root);
    if ((data[0] & 4) != 0)
        animator.SetController((data[0] & 8) != 0 ? static_cast<RuntimeAnimatorController*>(&FixtureOverride())
                                                  : &FixtureController());
    animator.Rebind();
    const float steps[] = {1.0f / 60.0f, 0.5f, 0.0f, -0.25f};
    for (float dt : steps)
        animator.Update(dt);
    float speed = 0.0f;
    animator.GetFloat(ComputeCRC32("Speed"), speed);
    animator.SetFloat(ComputeCRC32("Speed"), 1.0f);
    animator.SetTrigger(ComputeCRC32("Jump"));
    animator.Update(1.0f / 30.0f);
    Animator::StateInfo info;
    for (int layer = -1; layer <= animator.GetLayerCount(); ++layer)
    {
        animator.GetAnimatorStateInfo(layer, true, info);
        animator.IsInTransition(layer);
    }
    WriteBack(animator);
    animationtest::DestroyHierarchy(root);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartAnimationFuzzEngine();
    std::atexit(DestroyFixtures);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] & 3)
    {
    case 0:
    {
        Avatar* avatar = ProduceObject<Avatar>();
        ReadFrom(*avatar, data + 1, size - 1);
        UseAvatar(*avatar);
        WriteBack(*avatar);
        DestroyObjectAndFree(avatar);
        break;
    }
    case 1:
    {
        AnimatorController* controller = ProduceObject<AnimatorController>();
        ReadFrom(*controller, data + 1, size - 1);
        controller->GetAnimationSetBindings();
        controller->StringFromID(2u);
        controller->StringFromID(3u);
        WriteBack(*controller);
        DestroyObjectAndFree(controller);
        break;
    }
    case 2: UseOverrideController(data, size); break;
    default: UseAnimator(data, size); break;
    }
    return 0;
}
