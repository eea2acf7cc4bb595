#pragma once
// The quaternion operations of the script API beside those of Quaternionf.h:
// rotations about axes of any length, the axis and angle of a rotation, and
// the normalised linear blend. Single precision throughout.

#include "Runtime/core/math/Quaternionf.h"

#include <cmath>

/// q / |q|, or identity when |q| is below the vector epsilon.
inline Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    if (length < Vector3f::epsilon)
        return Quaternionf::identity;
    return q / length;
}

/// The rotation by twice halfAngle (radians) about axis, which need not be of
/// unit length; identity for an axis not longer than 1e-6.
inline Quaternionf AxisHalfAngleToQuaternion(const Vector3f& axis, float halfAngle)
{
    const float length = Magnitude(axis);
    if (!(length > 1e-6f))
        return Quaternionf::identity;
    const float s = std::sin(halfAngle) / length;
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle));
}

/// The unit axis and the angle (radians, 0..2π) of the rotation; (1, 0, 0)
/// for a rotation by nothing. q need not be of unit length.
inline void QuaternionToAxisAngle(const Quaternionf& rotation, Vector3f* axis, float* angle)
{
    const Quaternionf q = NormalizeOrIdentity(rotation);
    *angle = 2.0f * std::acos(q.w);
    if (std::fabs(*angle) < 1e-6f)
    {
        *axis = Vector3f::xAxis;
        return;
    }
    const float invSin = 1.0f / std::sqrt(1.0f - q.w * q.w);
    *axis = Vector3f(q.x * invSin, q.y * invSin, q.z * invSin);
}

/// a + t (b - a) divided by its length, with b turned to a's side first; t is
/// used as given and nothing guards a zero length.
inline Quaternionf NormalizedLerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    const Quaternionf near = Dot(a, b) < 0.0f ? -b : b;
    return Normalize(a + t * (near - a));
}
