#pragma once
// What skinned meshes hand the animation module (IAnimation, among the
// module interfaces) for an animator whose hierarchy was optimised away:
// the record of one mesh's skin-matrix job over the animator's evaluated
// skeleton pose.

#include "Runtime/core/math/Matrix4x4f.h"

#include <cstdint>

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
