/*
 * Splits an avatar's data by lifetime. The constant describes the skeletons and how they map onto
 * each other, and the passes only read it. Each frame the input supplies the time step and foot
 * options, the memory carries the root and feet from one frame to the next, the workspace holds
 * scratch poses, and the output receives the results. The human steps depend on the human test
 * here before they touch the human skeleton.
 */
#pragma once
// The avatar constant (skeleton, optional human description, optional
// generic root-motion bone) and the runtime records an Animator keeps
// around it: input, persistent memory, workspace and output.

#include "Runtime/animation/sarvel/human/Human.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"

namespace sarvel
{
struct ControllerMemory;
struct ControllerWorkspace;
struct GotoStateInfo;

struct alignas(16) AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount = 0;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<Human> m_Human;
    // Entry i names the avatar node that takes human node i. Entry 0 is also the node where the
    // two skeletons are joined, and a count of 0 skips the transfer.
    uint32_t m_HumanSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    uint32_t m_HumanSkeletonReverseIndexCount = 0;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    // -1 means no such bone. Without a human as well, the avatar root is not advanced.
    int32_t m_RootMotionBoneIndex = -1;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    uint32_t m_RootMotionSkeletonIndexCount = 0;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;

    bool IsHuman() const
    {
        // The order of the tests keeps a missing human or skeleton from being dereferenced. An
        // empty skeleton counts as not human, so the passes may use node 0 without checking.
        const Human* human = m_Human.Get();
        return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count > 0;
    }
};

/// A human avatar: not null and with a human skeleton.
inline bool IsHumanAvatar(const AvatarConstant* avatar) { return avatar != nullptr && avatar->IsHuman(); }

struct alignas(16) MotionOutput
{
    // The frame's root step. For a human its translation is still to be multiplied by the human's
    // scale.
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0.0f;
};

struct AvatarInput
{
    GotoStateInfo* m_GotoStateInfos = nullptr;
    float m_DeltaTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetNormalizedTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_LayersAffectMassCenter = false;
};

struct alignas(16) AvatarMemory
{
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    xform m_AvatarX;
    // Where the feet goals ended last frame, from which stabilisation starts its limited step.
    xform m_LeftFootX;
    xform m_RightFootX;
    float4 m_Pivot{0.0f, 0.0f, 0.0f, 0.0f};
    float m_PivotWeight = 0.5f;
    // While true, stabilisation is skipped.
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct alignas(16) AvatarWorkspace
{
    // The body pose in human skeleton nodes. The A and B poses are scratch that successive passes
    // overwrite.
    SkeletonPose* m_BodySkeletonPoseWs = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsA = nullptr;
    SkeletonPose* m_BodySkeletonPoseWsB = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsA = nullptr;
    SkeletonPose* m_RootMotionSkeletonPoseWsB = nullptr;
    HumanPose* m_HumanPoseWs = nullptr;
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    xform m_AvatarX;
    // In order: left foot move, left foot turn, right foot move, right foot turn, all per second.
    float4 m_FeetSpeed{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_IKOnFeet = false;
};

struct AvatarOutput
{
    ValueArray* m_DynamicValuesOutput = nullptr;
    SkeletonPose* m_SkeletonPoseOutput = nullptr;
    MotionOutput* m_MotionOutput = nullptr;
    HumanPose* m_HumanPoseBaseOutput = nullptr;
    HumanPose* m_HumanPoseOutput = nullptr;
};

AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     Human* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator);
void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator);
AvatarInput* CreateAvatarInput(const AvatarConstant* avatar, memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
AvatarMemory* CreateAvatarMemory(const AvatarConstant* avatar, memory::Allocator& allocator);
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant* avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);
AvatarOutput* CreateAvatarOutput(const AvatarConstant* avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);
void MotionOutputReset(MotionOutput* output);
void MotionOutputCopy(MotionOutput* destination, const MotionOutput* source, bool generic, bool human,
                      HumanPoseMask bodyMask);
} // namespace sarvel
