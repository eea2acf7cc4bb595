/*
 * Builds and frees humanoid descriptions, and clears, copies and masks human poses. A human refers
 * to its caller's skeleton but owns its handles, colliders and hands, which must come from the
 * allocator later given to DestroyHuman. The pose functions work on root, goal transforms and
 * muscles; look-at data, goal weights and the hands' grab settings keep whatever the destination
 * held.
 */
#include "Runtime/animation/sarvel/human/Human.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"

namespace sarvel
{
Hand::Hand()
{
    // -1 marks a finger bone with no skeleton node.
    for (int32_t& index : m_HandBoneIndex)
        index = -1;
}

Human::Human()
{
    float sum = 0.0f;
    for (int i = 0; i < kHumanBoneCount; ++i)
    {
        // -1 marks a bone the skeleton lacks; code that looks up an optional bone tests for a
        // negative index.
        m_HumanBoneIndex[i] = -1;
        m_ColliderIndex[i] = -1;
        m_HumanBoneMass[i] = DefaultBoneMass(i);
        sum += m_HumanBoneMass[i];
    }
    // Runs once the total is complete, so the masses become shares that add up to 1: masses of 1
    // and 3 would turn into 0.25 and 0.75.
    for (float& mass : m_HumanBoneMass)
        mass /= sum;
}

HandPose::HandPose()
{
    // The array has no initialiser in the struct, so without this loop its muscles would start
    // with indeterminate values.
    for (float& value : m_DoFArray)
        value = 0.0f;
}

HumanPose::HumanPose()
{
    for (float& value : m_DoFArray)
        value = 0.0f;
}

Handle* CreateHandleArray(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    return memory::NewArray<Handle>(allocator, count, alignment);
}

Collider* CreateColliderArray(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    return memory::NewArray<Collider>(allocator, count, alignment);
}

Human* CreateHuman(Skeleton* skeleton, SkeletonPose* skeletonPose, uint32_t handleCount, uint32_t colliderCount,
                   memory::Allocator& allocator)
{
    // Both hands are left unset here; a caller that needs them attaches results of CreateHand. The
    // skeleton and its pose are only referred to, so they must outlive the human.
    Human* human = memory::New<Human>(allocator, 16);
    human->m_Skeleton = skeleton;
    human->m_SkeletonPose = skeletonPose;
    human->m_HandlesCount = handleCount;
    human->m_Handles = CreateHandleArray(allocator, handleCount, 16);
    human->m_ColliderCount = colliderCount;
    human->m_ColliderArray = CreateColliderArray(allocator, colliderCount, 16);
    return human;
}

void DestroyHuman(Human* human, memory::Allocator& allocator)
{
    if (human == nullptr)
        return;
    // The parts go first because the pointers to them are stored inside the human.
    memory::FreeIfNotNull(human->m_Handles.Get(), allocator);
    memory::FreeIfNotNull(human->m_ColliderArray.Get(), allocator);
    memory::FreeIfNotNull(human->m_LeftHand.Get(), allocator);
    memory::FreeIfNotNull(human->m_RightHand.Get(), allocator);
    allocator.Deallocate(human);
}

Hand* CreateHand(memory::Allocator& allocator)
{
    return memory::New<Hand>(allocator, 4);
}

void HandPoseCopyMuscles(const HandPose* source, HandPose* destination)
{
    for (int i = 0; i < kHandMuscleCount; ++i)
        destination->m_DoFArray[i] = source->m_DoFArray[i];
}

void HumanPoseClear(HumanPose& pose)
{
    pose.m_RootX = xform();
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = xform();
    for (float& value : pose.m_DoFArray)
        value = 0.0f;
    for (float& value : pose.m_LeftHandPose.m_DoFArray)
        value = 0.0f;
    for (float& value : pose.m_RightHandPose.m_DoFArray)
        value = 0.0f;
}

void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    if (!musclesOnly)
    {
        destination.m_RootX = source.m_RootX;
        for (int g = 0; g < kHumanGoalCount; ++g)
            destination.m_GoalArray[g].m_X = source.m_GoalArray[g].m_X;
    }
    for (int i = 0; i < kHumanMuscleCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
    HandPoseCopyMuscles(&source.m_LeftHandPose, &destination.m_LeftHandPose);
    HandPoseCopyMuscles(&source.m_RightHandPose, &destination.m_RightHandPose);
}

bool HumanPoseMaskIsFull(HumanPoseMask mask)
{
    // The comparison is exact: a stray bit above 58 makes this false, although HumanPoseCopyMasked
    // would still copy every part one by one.
    return mask.word0 == 0xFFFFFFFFu && mask.word1 == 0x07FFFFFFu;
}

// Parts whose bit is off are reset to zero or the default transform, not left as they were, so
// this cannot be used to layer one pose over another.
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, HumanPoseMask mask)
{
    if (HumanPoseMaskIsFull(mask))
    {
        HumanPoseCopy(destination, source, false);
        return;
    }
    // Bit 0 is the root, so muscle 0 is bit 1 and muscle 51 is bit 52.
    for (uint32_t i = 0; i < kHumanMuscleCount; ++i)
        destination.m_DoFArray[i] = mask.Test(i + 1) ? source.m_DoFArray[i] : 0.0f;
    const bool hands[2] = {mask.Test(57), mask.Test(58)};
    HandPose* to[2] = {&destination.m_LeftHandPose, &destination.m_RightHandPose};
    const HandPose* from[2] = {&source.m_LeftHandPose, &source.m_RightHandPose};
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < kHandMuscleCount; ++i)
            to[h]->m_DoFArray[i] = hands[h] ? from[h]->m_DoFArray[i] : 0.0f;
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
        destination.m_GoalArray[g].m_X = mask.Test(53 + g) ? source.m_GoalArray[g].m_X : xform();
    destination.m_RootX = mask.Test(0) ? source.m_RootX : xform();
}

void HumanPoseMaskSetFull(HumanPoseMask& mask)
{
    // 32 bits here and 27 in the second word cover the 59 parts, bits 0 to 58.
    mask.word0 = 0xFFFFFFFFu;
    mask.word1 = 0x07FFFFFFu;
}

bool HumanPoseMaskHasLegs(HumanPoseMask mask)
{
    // Bits 19 to 34 are muscles 18 to 33 and cross from word0 into word1 at bit 32. One cleared
    // bit is enough to return false.
    for (uint32_t bit = 19; bit <= 34; ++bit)
        if (!mask.Test(bit))
            return false;
    return true;
}
} // namespace sarvel
