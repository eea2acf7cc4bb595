/*
 * Builds, combines, inverts and takes apart 3x3 rotation and scale matrices. The setters overwrite
 * the whole matrix and return it for chaining, while inversion is borrowed from the 4x4
 * elimination by widening the matrix and copying its upper-left block back. Products are formed in
 * a separate matrix, so a matrix can be multiplied by itself. The two free conversions at the end
 * report degenerate directions and angles through their bool result.
 */
#include "Runtime/core/math/Matrix3x3f.h"

#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Matrix4x4f.h"

#include <cmath>
#include <utility>

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& e : m_Data)
        e = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = a[column];
        Get(1, column) = b[column];
        Get(2, column) = c[column];
    }
    return *this;
}

// Indices 0, 4 and 8 are the diagonal, because element (r, r) sits at r + 3r.
Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    SetZero();
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

// Rodrigues' formula, written out per element. For a quarter turn about z, c is 0 and s is 1, so
// column 0 becomes (0, 1, 0): x goes to y. An axis that is not of unit length gives a matrix that
// is no longer a pure rotation.
Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float s = std::sin(angle);
    float c = std::cos(angle);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = c + t * x * x;
    Get(1, 0) = t * x * y + z * s;
    Get(2, 0) = t * x * z - y * s;
    Get(0, 1) = t * x * y - z * s;
    Get(1, 1) = c + t * y * y;
    Get(2, 1) = t * y * z + x * s;
    Get(0, 2) = t * x * z + y * s;
    Get(1, 2) = t * y * z - x * s;
    Get(2, 2) = c + t * z * z;
    return *this;
}

// Möller and Hughes, "Efficiently building a matrix to rotate one vector to
// another" (1999): no trigonometry, and a separate path for opposite vectors
// where the cross product vanishes.
Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    // The cosine of the angle, provided that both vectors have unit length. The thresholds and
    // formulas below rest on that.
    float e = Dot(from, to);
    float m[3][3];
    if (static_cast<double>(e) > 0.999999)
        return SetIdentity();

    if (static_cast<double>(e) < -0.999999)
    {
        // Half turn about an axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y);
        // When from runs along x, its y and z are near 0 and so is the first candidate. The second
        // is built from x and z and cannot vanish as well, so Normalize gets a usable length.
        if (Dot(left, left) < 1e-6f)
            left = Vector3f(-from.z, 0.0f, from.x);
        left = Normalize(left);
        Vector3f up = Cross(left, from);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = -from[r] * from[c] + up[r] * up[c] - left[r] * left[c];
    }
    else
    {
        Vector3f v = Cross(from, to);
        // For unit vectors this equals 1 / (1 + e), which is why the opposite case, where e nears
        // -1, is handled above. From x to y gives e = 0, v = (0, 0, 1) and h = 1, and column 0
        // comes out as (0, 1, 0).
        float h = (1.0f - e) / Dot(v, v);
        float hvx = h * v.x;
        float hvz = h * v.z;
        float hvxy = hvx * v.y;
        float hvxz = hvx * v.z;
        float hvyz = hvz * v.y;
        m[0][0] = e + hvx * v.x;
        m[0][1] = hvxy - v.z;
        m[0][2] = hvxz + v.y;
        m[1][0] = hvxy + v.z;
        m[1][1] = e + h * v.y * v.y;
        m[1][2] = hvyz - v.x;
        m[2][0] = hvxz - v.y;
        m[2][1] = hvyz + v.x;
        m[2][2] = e + hvz * v.z;
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = m[r][c];
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert()
{
    // One matrix can be both input and output, since the elimination works on its own copy. On
    // failure it holds zeros, which the copy back passes on to this matrix.
    Matrix4x4f wide(*this);
    bool success = InvertMatrix4x4ByElimination(wide, wide);
    FromMatrix4x4(wide);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    bool success = Invert();
    Transpose();
    return success;
}

Matrix3x3f& Matrix3x3f::MultiplyInPlace(const Matrix3x3f& other)
{
    *this = *this * other;
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(float s)
{
    for (float& e : m_Data)
        e *= s;
    return *this;
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f out;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                                   a.Get(row, 2) * b.Get(2, column);
    return out;
}

namespace
{
// Into 0..2π with a little slack on both ends, so angles a hair below 0 (or 2π)
// stay where they are instead of jumping a full turn.
float MakePositive(float angle)
{
    // One turn is enough, because asin and atan2 return values within -π..π.
    if (angle < -0.0001f)
        return angle + kTwoPI;
    if (angle > 6.2830853f)
        return angle - kTwoPI;
    return angle;
}
}

// For the order Z, X, Y, element (1, 2) is -sin x, and cos x scales the elements that give y and
// z. Near x = ±90° those elements fade to 0 and atan2 would return noise, so beyond 0.999 y is
// taken from row 0 instead.
bool MatrixToEuler(const Matrix3x3f& matrix, Vector3f& euler)
{
    float m12 = matrix.Get(1, 2);
    if (m12 < 0.999f)
    {
        if (m12 > -0.999f)
        {
            euler.x = MakePositive(std::asin(-m12));
            euler.y = MakePositive(std::atan2(matrix.Get(0, 2), matrix.Get(2, 2)));
            euler.z = MakePositive(std::atan2(matrix.Get(1, 0), matrix.Get(1, 1)));
            return true;
        }
        // Looking straight down: only y - z is defined, so z takes 0.
        euler.x = kHalfPI;
        euler.y = MakePositive(std::atan2(matrix.Get(0, 1), matrix.Get(0, 0)));
        euler.z = 0.0f;
        return false;
    }
    // This is 3π/2, or -90° wrapped to positive. Here y and z turn about the same line, so only y
    // + z can be recovered and y takes it all.
    euler.x = 4.712389f;
    euler.y = MakePositive(std::atan2(-matrix.Get(0, 1), matrix.Get(0, 0)));
    euler.z = 0.0f;
    return false;
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out)
{
    float viewLength = Magnitude(view);
    if (viewLength < Vector3f::epsilon)
    {
        out->SetIdentity();
        return false;
    }
    Vector3f z = view / viewLength;

    Vector3f x = Cross(up, z);
    float xLength = Magnitude(x);
    // The cross product also vanishes when up is parallel to view, or has almost no length itself,
    // as no sideways axis is defined then.
    if (xLength < Vector3f::epsilon)
    {
        out->SetIdentity();
        return false;
    }
    x /= xLength;

    // z and x are perpendicular unit vectors by now, so y needs no normalising, just the check
    // below. View (0, 0, 2) with up (0, 1, 0) gives x = (1, 0, 0) and y = (0, 1, 0), the identity.
    Vector3f y = Cross(z, x);
    if (std::fabs(SqrMagnitude(y) - 1.0f) >= 1e-6f)
        return false;

    out->SetColumn(0, x);
    out->SetColumn(1, y);
    out->SetColumn(2, z);
    return true;
}
