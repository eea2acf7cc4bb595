#pragma once
// The humanoid template: the human description of one avatar (how its
// skeleton maps onto 24 body bones and 2 x 15 finger bones) and the human
// pose (root, look-at, four goals, two hands, 52 muscles).

#include "Runtime/animation/sarvel/skeleton/Skeleton.h"

#include <cstdint>

namespace sarvel
{
enum
{
    kHumanBoneCount = 24,
    kHumanMuscleCount = 52,
    kHandBoneCount = 15,
    kHandMuscleCount = 20,
    kHumanGoalCount = 4,
    kFingerCount = 5,
    kPhalanxCount = 3,
    kFingerMuscleKindCount = 4,
};

enum HumanBone
{
    kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot, kSpine, kChest,
    kNeck, kHead, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm,
    kLeftHand, kRightHand, kLeftToes, kRightToes, kLeftEye, kRightEye, kJaw,
};

struct Hand
{
    int32_t m_HandBoneIndex[kHandBoneCount];
    Hand();
};

struct alignas(16) Handle
{
    xform m_X;
    uint32_t m_ParentHumanIndex = 0xFFFFFFFFu;
    uint32_t m_ID = 0xFFFFFFFFu;
};

struct alignas(16) Collider
{
    xform m_X;
    uint32_t m_Type = 1;
    // A bone's set-up writes only some of these; the others stay 0.
    uint32_t m_XMotionType = 0;
    uint32_t m_YMotionType = 0;
    uint32_t m_ZMotionType = 0;
    float m_MinLimitX = 0.0f;
    float m_MaxLimitX = 0.0f;
    float m_MaxLimitY = 0.0f;
    float m_MaxLimitZ = 0.0f;
};

struct alignas(16) Human
{
    xform m_RootX;
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    OffsetPtr<Hand> m_LeftHand;
    OffsetPtr<Hand> m_RightHand;
    uint32_t m_HandlesCount = 0;
    OffsetPtr<Handle> m_Handles;
    uint32_t m_ColliderCount = 0;
    OffsetPtr<Collider> m_ColliderArray;
    int32_t m_HumanBoneIndex[kHumanBoneCount];
    float m_HumanBoneMass[kHumanBoneCount];
    int32_t m_ColliderIndex[kHumanBoneCount];
    float m_Scale = 1.0f;
    float m_ArmTwist = 0.5f;
    float m_ForeArmTwist = 0.5f;
    float m_UpperLegTwist = 0.5f;
    float m_LegTwist = 0.5f;
    float m_ArmStretch = 0.05f;
    float m_LegStretch = 0.05f;
    float m_FeetSpacing = 0.0f;
    bool m_HasLeftHand = false;
    bool m_HasRightHand = false;

    Human();
};

struct alignas(16) HumanGoal
{
    xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;
};

struct alignas(16) HandPose
{
    xform m_GrabX;
    float m_DoFArray[kHandMuscleCount];
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    HandPose();
};

struct alignas(16) HumanPose
{
    xform m_RootX;
    float4 m_LookAtPosition{0.0f, 0.0f, 0.0f, 0.0f};
    float4 m_LookAtWeight{0.0f, 0.0f, 0.0f, 0.0f};
    HumanGoal m_GoalArray[kHumanGoalCount];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kHumanMuscleCount];

    HumanPose();
};

/// One bit per part of a human pose: 0 root, 1-52 muscles, 53-56 goals,
/// 57 and 58 the left and right hand muscles.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;
    bool Test(uint32_t bit) const { return ((bit < 32 ? word0 >> bit : word1 >> (bit - 32)) & 1u) != 0; }
    void Set(uint32_t bit, bool on)
    {
        uint32_t& word = bit < 32 ? word0 : word1;
        const uint32_t flag = 1u << (bit & 31u);
        word = on ? (word | flag) : (word & ~flag);
    }
};

Human* CreateHuman(Skeleton* skeleton, SkeletonPose* skeletonPose, uint32_t handleCount, uint32_t colliderCount,
                   memory::Allocator& allocator);
/// Frees the handles, colliders, hands and the human; the skeleton and its
/// pose belong to the caller.
void DestroyHuman(Human* human, memory::Allocator& allocator);
Hand* CreateHand(memory::Allocator& allocator);
Handle* CreateHandleArray(memory::Allocator& allocator, uint32_t count, size_t alignment);
Collider* CreateColliderArray(memory::Allocator& allocator, uint32_t count, size_t alignment);

void HandPoseCopyMuscles(const HandPose* source, HandPose* destination);
void HumanPoseClear(HumanPose& pose);
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly);
void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, HumanPoseMask mask);
void HumanPoseMaskSetFull(HumanPoseMask& mask);
bool HumanPoseMaskHasLegs(HumanPoseMask mask);
bool HumanPoseMaskIsFull(HumanPoseMask mask);
} // namespace sarvel
