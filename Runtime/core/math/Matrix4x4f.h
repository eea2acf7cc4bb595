#pragma once
// A 4x4 float matrix, column-major on column vectors: element (row r, column c)
// is at index r + 4c, the translation sits in elements 12, 13, 14 and the bottom
// row in 3, 7, 11, 15. In a product A * B, B is applied first.

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"

class Quaternionf;

class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() = default;
    Matrix4x4f(const Matrix4x4f& other) = default;
    Matrix4x4f& operator=(const Matrix4x4f& other) = default;
    /// The sixteen elements in memory (column-major) order.
    constexpr explicit Matrix4x4f(const float (&data)[16])
    {
        for (int i = 0; i < 16; ++i)
            m_Data[i] = data[i];
    }
    explicit Matrix4x4f(const Matrix3x3f& m) { FromMatrix3x3(m); }

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    void SetPosition(const Vector3f& v) { m_Data[12] = v.x; m_Data[13] = v.y; m_Data[14] = v.z; }
    Vector4f GetColumn(int column) const
    {
        return Vector4f(m_Data[column * 4], m_Data[column * 4 + 1], m_Data[column * 4 + 2], m_Data[column * 4 + 3]);
    }
    Vector4f GetRow(int row) const { return Vector4f(m_Data[row], m_Data[row + 4], m_Data[row + 8], m_Data[row + 12]); }

    /// The affine map of a point: 3x3 block times p plus the translation.
    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    /// The 3x3 block times v.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    Vector4f MultiplyVector4(const Vector4f& v) const;
    /// M * (p, 1) divided by its w; false (and the undivided point) when w is 0.
    bool PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f& out) const;

    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& m);
    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    /// True when every element is strictly within epsilon of the identity's.
    bool IsIdentity(float epsilon = Vector3f::epsilon) const;
    /// Evaluated in double precision throughout.
    double GetDeterminant() const;
    /// this = this * other.
    Matrix4x4f& operator*=(const Matrix4x4f& other);
    /// out = a * b for affine a and b; out's bottom row becomes (0, 0, 0, 1).
    static void MultiplyAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

    /// Rows 0..2 of the 3x3 block become a, b, c; no translation.
    Matrix4x4f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    /// Columns 0, 1, 2 become x, y, z and column 3 the position.
    Matrix4x4f& SetPositionAndBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetScale(const Vector3f& scale);
    /// Post-multiplies by a scale: columns 0, 1, 2 times scale.x, .y, .z.
    Matrix4x4f& Scale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    /// Post-multiplies by a translation.
    Matrix4x4f& Translate(const Vector3f& translation);
    Matrix4x4f& Transpose();
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    /// The inverse of SetTR with the same unit rotation.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);

    /// Right-handed perspective projection to clip z -1..1; fovy in degrees.
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    /// As SetPerspective with aspect 1, given the cotangent of half the field of view.
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// Off-centre perspective; note the order top before bottom.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);

    static const Matrix4x4f identity;
};

inline constexpr Matrix4x4f Matrix4x4f::identity({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

inline Vector4f operator*(const Matrix4x4f& m, const Vector4f& v) { return m.MultiplyVector4(v); }
/// a * b: b is applied first.
Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b);

/// True when all sixteen element differences are strictly below epsilon in magnitude.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon = Vector3f::epsilon);

enum
{
    kMatrixNoScale = 0,
    kMatrixUniformScale = 1,
    kMatrixNonUniformScale = 2,
};
/// Classifies the scale of the 3x3 block by its column lengths: kMatrixNoScale,
/// kMatrixUniformScale (uniformScale receives the scale) or kMatrixNonUniformScale.
/// uniformScale is 1 unless the scale is uniform.
int ComputeMatrixScaleType(const Matrix4x4f& matrix, float& uniformScale, float epsilon);

/// General inverse by Gauss-Jordan elimination with partial pivoting. in and out
/// may be the same matrix. A zero pivot gives false and an all-zero out.
bool InvertMatrix4x4ByElimination(const Matrix4x4f& in, Matrix4x4f& out);
/// Inverse of an affine matrix (the bottom row is ignored and written as
/// (0, 0, 0, 1)). A near-singular 3x3 block gives false and an all-zero out.
bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out);
