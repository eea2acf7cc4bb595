/*
 * Converts rotations between quaternions, matrices, Euler angles and axis-angle form, and
 * interpolates and compares them. Quaternions become matrices through one shared template. The
 * look and from-to rotations go the other way: they are built as a 3x3 matrix first and then read
 * back by MatrixToQuaternion.
 */
#include "Runtime/core/math/Quaternionf.h"

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/QuaternionRotation.h"

#include <algorithm>
#include <cmath>

Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    float halfAngle = angle * 0.5f;
    float s = std::sin(halfAngle);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle));
}

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    return RotateVectorByQuatInline(q, v);
}

namespace
{
// Fills only the upper 3x3 block, through Get(row, column), so it serves both matrix types. The
// factor 2 is folded into x2, y2 and z2. For a quarter turn about z, z = w = 0.7071, so zz and wz
// are 1 and column 0 becomes (0, 1, 0): x turns to y.
template <class Matrix>
void WriteRotation(const Quaternionf& q, Matrix& m)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    m.Get(0, 0) = 1.0f - (yy + zz);
    m.Get(1, 0) = xy + wz;
    m.Get(2, 0) = xz - wy;
    m.Get(0, 1) = xy - wz;
    m.Get(1, 1) = 1.0f - (xx + zz);
    m.Get(2, 1) = yz + wx;
    m.Get(0, 2) = xz + wy;
    m.Get(1, 2) = yz - wx;
    m.Get(2, 2) = 1.0f - (xx + yy);
}
}

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& m)
{
    WriteRotation(q, m);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& m)
{
    WriteRotation(q, m);
    // WriteRotation leaves these seven elements alone, and m may arrive uninitialised.
    m.Get(3, 0) = m.Get(3, 1) = m.Get(3, 2) = 0.0f;
    m.Get(0, 3) = m.Get(1, 3) = m.Get(2, 3) = 0.0f;
    m.Get(3, 3) = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // For a rotation matrix the trace is 4w² - 1, so this branch has s above 1 and divides safely.
    // The identity has trace 3: s = 2, w = 1, and x, y, z are 0.
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        q.w = 0.5f * s;
        s = 0.5f / s;
        q.x = s * (m.Get(2, 1) - m.Get(1, 2));
        q.y = s * (m.Get(0, 2) - m.Get(2, 0));
        q.z = s * (m.Get(1, 0) - m.Get(0, 1));
    }
    else
    {
        // Build from the largest diagonal element to stay away from sqrt of ~0.
        static const int kNext[3] = {1, 2, 0};
        int i = m.Get(0, 0) < m.Get(1, 1) ? 1 : 0;
        if (m.Get(i, i) < m.Get(2, 2))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];
        // i, j, k run in cyclic order, which keeps the signs of the differences right. A half turn
        // about x has diagonal (1, -1, -1): i = 0, s = 2, so x = 1 and w = 0.
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = 0.5f * s;
        s = 0.5f / s;
        q.w = s * (m.Get(k, j) - m.Get(j, k));
        q[j] = s * (m.Get(j, i) + m.Get(i, j));
        q[k] = s * (m.Get(k, i) + m.Get(i, k));
    }
    // Takes out the length error left by rounding or a slightly non-orthonormal matrix.
    q /= Magnitude(q);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    Quaternionf qx(std::sin(euler.x * 0.5f), 0.0f, 0.0f, std::cos(euler.x * 0.5f));
    Quaternionf qy(0.0f, std::sin(euler.y * 0.5f), 0.0f, std::cos(euler.y * 0.5f));
    Quaternionf qz(0.0f, 0.0f, std::sin(euler.z * 0.5f), std::cos(euler.z * 0.5f));
    return qy * qx * qz;
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    Vector3f euler = Vector3f::zero;
    MatrixToEuler(m, euler);
    return euler;
}

Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2In, float t)
{
    Quaternionf q2 = q2In;
    float cosine = Dot(q1, q2);
    // q and -q are the same rotation; negating one end when the dot is negative selects the
    // shorter arc.
    if (cosine < 0.0f)
    {
        cosine = -cosine;
        q2 = -q2;
    }
    if (cosine < 0.95f)
    {
        float angle = std::acos(cosine);
        return (q1 * std::sin((1.0f - t) * angle) + q2 * std::sin(t * angle)) / std::sin(angle);
    }
    // Close rotations: sin(angle) is too small to divide by, and the chord is
    // close enough to the arc.
    return Normalize(q1 + t * (q2 - q1));
}

float AngularDistance(const Quaternionf& q1, const Quaternionf& q2)
{
    // The absolute value makes q and -q count as equal, and the cap keeps a dot rounded just above
    // 1 from turning acos into NaN. A dot of 0 gives π.
    return 2.0f * std::acos(std::min(std::fabs(Dot(q1, q2)), 1.0f));
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, &m))
        return false;
    MatrixToQuaternion(m, *out);
    return true;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < Vector3f::epsilon || toLength < Vector3f::epsilon)
        return Quaternionf::identity;
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}
