#pragma once
// The record an animator with root motion sends with "OnAnimatorMoveBuiltin"
// (message data type kMessageParameterAnimatorRootMotion) to the components
// of its game object before it moves the Transform itself; a handler (the
// 2D and 3D rigid bodies, the character controller) that sets handled keeps
// the animator off the Transform.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

#include <cmath>

struct AnimatorRootMotion
{
    Vector3f deltaPosition;
    Quaternionf targetRotation;
    float gravityWeight;
    bool handled;
};

/// Whether the record's delta and rotation are finite: a handler moves
/// nothing by a record that is not.
inline bool IsFiniteRootMotion(const AnimatorRootMotion& motion)
{
    const Vector3f& d = motion.deltaPosition;
    const Quaternionf& q = motion.targetRotation;
    return std::isfinite(d.x + d.y + d.z) && std::isfinite(q.x + q.y + q.z + q.w);
}
