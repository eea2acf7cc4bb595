#pragma once
// The transform-type bits that describe a scale (shared with the renderers,
// which pick their normal handling from them) and the change mask that
// "OnTransformChanged" carries.

#include "Runtime/core/math/Vector3f.h"

#include <cmath>

/// Transform-type bits of a scale or a world matrix.
enum TransformType
{
    NoScale = 0,
    UniformScale = 1,
    NonUniformScale = 2,
    /// An odd number of mirrorings: the determinant is negative.
    OddNegativeScale = 4,
};

/// Bits of the mask handed to Transform::NotifyTransformChanged.
enum TransformChangeMask
{
    PositionChanged = 1,
    RotationChanged = 2,
    ScaleChanged = 8,
    ParentChanged = 0x20,

    PositionAndRotationChanged = PositionChanged | RotationChanged,
    /// Scale writes and awakening: the whole local pose may differ.
    LocalPoseChanged = PositionChanged | RotationChanged | ScaleChanged,
    /// Reset and re-parenting with the local values kept.
    LocalPoseAndParentChanged = LocalPoseChanged | ParentChanged,
};

/// The transform-type bits of a local scale alone. A negative uniform scale
/// counts as non-uniform, so that the renderers never treat a mirror as a plain
/// factor; a NaN component gives NonUniformScale.
inline int ComputeScaleTransformType(const Vector3f& s)
{
    constexpr float kEpsilon = 1e-4f;
    if (std::fabs(s.x - s.y) < kEpsilon && std::fabs(s.y - s.z) < kEpsilon)
    {
        if (std::fabs(s.x - 1.0f) < kEpsilon)
            return NoScale;
        if (s.x < 0.0f)
            return NonUniformScale | OddNegativeScale;
        return UniformScale;
    }
    if ((s.x * s.y) * s.z < 0.0f)
        return NonUniformScale | OddNegativeScale;
    return NonUniformScale;
}

/// UniformScale is meaningless next to NonUniformScale.
inline int ClearUniformUnderNonUniform(int bits)
{
    return (bits & NonUniformScale) != 0 ? (bits & ~UniformScale) : bits;
}
