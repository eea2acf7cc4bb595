// The animator component as far as it is built: its defaults, Reset and
// stored form with the type tree's flags, the manager's two lists with
// their slots (joins, mode changes, swap removal), and the links to the
// avatar's and controller's users that a modification message drops.

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/animator/AnimatorManager.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using animationtest::DestroyHierarchy;
using animationtest::MakeObject;

// Owns a game object with an animator, plus a controller and an avatar that start out unassigned.
// Members are initialized in declaration order, so root has to stay above animator, which is
// looked up on it.
struct AnimatorScene
{
    GameObject& root = MakeObject("Root", {ClassID(Animator)});
    Animator& animator = *static_cast<Animator*>(root.FindComponentDerivedFrom(ClassID(Animator)));
    AnimatorController* controller = ProduceObject<AnimatorController>();
    Avatar* avatar = ProduceObject<Avatar>();
    ~AnimatorScene()
    {
        // The hierarchy goes first, so the animator is gone before the controller and avatar it
        // may still refer to.
        DestroyHierarchy(root);
        DestroyObjectAndFree(controller);
        DestroyObjectAndFree(avatar);
    }
};
} // namespace

TEST(Animator, DefaultsResetAndTheStoredForm)
{
    AnimatorScene scene;
    Animator& animator = scene.animator;
    EXPECT_EQ(animator.GetCullingMode(), 0);
    EXPECT_EQ(animator.GetUpdateMode(), 0);
    EXPECT_TRUE(animator.GetApplyRootMotion());
    EXPECT_TRUE(animator.GetHasTransformHierarchy());
    EXPECT_TRUE(animator.GetAllowConstantClipSamplingOptimization());
    EXPECT_EQ(animator.GetSpeed(), 1.0f);
    EXPECT_TRUE(animator.GetLogWarnings());
    EXPECT_TRUE(animator.GetFireEvents());
    EXPECT_FALSE(animator.HasController());

    // Each value set here differs from the default checked above, so a field lost in writing or
    // reading would show up in the copy. The transform hierarchy flag has no setter call and is
    // expected to stay true.
    animator.SetAvatar(scene.avatar);
    animator.SetController(scene.controller);
    animator.SetCullingMode(1);
    animator.SetUpdateMode(2);
    animator.SetApplyRootMotion(false);
    animator.SetAllowConstantClipSamplingOptimization(false);
    const serializetest::Bytes bytes = serializetest::WriteWith(
        [&](BinaryWriteTransfer& transfer) { animator.VirtualTransferWrite(transfer); });
    // The game object reference, enabled (1 + 3 alignment), two references,
    // two ints, two bools with alignment after the first, and the last bool.
    EXPECT_EQ(bytes.size(), 8u + 4u + 16u + 8u + 4u + 2u);

    // The copy's references resolve to the first scene's avatar and controller, not to its own. It
    // is declared later and therefore destroyed first, while those objects still exist.
    AnimatorScene copy;
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { copy.animator.VirtualTransferRead(transfer); });
    EXPECT_EQ(copy.animator.GetAvatar(), scene.avatar);
    EXPECT_EQ(copy.animator.GetRuntimeAnimatorController(), scene.controller);
    EXPECT_EQ(copy.animator.GetCullingMode(), 1);
    EXPECT_EQ(copy.animator.GetUpdateMode(), 2);
    EXPECT_FALSE(copy.animator.GetApplyRootMotion());
    EXPECT_TRUE(copy.animator.GetHasTransformHierarchy());
    EXPECT_FALSE(copy.animator.GetAllowConstantClipSamplingOptimization());

    // The copy holds non-default values at this point, so the checks below show what Reset really
    // restores.
    copy.animator.Reset();
    EXPECT_EQ(copy.animator.GetCullingMode(), 0);
    EXPECT_EQ(copy.animator.GetUpdateMode(), 0);
    EXPECT_TRUE(copy.animator.GetApplyRootMotion());
    // Reset leaves the clip-sampling choice.
    EXPECT_FALSE(copy.animator.GetAllowConstantClipSamplingOptimization());

    TypeTree tree;
    GenerateTypeTree(animator, tree);
    EXPECT_EQ(std::string(tree.m_Type.data(), tree.m_Type.size()), "Animator");
    EXPECT_EQ(tree.m_Version, 3);
    // The second value is what remains of a field's flags under kDontAnimateMask: the mask itself
    // for a field that must not be animated, 0 for one that may be.
    const std::pair<const char*, TransferMetaFlags> flags[] = {{"m_ApplyRootMotion", kDontAnimateMask},
                                                               {"m_HasTransformHierarchy", kDontAnimateMask},
                                                               {"m_AllowConstantClipSamplingOptimization", 0},
                                                               {"m_CullingMode", 0}};
    for (const auto& f : flags)
    {
        const TypeTree* node = tree.FindByPath(f.first);
        // Fatal, unlike the other checks in the loop, because the next line dereferences the node.
        ASSERT_NE(node, nullptr) << f.first;
        // Masking leaves the field's other flags out of the comparison.
        EXPECT_EQ(node->m_MetaFlag & kDontAnimateMask, f.second) << f.first;
    }
}

TEST(Animator, TheManagerListsAnimatorsWithAControllerBySlot)
{
    // The manager is reached through a global getter and outlives the test, so the exact counts
    // and slots below hold only if no other animator is listed. The test empties both lists again
    // before it ends.
    AnimatorManager& manager = *GetAnimatorManager();
    AnimatorScene a, b, c;
    EXPECT_FALSE(a.animator.IsInManagerList());
    // Setting the controller is what makes an enabled animator join, so the order of these calls
    // gives the slots: a 0, b 1, c 2.
    a.animator.SetController(a.controller);
    b.animator.SetController(b.controller);
    c.animator.SetController(c.controller);
    ASSERT_EQ(manager.GetFrameList().size(), 3u);
    EXPECT_EQ(a.animator.m_ManagerIndex, 0);
    EXPECT_EQ(c.animator.m_ManagerIndex, 2);

    // Physics mode moves it to the fixed list; the last frame entry takes its slot.
    a.animator.SetUpdateMode(Animator::kAnimatePhysics);
    // Removal swaps instead of shifting. The frame list [a, b, c] loses slot 0, c moves there from
    // slot 2, and the result is [c, b] with b still at 1. The moved animator's own index must be
    // updated too, or its later removal would hit the wrong slot.
    EXPECT_EQ(a.animator.m_ManagerIndex, -1);
    EXPECT_EQ(a.animator.m_FixedManagerIndex, 0);
    ASSERT_EQ(manager.GetFrameList().size(), 2u);
    EXPECT_EQ(manager.GetFrameList()[0], &c.animator);
    EXPECT_EQ(c.animator.m_ManagerIndex, 0);
    EXPECT_EQ(manager.GetFixedList().size(), 1u);

    // Without a controller, or disabled, it leaves.
    c.animator.SetController(nullptr);
    // c leaves slot 0, so b, now the last entry, moves from 1 to 0.
    EXPECT_FALSE(c.animator.IsInManagerList());
    EXPECT_EQ(b.animator.m_ManagerIndex, 0);
    b.animator.SetEnabled(false);
    EXPECT_TRUE(manager.GetFrameList().empty());
    // Enabling is enough to join again, since b kept its controller while it was disabled.
    b.animator.SetEnabled(true);
    EXPECT_EQ(b.animator.m_ManagerIndex, 0);
    // a is still in physics mode, so this removes it from the fixed list, while the next call
    // empties the frame list.
    a.animator.SetController(nullptr);
    b.animator.SetController(nullptr);
    EXPECT_TRUE(manager.GetFrameList().empty());
    EXPECT_TRUE(manager.GetFixedList().empty());
}

TEST(Animator, RebindLinksTheUsersAndAModificationDropsThem)
{
    AnimatorScene scene;
    Animator& animator = scene.animator;
    animator.SetAvatar(scene.avatar);
    // The avatar is linked as soon as it is set, even with no controller present.
    EXPECT_TRUE(animator.IsLinkedToAvatar());
    EXPECT_FALSE(animator.IsLinkedToController());
    animator.SetController(scene.controller);
    EXPECT_TRUE(animator.IsLinkedToController());
    EXPECT_EQ(scene.controller->GetUsers().GetCount(), 1u);
    // A new controller's empty constant is borrowed, not copied.
    EXPECT_EQ(animator.GetControllerConstant(), scene.controller->GetAsset());

    // Only the controller reports a change, yet the avatar link and the constant go as well: the
    // whole binding is dropped, not just the controller's part.
    scene.controller->NotifyObjectUsers(kOnDidModifyAnimatorController);
    EXPECT_FALSE(animator.IsLinkedToController());
    EXPECT_FALSE(animator.IsLinkedToAvatar());
    EXPECT_EQ(animator.GetControllerConstant(), nullptr);
    // Still listed; the next pass would rebind it.
    EXPECT_TRUE(animator.IsInManagerList());
    // The null constant has to be checked before this line. The animator still answers that it is
    // not initialized, but by the next check it is linked to the controller again, without any
    // setter having been called.
    EXPECT_FALSE(animator.IsInitialized());
    EXPECT_TRUE(animator.IsLinkedToController());
    animator.SetController(nullptr);
    // Clearing the controller must also take the animator out of the controller's user list, or a
    // later notification would reach an animator that no longer uses it.
    EXPECT_EQ(scene.controller->GetUsers().GetCount(), 0u);
}
