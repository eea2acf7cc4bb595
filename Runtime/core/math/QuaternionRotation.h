#pragma once
// The rotation of a vector by a unit quaternion, inline for the hot paths: a
// transform's world position takes one per parent, and as a call each one
// returns its vector through the stack. RotateVectorByQuat is this same code
// out of line, so both give the same bits.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

inline Vector3f RotateVectorByQuatInline(const Quaternionf& q, const Vector3f& v)
{
    // v + 2w(u x v) + 2u x (u x v), u the vector part: fewer products than q v q*.
    const Vector3f u(q.x, q.y, q.z);
    const Vector3f t = 2.0f * Cross(u, v);
    return v + q.w * t + Cross(u, t);
}
