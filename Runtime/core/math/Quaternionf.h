#pragma once
// Rotations as quaternions (x, y, z, w), identity (0, 0, 0, 1). Products are
// Hamilton products and q * r applies r first. Euler angles (radians) are applied
// Z, then X, then Y: the quaternion of (x, y, z) is qy(y) * qx(x) * qz(z).

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/math/Vector3f.h"

#include <cmath>

class Matrix4x4f;

class Quaternionf
{
public:
    float x, y, z, w;

    Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    constexpr bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    constexpr bool operator!=(const Quaternionf& q) const { return !(*this == q); }

    Quaternionf& operator+=(const Quaternionf& q) { x += q.x; y += q.y; z += q.z; w += q.w; return *this; }
    Quaternionf& operator-=(const Quaternionf& q) { x -= q.x; y -= q.y; z -= q.z; w -= q.w; return *this; }
    Quaternionf& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    Quaternionf& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
    Quaternionf& operator*=(const Quaternionf& q);

    static const Quaternionf identity;
};

inline constexpr Quaternionf Quaternionf::identity(0.0f, 0.0f, 0.0f, 1.0f);

constexpr Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
constexpr Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
constexpr Quaternionf operator-(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, -q.w); }
constexpr Quaternionf operator*(const Quaternionf& q, float s) { return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s); }
constexpr Quaternionf operator*(float s, const Quaternionf& q) { return q * s; }
constexpr Quaternionf operator/(const Quaternionf& q, float s) { return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s); }
/// Hamilton product: (s·v + t·u + u×v, s·t − u·v) for q = (u, s), r = (v, t).
constexpr Quaternionf operator*(const Quaternionf& q, const Quaternionf& r)
{
    return Quaternionf(q.w * r.x + r.w * q.x + (q.y * r.z - q.z * r.y),
                       q.w * r.y + r.w * q.y + (q.z * r.x - q.x * r.z),
                       q.w * r.z + r.w * q.z + (q.x * r.y - q.y * r.x),
                       q.w * r.w - (q.x * r.x + q.y * r.y + q.z * r.z));
}
inline Quaternionf& Quaternionf::operator*=(const Quaternionf& q) { return *this = *this * q; }

constexpr float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
constexpr Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
/// The inverse of a unit quaternion (its conjugate).
constexpr Quaternionf Inverse(const Quaternionf& q) { return Conjugate(q); }
inline bool CompareApproximately(const Quaternionf& a, const Quaternionf& b, float epsilon = Vector3f::epsilon)
{
    return SqrMagnitude(a - b) < epsilon * epsilon;
}

/// Rotation by angle (radians) about the unit axis.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle);
/// v rotated by the unit quaternion q.
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);
inline Vector3f operator*(const Quaternionf& q, const Vector3f& v) { return RotateVectorByQuat(q, v); }

/// The rotation matrix of a unit quaternion.
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& m);
/// The rotation matrix of a unit quaternion, with zero translation.
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& m);
/// The normalised quaternion of a rotation matrix.
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);
/// Euler angles (radians) to qy(y) * qx(x) * qz(z); not normalised further.
Quaternionf EulerToQuaternion(const Vector3f& euler);
/// Euler angles (radians, each in 0..2π) of a unit quaternion.
Vector3f QuaternionToEuler(const Quaternionf& q);
/// Spherical interpolation along the shorter arc; t is not clamped.
Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t);
/// The angle (radians) between two rotations.
float AngularDistance(const Quaternionf& q1, const Quaternionf& q2);
/// The rotation looking along view with up as the up hint; false, leaving out
/// untouched, when no such rotation can be built.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* out);
/// The shortest rotation taking from onto to; identity when either is near zero.
Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to);
