#pragma once
// A 3x3 float matrix, column-major on column vectors: element (row r, column c)
// is at index r + 3c, and M * v maps v. Used for rotations, normal matrices and
// the conversions between quaternions, look directions and Euler angles.

#include "Runtime/core/math/Vector3f.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() = default;
    /// The nine elements in memory (column-major) order.
    constexpr explicit Matrix3x3f(const float (&data)[9])
    {
        for (int i = 0; i < 9; ++i)
            m_Data[i] = data[i];
    }
    /// Rotation by angle (radians) about the unit axis.
    Matrix3x3f(const Vector3f& axis, float angle) { SetAxisAngle(axis, angle); }
    explicit Matrix3x3f(const Matrix4x4f& m) { FromMatrix4x4(m); }

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetColumn(int column) const
    {
        return Vector3f(m_Data[column * 3], m_Data[column * 3 + 1], m_Data[column * 3 + 2]);
    }
    void SetColumn(int column, const Vector3f& v)
    {
        m_Data[column * 3] = v.x;
        m_Data[column * 3 + 1] = v.y;
        m_Data[column * 3 + 2] = v.z;
    }

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    /// Mᵀ * v: the inverse mapping when the matrix is a rotation.
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                        m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                        m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z);
    }

    /// The upper-left block of m.
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& m);
    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    /// Rows 0, 1, 2 become a, b, c: the inverse of an orthonormal basis given as columns.
    Matrix3x3f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix3x3f& SetScale(const Vector3f& scale);
    /// Right-handed rotation by angle (radians) about axis; the axis is not normalised.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    /// The rotation taking the unit vector from onto the unit vector to.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);
    Matrix3x3f& Transpose();
    /// In place; false, with the matrix all zeros, when it is singular.
    bool Invert();
    /// Invert, then transpose: the normal matrix. Fails as Invert does.
    bool InvertTranspose();
    /// this = this * other.
    Matrix3x3f& MultiplyInPlace(const Matrix3x3f& other);
    Matrix3x3f& operator*=(float s);

    static const Matrix3x3f identity;
};

inline constexpr Matrix3x3f Matrix3x3f::identity({1, 0, 0, 0, 1, 0, 0, 0, 1});

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);
inline Vector3f operator*(const Matrix3x3f& m, const Vector3f& v) { return m.MultiplyVector3(v); }

/// Euler angles (radians, each wrapped into 0..2π) of a rotation applied Z, then X,
/// then Y. False in the two gimbal cases, where z is 0 and y carries the rest.
bool MatrixToEuler(const Matrix3x3f& matrix, Vector3f& euler);
/// The basis whose z axis is view and whose y axis lies in the plane of view and
/// up. Degenerate input gives the identity and false; a result that is not
/// orthonormal gives false and leaves out untouched.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out);
