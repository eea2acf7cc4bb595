// The controller asset: its stored form (round trip of the builder's
// controller, the empty constant of a new one), the hash texts, the links
// to its clips and its users, and the check that refuses a damaged image.
// The override controller: its clip lists over a base, the lookups by name,
// its stored pairs and its bindings' life.

#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/controller/AnimatorOverrideController.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/animation/tests/SarvelTestImages.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using serializetest::Bytes;
using testsupport::LogCapture;

// Holds one object for a test: made with the holder, freed when it leaves scope. C++ ends locals
// and members in reverse order of declaration, so declare a clip or a base before the controller
// that refers to it; the referrer then goes first.
template <class T>
struct ControllerTestObject
{
    T* object = ProduceObject<T>();
    ~ControllerTestObject() { DestroyObjectAndFree(object); }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
};

Bytes WriteController(AnimatorController& controller)
{
    return serializetest::WriteWith(
        [&](BinaryWriteTransfer& transfer) { controller.VirtualTransferWrite(transfer); });
}

void ReadController(AnimatorController& controller, const Bytes& bytes)
{
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { controller.VirtualTransferRead(transfer); });
}

// Gives the controller the builder's stored image after checking it. The image is a local and ends
// with this function, so a test works on what GetAsset() answers, not on the constant passed here.
void SetBuilderController(AnimatorController& controller, const AnimatorController::TOSMap& tos = {},
                          const AnimationClipVector& clips = {})
{
    sarvel_rig::Image image;
    // A failed ASSERT leaves only this helper, not the test that called it, so a test that goes on
    // to read the asset asserts that it is there.
    ASSERT_TRUE(image.Load(SarvelTestImage("controller.controller")));
    std::string error;
    const sarvel::ControllerConstant* constant = sarvel::ValidateController(image.data, image.size, error);
    ASSERT_NE(constant, nullptr) << error;
    controller.SetAsset(constant, tos, clips);
}
} // namespace

TEST(AnimatorController, StoredFormRoundTripsTheBuildersController)
{
    ControllerTestObject<AnimatorController> source;
    SetBuilderController(*source, {{5u, "Base.Idle"}, {9u, "Speed"}});
    ASSERT_NE(source->GetAsset(), nullptr);
    EXPECT_GT(source->GetControllerSize(), 0u);
    const Bytes bytes = WriteController(*source);

    ControllerTestObject<AnimatorController> copy;
    ReadController(*copy, bytes);
    ASSERT_NE(copy->GetAsset(), nullptr);
    const sarvel::ControllerConstant& a = *source->GetAsset();
    const sarvel::ControllerConstant& b = *copy->GetAsset();
    // The counts are asserted, not just expected, as they bound the loops: b is read at a's
    // indices.
    ASSERT_EQ(a.m_LayerCount, b.m_LayerCount);
    ASSERT_EQ(a.m_StateMachineCount, b.m_StateMachineCount);
    for (uint32_t m = 0; m < a.m_StateMachineCount; ++m)
    {
        const sarvel::StateMachineConstant& sa = *a.m_StateMachineArray[m];
        const sarvel::StateMachineConstant& sb = *b.m_StateMachineArray[m];
        ASSERT_EQ(sa.m_StateConstantCount, sb.m_StateConstantCount);
        EXPECT_EQ(sa.m_AnyStateTransitionConstantCount, sb.m_AnyStateTransitionConstantCount);
        for (uint32_t s = 0; s < sa.m_StateConstantCount; ++s)
        {
            EXPECT_EQ(sa.m_StateConstantArray[s]->m_PathID, sb.m_StateConstantArray[s]->m_PathID);
            EXPECT_EQ(sa.m_StateConstantArray[s]->m_TransitionConstantCount,
                      sb.m_StateConstantArray[s]->m_TransitionConstantCount);
            EXPECT_EQ(sa.m_StateConstantArray[s]->m_MotionSetCount, sb.m_StateConstantArray[s]->m_MotionSetCount);
        }
    }
    EXPECT_EQ(a.m_Values->m_Count, b.m_Values->m_Count);
    // Records the builder left out are read as defaults, so the first copy
    // may grow; from then on the stored form is stable.
    const Bytes again = WriteController(*copy);
    ControllerTestObject<AnimatorController> second;
    // The loaded image and the bindings of its awake share one Animation block.
    BaseAllocator* animation = GetMemoryManager().GetAllocator(kMemAnimation);
    const int blocksBefore = animation->GetAllocationCount();
    ReadController(*second, again);
    second->AwakeAfterLoad(kDidLoadFromDisk);
    // Tested ahead of the count: without bindings, one new block would be the image alone and say
    // nothing about sharing.
    EXPECT_NE(second->GetAnimationSetBindings(), nullptr);
    EXPECT_EQ(animation->GetAllocationCount() - blocksBefore, 1);
    // second is awake and copy is not yet, so equal sizes mean that the bindings are not part of
    // the controller's size.
    EXPECT_EQ(second->GetControllerSize(), copy->GetControllerSize());
    // Written after the awake: the bindings leave no trace in the stored form.
    EXPECT_EQ(WriteController(*second), again);
    // The bindings come with the first awake only.
    copy->AwakeAfterLoad(kDefaultAwakeFromLoad);
    AnimationSetBindings* bindings = copy->GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    copy->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(copy->GetAnimationSetBindings(), bindings);
}

TEST(AnimatorController, ANewControllerWritesTheEmptyConstant)
{
    ControllerTestObject<AnimatorController> controller;
    EXPECT_EQ(controller->GetAsset(), nullptr);
    const Bytes bytes = WriteController(*controller);
    ControllerTestObject<AnimatorController> copy;
    ReadController(*copy, bytes);
    ASSERT_NE(copy->GetAsset(), nullptr);
    EXPECT_EQ(copy->GetAsset()->m_LayerCount, 0u);
    EXPECT_EQ(copy->GetAsset()->m_StateMachineCount, 0u);
    // The record itself is there with a count of 0, so m_Count can be read without a null link in
    // the way.
    ASSERT_FALSE(copy->GetAsset()->m_Values.IsNull());
    EXPECT_EQ(copy->GetAsset()->m_Values->m_Count, 0u);
    ASSERT_FALSE(copy->GetAsset()->m_DefaultValues.IsNull());
    EXPECT_EQ(copy->GetAsset()->m_DefaultValues->m_FloatCount, 0u);
}

TEST(AnimatorController, StringFromIDAnswersOnlyStoredHashes)
{
    ControllerTestObject<AnimatorController> controller;
    SetBuilderController(*controller, {{10u, "Ten"}, {20u, "Twenty"}});
    // The three misses lie around the stored hashes: 5 below both, 25 above both, 15 between them.
    // A search that stops at the next entry without comparing it would answer "Twenty" for 15.
    const std::pair<uint32_t, const char*> cases[] = {{10u, "Ten"}, {20u, "Twenty"}, {15u, ""}, {5u, ""}, {25u, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(controller->StringFromID(c.first), c.second) << c.first;
}

TEST(AnimatorController, ClipsAreLinkedOncePerListingAndTellTheUsers)
{
    ControllerTestObject<AnimationClip> clip;
    ControllerTestObject<AnimatorController> controller;
    SetBuilderController(*controller, {}, {PPtr<AnimationClip>(clip.object), PPtr<AnimationClip>(clip.object)});
    controller->UpdateAnimationClipLinks();
    EXPECT_EQ(controller->GetClipLinks().GetCount(), 2u);
    EXPECT_EQ(clip->GetUsers().GetCount(), 2u);
    // Each listing gave one link and one user, so 2 for the clip listed twice. A second update
    // must replace them: adding to them would make 4.
    controller->UpdateAnimationClipLinks();
    EXPECT_EQ(clip->GetUsers().GetCount(), 2u);
}

TEST(AnimatorController, DamagedConstantsAreRefusedWithTheControllersName)
{
    // Not set through SetBuilderController, as the constant has to be changed between its check
    // and SetAsset, and the image has to live until then.
    sarvel_rig::Image image;
    ASSERT_TRUE(image.Load(SarvelTestImage("controller.controller")));
    std::string error;
    const sarvel::ControllerConstant* constant = sarvel::ValidateController(image.data, image.size, error);
    ASSERT_NE(constant, nullptr) << error;
    // A transition to a state the machine does not have.
    sarvel::StateMachineConstant& machine = *constant->m_StateMachineArray[0];
    sarvel::StateConstant* state = nullptr;
    for (uint32_t s = 0; s < machine.m_StateConstantCount && state == nullptr; ++s)
        if (machine.m_StateConstantArray[s]->m_TransitionConstantCount > 0)
            state = machine.m_StateConstantArray[s].Get();
    ASSERT_NE(state, nullptr);
    // Written after ValidateController has passed the image, so it is SetAsset's own check that
    // must notice it. The number has to stay beyond the machine's count of states.
    state->m_TransitionConstantArray[0]->m_DestinationState = 5000;

    ControllerTestObject<AnimatorController> controller;
    controller->SetName("Broken");
    LogCapture capture;
    controller->SetAsset(constant, {}, {});
    EXPECT_EQ(controller->GetAsset(), nullptr);
    EXPECT_TRUE(capture.Contains("AnimatorController 'Broken'"));
    controller->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(controller->GetAnimationSetBindings(), nullptr);
}

namespace
{
// A base that lists A and B, with X and Y to put in their place. The members end in reverse order:
// the override, the base, then the clips, so nothing outlives what it refers to.
struct OverrideRig
{
    ControllerTestObject<AnimationClip> a, b, x, y;
    ControllerTestObject<AnimatorController> base;
    ControllerTestObject<AnimatorOverrideController> override;

    OverrideRig()
    {
        a->SetName("A");
        b->SetName("B");
        x->SetName("X");
        y->SetName("Y");
        SetBuilderController(*base, {{7u, "Seven"}}, {PPtr<AnimationClip>(a.object), PPtr<AnimationClip>(b.object)});
    }
};

// The lists are compared by instance ID, in order; a null clip gives 0, as the {0, B} expected
// below shows.
std::vector<int> IDs(const AnimationClipVector& clips)
{
    std::vector<int> ids;
    for (const PPtr<AnimationClip>& clip : clips)
        ids.push_back(clip.GetInstanceID());
    return ids;
}
} // namespace

TEST(AnimatorOverrideController, ListsTheBasesClipsWithTheOverridesInPlace)
{
    OverrideRig rig;
    rig.override->SetAnimatorController(rig.base.object);
    // The same address, not an equal copy: the override answers with its base's constant.
    EXPECT_EQ(rig.override->GetAsset(), rig.base->GetAsset());
    EXPECT_EQ(rig.override->StringFromID(7u), "Seven");
    const int A = rig.a->GetInstanceID(), B = rig.b->GetInstanceID(), X = rig.x->GetInstanceID();
    EXPECT_EQ(IDs(rig.override->GetAnimationClips()), (std::vector<int>{A, B}));

    rig.override->SetClip("A", rig.x.object);
    EXPECT_EQ(IDs(rig.override->GetOriginalClips()), (std::vector<int>{A, B}));
    // X takes A's index and B keeps its own, so an index means the same place in the original and
    // the overridden list.
    EXPECT_EQ(IDs(rig.override->GetAnimationClips()), (std::vector<int>{X, B}));
    EXPECT_EQ(IDs(rig.override->GetOverrideClips()), (std::vector<int>{X, B}));
    // The second argument asks for the original when the pair's override is null. With X set both
    // answers are X; after the null override below, false gives null and true gives A. It needs a
    // pair: for B, which has none, even true gives null.
    EXPECT_EQ(rig.override->GetClip("A", false), rig.x.object);
    EXPECT_EQ(rig.override->GetClip("A", true), rig.x.object);
    EXPECT_EQ(rig.override->GetClip(rig.a.object, true), rig.x.object);
    // B has no pair, and no base clip is called X.
    EXPECT_EQ(rig.override->GetClip("B", true), nullptr);
    EXPECT_EQ(rig.override->GetClip("X", true), nullptr);

    // Setting the same name again replaces the pair's override.
    rig.override->SetClip(rig.a.object, rig.y.object);
    // The pair is found by the clip as it was by the name, so one pair is left, now with Y.
    ASSERT_EQ(rig.override->GetPairs().size(), 1u);
    EXPECT_EQ(rig.override->GetClip("A", false), rig.y.object);

    // A null override: the original plays, the override list shows null.
    rig.override->SetClip("A", nullptr);
    EXPECT_EQ(rig.override->GetClip("A", false), nullptr);
    EXPECT_EQ(rig.override->GetClip("A", true), rig.a.object);
    EXPECT_EQ(IDs(rig.override->GetAnimationClips()), (std::vector<int>{A, B}));
    EXPECT_EQ(IDs(rig.override->GetOverrideClips()), (std::vector<int>{0, B}));

    // A name the base does not have adds no pair.
    rig.override->SetClip("Z", rig.x.object);
    EXPECT_EQ(rig.override->GetPairs().size(), 1u);
}

TEST(AnimatorOverrideController, BindingsAreBuiltOverTheBaseAndDroppedAtEveryChange)
{
    OverrideRig rig;
    EXPECT_EQ(rig.override->GetAsset(), nullptr);
    EXPECT_EQ(rig.override->GetAnimationSetBindings(), nullptr);
    rig.override->SetAnimatorController(rig.base.object);
    AnimationSetBindings* first = rig.override->GetAnimationSetBindings();
    ASSERT_NE(first, nullptr);
    // Asked again with no change between, the bindings are kept and not built anew.
    EXPECT_EQ(rig.override->GetAnimationSetBindings(), first);
    EXPECT_EQ(rig.base->GetUsers().GetCount(), 1u);

    rig.override->SetClip("B", rig.x.object);
    // Only tested for null: first may be gone, and a new block can get the address it had, so
    // comparing the two would prove nothing.
    EXPECT_NE(rig.override->GetAnimationSetBindings(), nullptr);
    // The override clips are linked, so a change of one reaches the override.
    EXPECT_GE(rig.x->GetUsers().GetCount(), 1u);

    // The same base again changes nothing; no base keeps the pairs.
    rig.override->SetAnimatorController(rig.base.object);
    // Still 1: a second registration with the base would make it 2.
    EXPECT_EQ(rig.base->GetUsers().GetCount(), 1u);
    rig.override->SetAnimatorController(nullptr);
    EXPECT_EQ(rig.base->GetUsers().GetCount(), 0u);
    EXPECT_EQ(rig.override->GetAnimationSetBindings(), nullptr);
    // The pairs outlive the base, but the clip list is made over the base's clips and so is empty.
    EXPECT_EQ(rig.override->GetPairs().size(), 1u);
    EXPECT_TRUE(rig.override->GetAnimationClips().empty());
}

TEST(AnimatorOverrideController, StoredFormKeepsTheBaseAndThePairs)
{
    OverrideRig rig;
    rig.override->SetAnimatorController(rig.base.object);
    rig.override->SetClip("A", rig.x.object);
    const Bytes bytes = serializetest::WriteWith(
        [&](BinaryWriteTransfer& transfer) { rig.override->VirtualTransferWrite(transfer); });
    ControllerTestObject<AnimatorOverrideController> copy;
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { copy->VirtualTransferRead(transfer); });
    copy->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(copy->GetAnimatorController(), rig.base.object);
    ASSERT_EQ(copy->GetPairs().size(), 1u);
    EXPECT_EQ(copy->GetClip("A", false), rig.x.object);
    // rig.override is one user and the loaded copy the other; its link comes without a call to
    // SetAnimatorController.
    EXPECT_EQ(rig.base->GetUsers().GetCount(), 2u);
}

TEST(AnimatorOverrideController, ABaseChainBackToItselfIsRefusedSetOrLoaded)
{
    // Itself, or an override based on it: each would tell itself of its own
    // change without end. The first override keeps the base it had.
    OverrideRig rig;
    rig.override->SetName("Looped");
    rig.override->SetAnimatorController(rig.base.object);
    ControllerTestObject<AnimatorOverrideController> second;
    second->SetAnimatorController(rig.override.object);
    // Two lengths of loop: the override on itself, and the override on second, which is already
    // based on it. The casts give the list one element type.
    for (RuntimeAnimatorController* loop : {static_cast<RuntimeAnimatorController*>(rig.override.object),
                                            static_cast<RuntimeAnimatorController*>(second.object)})
    {
        LogCapture capture;
        rig.override->SetAnimatorController(loop);
        EXPECT_TRUE(capture.Contains("AnimatorOverrideController 'Looped' cannot be based on itself"));
        EXPECT_EQ(rig.override->GetAnimatorController(), rig.base.object);
        EXPECT_EQ(IDs(rig.override->GetAnimationClips()).size(), 2u);
    }

    // A stored form naming the override itself as its base loads without one.
    ControllerTestObject<AnimatorOverrideController> loaded;
    loaded->SetName("Stored");
    // A valid form is written first and its base ID changed in the bytes, since
    // SetAnimatorController refuses to make such an object.
    loaded->SetAnimatorController(rig.base.object);
    const Bytes bytes = serializetest::WriteWith(
        [&](BinaryWriteTransfer& transfer) { loaded->VirtualTransferWrite(transfer); });
    // From here the base can come only from the bytes read below.
    loaded->SetAnimatorController(nullptr);
    // The search steps by 4 bytes and compares whole IDs at those places; a form of 12 bytes would
    // be tested at 0, 4 and 8.
    ASSERT_EQ(bytes.size() % 4, 0u);
    Bytes looped = bytes;
    const int baseID = rig.base->GetInstanceID(), selfID = loaded->GetInstanceID();
    size_t replaced = 0;
    for (size_t at = 0; at + 4 <= looped.size(); at += 4)
        if (std::memcmp(&looped[at], &baseID, 4) == 0)
        {
            std::memcpy(&looped[at], &selfID, 4);
            ++replaced;
        }
    // None would leave the form as it was and test nothing; two would mean that another field
    // happened to hold the same number.
    ASSERT_EQ(replaced, 1u);
    // Open over both the read and the awake, so the message is caught whichever of them gives it.
    LogCapture capture;
    serializetest::ReadWith(looped, [&](BinaryReadTransfer& transfer) { loaded->VirtualTransferRead(transfer); });
    loaded->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(capture.Contains("AnimatorOverrideController 'Stored' is based on itself"));
    EXPECT_EQ(loaded->GetAnimatorController(), nullptr);
    EXPECT_TRUE(loaded->GetAnimationClips().empty());
}
