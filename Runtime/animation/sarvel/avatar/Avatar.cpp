/*
 * Builds and frees the blocks of data an avatar is evaluated with: the constant setup, and the
 * input, memory, workspace and output made for it. The constant comes first, because whether it is
 * human and whether it has a root motion bone decide which poses the workspace and output receive.
 * Blocks come from the allocator passed in, and the matching destroy call must be given the same
 * one. The motion output helpers at the end reset a result or copy the parts of it that a body
 * mask lets through.
 */
#include "Runtime/animation/sarvel/avatar/Avatar.h"

namespace sarvel
{
AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     Human* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator)
{
    AvatarConstant* avatar = memory::New<AvatarConstant>(allocator, 16);
    // The skeletons, poses and human are stored, not copied into new blocks here.
    // DestroyAvatarConstant leaves them alone, so they stay with the caller and must outlive the
    // avatar.
    avatar->m_AvatarSkeleton = skeleton;
    avatar->m_AvatarSkeletonPose = skeletonPose;
    avatar->m_DefaultPose = defaultPose;
    avatar->m_Human = human;
    avatar->m_RootMotionSkeleton = rootMotionSkeleton;
    avatar->m_RootMotionBoneIndex = rootMotionBoneIndex;
    avatar->m_RootMotionBoneX = rootMotionBoneX;
    // A human with a skeleton takes precedence: the root motion table is built only when this test
    // fails, so an avatar never gets both kinds of table.
    if (human != nullptr && !human->m_Skeleton.IsNull() && skeleton != nullptr)
    {
        const Skeleton* humanSkeleton = human->m_Skeleton.Get();
        int32_t* index = memory::NewArray<int32_t>(allocator, humanSkeleton->m_Count, 4);
        SkeletonBuildIndexArray(index, humanSkeleton, skeleton);
        avatar->m_HumanSkeletonIndexCount = humanSkeleton->m_Count;
        avatar->m_HumanSkeletonIndexArray = index;
        // Sized by the avatar's skeleton, where the forward table is sized by the human one. It is
        // built from the forward table, which therefore has to be filled first.
        int32_t* reverse = memory::NewArray<int32_t>(allocator, skeleton->m_Count, 4);
        SkeletonBuildReverseIndexArray(reverse, index, humanSkeleton, skeleton);
        avatar->m_HumanSkeletonReverseIndexCount = skeleton->m_Count;
        avatar->m_HumanSkeletonReverseIndexArray = reverse;
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && skeleton != nullptr)
    {
        int32_t* index = memory::NewArray<int32_t>(allocator, rootMotionSkeleton->m_Count, 4);
        SkeletonBuildIndexArray(index, rootMotionSkeleton, skeleton);
        avatar->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_Count;
        avatar->m_RootMotionSkeletonIndexArray = index;
    }
    return avatar;
}

void DestroyAvatarConstant(AvatarConstant* avatar, memory::Allocator& allocator)
{
    if (avatar == nullptr)
        return;
    // Frees just the index tables allocated in CreateAvatarConstant, then the avatar itself. They
    // go first, since their pointers are read out of the avatar.
    memory::FreeIfNotNull(avatar->m_HumanSkeletonIndexArray.Get(), allocator);
    memory::FreeIfNotNull(avatar->m_HumanSkeletonReverseIndexArray.Get(), allocator);
    memory::FreeIfNotNull(avatar->m_RootMotionSkeletonIndexArray.Get(), allocator);
    allocator.Deallocate(avatar);
}

AvatarInput* CreateAvatarInput(const AvatarConstant*, memory::Allocator& allocator)
{
    return memory::New<AvatarInput>(allocator, 4);
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    // CreateAvatarInput does not allocate this array itself. Whatever is stored here later passes
    // to the input and has to come from the same allocator.
    memory::FreeIfNotNull(input->m_GotoStateInfos, allocator);
    allocator.Deallocate(input);
}

AvatarMemory* CreateAvatarMemory(const AvatarConstant*, memory::Allocator& allocator)
{
    return memory::New<AvatarMemory>(allocator, 16);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant* avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = memory::New<AvatarWorkspace>(allocator, 16);
    if (avatar->IsHuman())
    {
        // Without an avatar skeleton a human workspace is returned with none of its poses created.
        if (avatar->m_AvatarSkeleton.IsNull())
            return workspace;
        const Skeleton* humanSkeleton = avatar->m_Human->m_Skeleton.Get();
        // Three separate poses of the human skeleton, so that one can be written while the others
        // are still being read.
        workspace->m_BodySkeletonPoseWs = CreateSkeletonPose(humanSkeleton, allocator);
        workspace->m_BodySkeletonPoseWsA = CreateSkeletonPose(humanSkeleton, allocator);
        workspace->m_BodySkeletonPoseWsB = CreateSkeletonPose(humanSkeleton, allocator);
        workspace->m_HumanPoseWs = memory::New<HumanPose>(allocator, 16);
    }
    else if (avatar->m_RootMotionBoneIndex != -1 && !avatar->m_RootMotionSkeleton.IsNull())
    {
        workspace->m_RootMotionSkeletonPoseWsA = CreateSkeletonPose(avatar->m_RootMotionSkeleton.Get(), allocator);
        workspace->m_RootMotionSkeletonPoseWsB = CreateSkeletonPose(avatar->m_RootMotionSkeleton.Get(), allocator);
    }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Both groups are handed over without asking which one CreateAvatarWorkspace built.
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWs, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsB, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsB, allocator);
    memory::FreeIfNotNull(workspace->m_HumanPoseWs, allocator);
    allocator.Deallocate(workspace);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant* avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator)
{
    AvatarOutput* output = memory::New<AvatarOutput>(allocator, 4);
    const bool human = avatar->IsHuman();
    const Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    // With a transform hierarchy, an avatar that is not human gets no skeleton pose. A human one
    // gets it either way, provided the skeleton has at least one bone.
    if (skeleton != nullptr && skeleton->m_Count > 0 && !(hasTransformHierarchy && !human))
        output->m_SkeletonPoseOutput = CreateSkeletonPose(skeleton, allocator);
    // Motion is produced for humans and for avatars with a root motion bone; others go without
    // this block.
    if (human || avatar->m_RootMotionBoneIndex != -1)
        output->m_MotionOutput = memory::New<MotionOutput>(allocator, 16);
    if (human)
    {
        output->m_HumanPoseBaseOutput = memory::New<HumanPose>(allocator, 16);
        output->m_HumanPoseOutput = memory::New<HumanPose>(allocator, 16);
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // CreateAvatarOutput does not make the dynamic values, yet they are released here, so their
    // owner is the output once they are stored in it.
    DestroyValueArray(output->m_DynamicValuesOutput, allocator);
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    memory::FreeIfNotNull(output->m_MotionOutput, allocator);
    memory::FreeIfNotNull(output->m_HumanPoseBaseOutput, allocator);
    memory::FreeIfNotNull(output->m_HumanPoseOutput, allocator);
    allocator.Deallocate(output);
}

void MotionOutputReset(MotionOutput* output)
{
    *output = MotionOutput();
}

// Fields outside the chosen groups keep what the destination already held. A human copy whose mask
// has legs but not bit 0 changes only the previous root and foot transforms.
void MotionOutputCopy(MotionOutput* destination, const MotionOutput* source, bool generic, bool human,
                      HumanPoseMask bodyMask)
{
    const bool root = bodyMask.Test(0);
    // The mask matters to human motion alone: generic motion copies these fields whatever bit 0
    // says.
    if (generic || (human && root))
    {
        destination->m_DX = source->m_DX;
        destination->m_GravityWeight = source->m_GravityWeight;
    }
    if (generic)
    {
        destination->m_MotionX = source->m_MotionX;
        destination->m_MotionStartX = source->m_MotionStartX;
        destination->m_MotionStopX = source->m_MotionStopX;
    }
    if (human && HumanPoseMaskHasLegs(bodyMask))
    {
        destination->m_PrevRootX = source->m_PrevRootX;
        destination->m_PrevLeftFootX = source->m_PrevLeftFootX;
        destination->m_PrevRightFootX = source->m_PrevRightFootX;
    }
    // Tied to the root bit and not to the legs, and never copied for purely generic motion.
    if (human && root)
        destination->m_TargetX = source->m_TargetX;
}
} // namespace sarvel
