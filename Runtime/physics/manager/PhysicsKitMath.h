#pragma once
// Conversions between the engine's math types and the physics kit's. The
// kit's 3x3 matrices are row-major, the engine's column-major; both
// multiply column vectors. Included only by the module's .cpp files.

#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

#include <algorithm>
#include <cmath>

inline NxVec3 ToNx(const Vector3f& v)
{
    return NxVec3(v.x, v.y, v.z);
}

inline Vector3f ToVector3f(const NxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

inline NxQuat ToNx(const Quaternionf& q)
{
    return NxQuat(q.x, q.y, q.z, q.w);
}

inline Quaternionf ToQuaternionf(const NxQuat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

inline NxMat33 ToNx(const Matrix3x3f& m)
{
    NxMat33 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            r.m[row][column] = m.Get(row, column);
    return r;
}

/// A script's rotation made unit (as the Transform makes its own), scaled
/// first so that huge parts do not overflow: the kit's matrix of a
/// quaternion of another length is no rotation. A non-finite one is left for
/// the kit to refuse and report; an all-zero one is the identity.
inline Quaternionf UnitRotation(const Quaternionf& q)
{
    const float largest = std::max({std::fabs(q.x), std::fabs(q.y), std::fabs(q.z), std::fabs(q.w)});
    if (!std::isfinite(largest))
        return q;
    if (largest == 0.0f)
        return Quaternionf::identity;
    const Quaternionf s(q.x / largest, q.y / largest, q.z / largest, q.w / largest);
    const float length = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z + s.w * s.w);
    return Quaternionf(s.x / length, s.y / length, s.z / length, s.w / length);
}

/// The rotation of a unit quaternion, by the kit's formula.
inline NxMat33 RotationToNx(const Quaternionf& q)
{
    return NxMat33::fromQuat(ToNx(q));
}

inline NxMat34 PoseToNx(const Vector3f& position, const Quaternionf& rotation)
{
    return NxMat34{RotationToNx(rotation), ToNx(position)};
}

/// The rotation of a pose as a quaternion (trace method).
inline Quaternionf ToQuaternionf(const NxMat33& m)
{
    return ToQuaternionf(m.toQuat());
}
