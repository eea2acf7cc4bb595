/*
 * Feeds skinned meshes with matrices from the nodes of an animator's skeleton. A mesh first turns
 * its bone path hashes into node indices, then asks for matrices by those indices, either directly
 * or through a job function that also applies the root matrix and the bind poses. The direct way
 * falls back on the avatar's default pose while the animator has no evaluated one. A single
 * instance, held in a file-level pointer, is registered as the animation module and withdrawn
 * before it is deleted.
 */
#include "Runtime/animation/animator/SarvelAnimation.h"

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Transform.h"

namespace
{
SarvelAnimation* g_SarvelAnimation = nullptr;

Matrix4x4f NodeMatrix(const sarvel::xform& x)
{
    Matrix4x4f matrix;
    matrix.SetTRS(ToVector3(x.t), ToQuaternion(x.q), ToVector3(x.s));
    return matrix;
}

// Works in two passes over one buffer: the node matrices are written to output first, then the
// batch multiply reads them there and overwrites them with the skin matrices. output therefore
// needs room for boneCount matrices.
void CalculateAnimatorSkinMatricesJob(AnimatorSkinMatricesJobData* data)
{
    const sarvel::SkeletonPose& pose = *static_cast<const sarvel::SkeletonPose*>(data->pose);
    const sarvel::xform* nodes = pose.m_X.Get();
    for (int32_t i = 0; i < data->boneCount; ++i)
    {
        const uint16_t node = data->boneIndices[i];
        // The table was made from this skeleton; a node past it stays identity.
        data->output[i] = node < pose.m_Count ? NodeMatrix(nodes[node]) : Matrix4x4f::identity;
    }
    MultiplyMatrixArrayWithBaseNEON(data->rootMatrix.m_Data, data->output->m_Data, data->bindPoses->m_Data,
                                    data->output->m_Data, data->boneCount);
}

// The pose must already be in global space, since no parent is applied here, and neither are bind
// poses.
void WriteNodeMatrices(const sarvel::SkeletonPose& pose, const uint16_t* boneIndices, int32_t count, Matrix4x4f* out)
{
    const sarvel::xform* nodes = pose.m_X.Get();
    for (int32_t i = 0; i < count; ++i)
        out[i] = boneIndices[i] < pose.m_Count ? NodeMatrix(nodes[boneIndices[i]]) : Matrix4x4f::identity;
}
} // namespace

// Null without avatar bindings, which sends CalculateSkinMatrices to the default pose.
const void* SarvelAnimation::GetGlobalSpaceSkeletonPose(Object& object)
{
    Animator& animator = static_cast<Animator&>(object);
    if (animator.GetRecords().avatarBindings == nullptr)
        return nullptr;
    return animator.GetSkeletonPoseOutput();
}

bool SarvelAnimation::CalculateSkinMatrices(Object& object, const uint16_t* boneIndices, int32_t count, Matrix4x4f* out)
{
    Animator& animator = static_cast<Animator&>(object);
    if (const void* pose = GetGlobalSpaceSkeletonPose(object))
    {
        WriteNodeMatrices(*static_cast<const sarvel::SkeletonPose*>(pose), boneIndices, count, out);
        return true;
    }
    // The animator's own constant is preferred; when it has none with a skeleton, the constant is
    // taken from the avatar asset itself.
    const sarvel::AvatarConstant* avatar = animator.GetAvatarConstant();
    if (avatar == nullptr || avatar->m_AvatarSkeleton.IsNull())
    {
        const Avatar* asset = animator.GetAvatar();
        avatar = asset != nullptr ? asset->GetAsset() : nullptr;
    }
    const sarvel::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const sarvel::SkeletonPose* defaults = avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
    Transform* transform = animator.GetGameObjectPtr() != nullptr ? animator.GetGameObjectPtr()->GetTransformPtr()
                                                                    : nullptr;
    // An empty skeleton is refused as well, because node 0 is written below.
    if (skeleton == nullptr || defaults == nullptr || transform == nullptr || skeleton->m_Count == 0)
        return false;
    // Never evaluated: the default pose placed where the animator stands.
    sarvel::memory::SarvelAllocator allocator(kMemTempAlloc);
    sarvel::SkeletonPose* pose = sarvel::CreateSkeletonPose(skeleton, allocator);
    sarvel::SkeletonPoseCopy(defaults, pose);
    // Node 0 takes the animator's world transform in place of its default value, so the global
    // pass carries the whole skeleton into world space. With the animator at (5, 0, 0), no
    // rotation and unit scale, a child node at local (0, 1, 0) ends up at (5, 1, 0).
    sarvel::xform& root = pose->m_X[0];
    root.t = ToFloat4(transform->GetPosition());
    root.q = ToFloat4(transform->GetRotation());
    const Vector3f scale = transform->GetWorldScaleLossy();
    root.s = sarvel::float4(scale.x, scale.y, scale.z, 1.0f);
    // Runs in place: from here on the pose holds global values and the local ones are gone.
    sarvel::SkeletonPoseComputeGlobal(skeleton, pose, pose);
    WriteNodeMatrices(*pose, boneIndices, count, out);
    sarvel::DestroySkeletonPose(pose, allocator);
    return true;
}

AnimatorSkinMatricesJob SarvelAnimation::GetCalculateAnimatorSkinMatricesFunc()
{
    return &CalculateAnimatorSkinMatricesJob;
}

// Fails at once while the animator still has its transforms. The first hash without a node ends
// the loop with a logged error, so after false the later entries of out are unwritten.
bool SarvelAnimation::PathHashesToIndices(Object& object, const uint32_t* hashes, uint32_t count, int16_t* out)
{
    Animator& animator = static_cast<Animator&>(object);
    if (animator.GetHasTransformHierarchy())
        return false;
    const sarvel::AvatarConstant* avatar = animator.GetAvatarConstant();
    const sarvel::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t node = sarvel::SkeletonFindNode(skeleton, hashes[i]);
        out[i] = static_cast<int16_t>(node);
        // The index is stored in 16 signed bits: node 32767 still fits, while 32768 would turn
        // negative, so it is treated like a node that was not found.
        if (node >= 0 && node <= 0x7FFF)
            continue;
        out[i] = -1;
        const Avatar* asset = animator.GetAvatar();
        const std::string message = FormatString(
            "The input bones do not match the skeleton of the Avatar(%s).\nPlease check if the Avatar is generated in "
            "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.",
            asset != nullptr ? asset->GetName() : "");
        ReportLogEntry(message.c_str(), 0, "", 0, kLogModeError, asset != nullptr ? asset->GetInstanceID() : 0);
        return false;
    }
    return true;
}

void CreateSarvelAnimation()
{
    // A second call keeps the instance and only registers it again.
    if (g_SarvelAnimation == nullptr)
        g_SarvelAnimation = VELTO_NEW(SarvelAnimation, kMemNewDelete)();
    SetIAnimation(g_SarvelAnimation);
}

void CleanupSarvelAnimation()
{
    // Unregistered before the delete, so the module pointer never refers to a destroyed object.
    SetIAnimation(nullptr);
    if (g_SarvelAnimation != nullptr)
        VELTO_DELETE(g_SarvelAnimation, kMemNewDelete);
    g_SarvelAnimation = nullptr;
}
