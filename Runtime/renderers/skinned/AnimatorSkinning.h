#pragma once
// The animation module's interface as skinned meshes read it: an animator
// whose hierarchy was optimised away has no bone transforms, so a mesh maps
// its bones to the animator's skeleton nodes and takes its skin matrices
// from the evaluated skeleton pose. The module installs its one instance
// when its classes start and removes it (null) at their cleanup; without a
// module, skinned meshes have no such path.

#include "Runtime/core/math/Matrix4x4f.h"

#include <cstdint>

class Object;

/// The animator's class ID: the renderer finds it without the class.
constexpr int kAnimatorClassID = 95;

/// One skinned mesh's job: bone i takes pose node boneIndices[i].
struct AnimatorSkinMatricesJobData
{
    const void* pose = nullptr;
    const uint16_t* boneIndices = nullptr;
    Matrix4x4f rootMatrix;
    int32_t boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;
    Matrix4x4f* output = nullptr;
};

using AnimatorSkinMatricesJob = void (*)(AnimatorSkinMatricesJobData* data);

class IAnimation
{
public:
    IAnimation() = default;
    IAnimation(const IAnimation&) = delete;
    IAnimation& operator=(const IAnimation&) = delete;
    virtual ~IAnimation() = default;

    /// The animator's evaluated global skeleton pose, or null.
    virtual const void* GetGlobalSpaceSkeletonPose(Object& animator) = 0;
    /// World matrices of the nodes; false without an avatar constant.
    virtual bool CalculateSkinMatrices(Object& animator, const uint16_t* boneIndices, int32_t count,
                                       Matrix4x4f* out) = 0;
    virtual AnimatorSkinMatricesJob GetCalculateAnimatorSkinMatricesFunc() = 0;
    /// The skeleton node of each bone; false (the bone reported) when one
    /// has none, or when the animator keeps its hierarchy.
    virtual bool PathHashesToIndices(Object& animator, const uint32_t* hashes, uint32_t count, int16_t* out) = 0;
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* module);
