/*
 * Composes, inverts and classifies 4x4 transforms and builds projection matrices. Elements are
 * column-major and act on column vectors, so in a product the right-hand factor is applied first
 * and translation sits in column 3. Setters replace the whole matrix, whereas Scale and Translate
 * multiply onto the right of what is there. Inversion comes in two forms: a general elimination
 * with row pivoting, and a shorter cofactor route for matrices whose last row is (0, 0, 0, 1).
 * Both write zeros and return false when they find the input singular.
 */
#include "Runtime/core/math/Matrix4x4f.h"

#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/core/math/Quaternionf.h"

#include <algorithm>
#include <cmath>
#include <utility>

Vector4f Matrix4x4f::MultiplyVector4(const Vector4f& v) const
{
    Vector4f out;
    for (int row = 0; row < 4; ++row)
        out[row] = m_Data[row] * v.x + m_Data[row + 4] * v.y + m_Data[row + 8] * v.z + m_Data[row + 12] * v.w;
    return out;
}

// The projected point is divided by w. When w is exactly 0 there is no finite result, and out
// receives the undivided x, y, z, which can still serve as a direction.
bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f& out) const
{
    Vector4f r = MultiplyVector4(Vector4f(p, 1.0f));
    if (r.w == 0.0f)
    {
        out.Set(r.x, r.y, r.z);
        return false;
    }
    float invW = 1.0f / r.w;
    out.Set(r.x * invW, r.y * invW, r.z * invW);
    return true;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m)
{
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
        Get(3, column) = 0.0f;
        Get(column, 3) = 0.0f;
    }
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& e : m_Data)
        e = 0.0f;
    return *this;
}

bool Matrix4x4f::IsIdentity(float epsilon) const
{
    return CompareApproximately(*this, identity, epsilon);
}

namespace
{
double Determinant3x3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
}

// Computed in double, since the products of four elements largely cancel in the sum. It makes no
// assumption about the last row, so projection matrices work too.
double Matrix4x4f::GetDeterminant() const
{
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = Get(r, c);
    // Expansion along row 0.
    return m[0][0] * Determinant3x3(m[1][1], m[1][2], m[1][3], m[2][1], m[2][2], m[2][3], m[3][1], m[3][2], m[3][3]) -
           m[0][1] * Determinant3x3(m[1][0], m[1][2], m[1][3], m[2][0], m[2][2], m[2][3], m[3][0], m[3][2], m[3][3]) +
           m[0][2] * Determinant3x3(m[1][0], m[1][1], m[1][3], m[2][0], m[2][1], m[2][3], m[3][0], m[3][1], m[3][3]) -
           m[0][3] * Determinant3x3(m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2], m[3][0], m[3][1], m[3][2]);
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    // The product goes to a temporary so that neither input is overwritten while it is being read,
    // even when other is this matrix.
    Matrix4x4f temp;
    MultiplyMatrix4x4NEON(m_Data, other.m_Data, temp.m_Data);
    *this = temp;
    return *this;
}

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrix4x4NEON(a.m_Data, b.m_Data, out.m_Data);
    return out;
}

// Both inputs must have (0, 0, 0, 1) as last row; it is never read, just written to the result.
// Skipping it saves a quarter of the work of a full product.
void Matrix4x4f::MultiplyAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f r;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            r.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                                 a.Get(row, 2) * b.Get(2, column);
        r.Get(3, column) = 0.0f;
    }
    // Column 3 holds b's translation turned and scaled by a at this point. Adding a's own
    // translation completes it.
    for (int row = 0; row < 3; ++row)
        r.Get(row, 3) += a.Get(row, 3);
    r.Get(3, 3) = 1.0f;
    // Written last, so out may be the same matrix as a or b.
    out = r;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = a[column];
        Get(1, column) = b[column];
        Get(2, column) = c[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                             const Vector3f& z)
{
    // Position goes in as the fourth column, and the last row is filled to keep the matrix affine.
    const Vector3f* columns[4] = {&x, &y, &z, &position};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = (*columns[column])[row];
        Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetIdentity();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    return *this;
}

// Equals this * S: each axis column is stretched and the translation stays, so the scale acts
// before the existing transform.
Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            Get(row, column) *= scale[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    SetPosition(translation);
    return *this;
}

// Equals this * T, so t is measured along the matrix's own axes. With a scale of 2 in x, a t of
// (3, 0, 0) moves the position by 6.
Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += Get(row, 0) * t.x + Get(row, 1) * t.y + Get(row, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(rotation, *this);
    SetPosition(position);
    return *this;
}

// Scaling the columns of the rotation gives T * R * S: a point is scaled first, then rotated, then
// moved.
Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, *this);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= scale[column];
    SetPosition(position);
    return *this;
}

// Inverts T * R without a general inverse: the conjugate undoes the rotation, and translating by
// -position on the right subtracts the position before that. The conjugate is the inverse only for
// a unit quaternion.
Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    Translate(-position);
    return *this;
}

// fovy is the full vertical angle in degrees and aspect is width over height. With 90 and 2, the
// half angle is 45°, the cotangent 1 and the x scale 0.5.
Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    float halfAngle = fovy * 0.5f / 360.0f * 2.0f * kPI;
    float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Has to follow SetPerspectiveCotan, which clears the matrix and puts the plain cotangent
    // here.
    m_Data[0] = cotangent / aspect;
    return *this;
}

// The camera looks down -z, and the -1 in row 3 makes w equal to -z. Depth runs from -1 at the
// near plane to 1 at the far one: with near 1 and far 3, the z row is -2 and -3, so z = -1 gives
// -1 / 1 and z = -3 gives 3 / 3. Equal planes would divide by zero.
Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    float depth = zNear - zFar;
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zNear + zFar) / depth;
    Get(2, 3) = 2.0f * zNear * zFar / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

// Maps the box linearly to -1..1 on each axis, with w staying 1. For left 0 and right 4, the x
// scale is 0.5 and the offset -1, so 0 lands on -1 and 4 on 1.
Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    float width = right - left;
    float height = top - bottom;
    float depth = zFar - zNear;
    Get(0, 0) = 2.0f / width;
    Get(0, 3) = -(left + right) / width;
    Get(1, 1) = 2.0f / height;
    Get(1, 3) = -(bottom + top) / height;
    Get(2, 2) = -2.0f / depth;
    Get(2, 3) = -(zNear + zFar) / depth;
    Get(3, 3) = 1.0f;
    return *this;
}

// Takes top before bottom, unlike SetOrtho; swapping them flips the image. The edges are measured
// on the near plane.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero();
    float width = right - left;
    float height = top - bottom;
    float depth = zFar - zNear;
    Get(0, 0) = 2.0f * zNear / width;
    // The off-centre shift sits in the z column, not in the translation, so that it grows with
    // distance and survives the divide by w unchanged.
    Get(0, 2) = (right + left) / width;
    Get(1, 1) = 2.0f * zNear / height;
    Get(1, 2) = (top + bottom) / height;
    Get(2, 2) = -(zFar + zNear) / depth;
    Get(2, 3) = -2.0f * zFar * zNear / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    // The negated comparison makes a NaN difference count as unequal. The test is strict, so an
    // epsilon of 0 rejects even identical matrices.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a[i] - b[i]) < epsilon))
            return false;
    return true;
}

// Judges by the lengths of the three axis columns, so a mirrored matrix looks the same as an
// unmirrored one, and skew is not noticed. uniformScale stays 1 unless the result is the uniform
// kind.
int ComputeMatrixScaleType(const Matrix4x4f& matrix, float& uniformScale, float epsilon)
{
    float lengths[3] = {Magnitude(matrix.GetAxisX()), Magnitude(matrix.GetAxisY()), Magnitude(matrix.GetAxisZ())};
    uniformScale = 1.0f;
    double minLength = std::min({lengths[0], lengths[1], lengths[2]});
    double maxLength = std::max({lengths[0], lengths[1], lengths[2]});
    double eps = epsilon;
    if (minLength >= 1.0 - eps && maxLength <= 1.0 + eps)
        return kMatrixNoScale;
    // The spread is relative: lengths 2, 2, 2 give a ratio of 1 and a uniformScale of 2. A
    // zero-length axis skips the division and counts as non-uniform.
    if (minLength != 0.0 && maxLength / minLength < 1.0 + eps)
    {
        uniformScale = static_cast<float>(minLength);
        return kMatrixUniformScale;
    }
    return kMatrixNonUniformScale;
}

namespace
{
// Row r - factor * pivot row, over the columns from firstColumn on. The identity
// half skips entries where the pivot row is 0, as the untouched identity
// columns mostly are.
void EliminateRow(float* row, const float* pivot, float factor, int firstColumn)
{
    for (int c = firstColumn; c < 4; ++c)
        row[c] -= factor * pivot[c];
    for (int c = 4; c < 8; ++c)
        if (pivot[c] != 0.0f)
            row[c] -= factor * pivot[c];
}

void ScaleRight(float* row, float s)
{
    for (int c = 4; c < 8; ++c)
        row[c] *= s;
}

void SubtractRight(float* row, const float* other, float factor)
{
    for (int c = 4; c < 8; ++c)
        row[c] -= factor * other[c];
}

// Swaps the row pointers, not the contents. Both halves of a row therefore move together.
void SwapIfLarger(float*& upper, float*& lower, int column)
{
    if (std::fabs(lower[column]) > std::fabs(upper[column]))
        std::swap(upper, lower);
}
}

// Gauss-Jordan elimination on the matrix with the identity beside it. Input is copied first and
// output written last, so in and out may be the same. A pivot counts as singular only when it is
// exactly 0; a tiny one is still divided by.
bool InvertMatrix4x4ByElimination(const Matrix4x4f& in, Matrix4x4f& out)
{
    float storage[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            storage[r][c] = in.Get(r, c);
            storage[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    float* r0 = storage[0];
    float* r1 = storage[1];
    float* r2 = storage[2];
    float* r3 = storage[3];

    bool success = false;
    do
    {
        // Column 0: bubble the largest magnitude up to row 0.
        SwapIfLarger(r2, r3, 0);
        // Together the three calls carry the largest value to the top: 1, 2, -5, 3 becomes 1, -5,
        // 2, 3 here and -5, 1, 2, 3 after the next one. Large pivots keep the factors within ±1,
        // which limits rounding error.
        SwapIfLarger(r1, r2, 0);
        SwapIfLarger(r0, r1, 0);
        if (r0[0] == 0.0f)
            break;
        // Starts at column 1: the entry in column 0 would become 0 and is never read again, so it
        // is left stale.
        EliminateRow(r1, r0, r1[0] / r0[0], 1);
        EliminateRow(r2, r0, r2[0] / r0[0], 1);
        EliminateRow(r3, r0, r3[0] / r0[0], 1);

        SwapIfLarger(r2, r3, 1);
        SwapIfLarger(r1, r2, 1);
        if (r1[1] == 0.0f)
            break;
        EliminateRow(r2, r1, r2[1] / r1[1], 2);
        EliminateRow(r3, r1, r3[1] / r1[1], 2);

        SwapIfLarger(r2, r3, 2);
        if (r2[2] == 0.0f)
            break;
        EliminateRow(r3, r2, r3[2] / r2[2], 3);
        if (r3[3] == 0.0f)
            break;

        // Back substitution.
        ScaleRight(r3, 1.0f / r3[3]);
        // Only the right half is updated from here on. The factors come from the upper triangle,
        // which back substitution leaves as it was, and each row must be scaled by its pivot
        // before it is subtracted from the rows above.
        SubtractRight(r2, r3, r2[3]);
        SubtractRight(r1, r3, r1[3]);
        SubtractRight(r0, r3, r0[3]);

        ScaleRight(r2, 1.0f / r2[2]);
        SubtractRight(r1, r2, r1[2]);
        SubtractRight(r0, r2, r0[2]);

        ScaleRight(r1, 1.0f / r1[1]);
        SubtractRight(r0, r1, r0[1]);

        ScaleRight(r0, 1.0f / r0[0]);
        success = true;
    } while (false);

    if (!success)
    {
        out.SetZero();
        return false;
    }
    // Read through the pointers, since swaps may have changed which storage row is which. The
    // right half followed each swap, so no column needs reordering.
    const float* rows[4] = {r0, r1, r2, r3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = rows[r][c + 4];
    return true;
}

// The last row of the input is never read and is taken as (0, 0, 0, 1), so a projection matrix
// must go through the elimination instead.
bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f& out)
{
    float m00 = in.Get(0, 0), m01 = in.Get(0, 1), m02 = in.Get(0, 2), m03 = in.Get(0, 3);
    float m10 = in.Get(1, 0), m11 = in.Get(1, 1), m12 = in.Get(1, 2), m13 = in.Get(1, 3);
    float m20 = in.Get(2, 0), m21 = in.Get(2, 1), m22 = in.Get(2, 2), m23 = in.Get(2, 3);

    // Positive and negative products summed apart lose less to cancellation.
    float positive = 0.0f;
    float negative = 0.0f;
    float term = m00 * m11 * m22;
    (term >= 0.0f ? positive : negative) += term;
    term = m10 * m21 * m02;
    (term >= 0.0f ? positive : negative) += term;
    term = m20 * m01 * m12;
    (term >= 0.0f ? positive : negative) += term;
    term = -m20 * m11 * m02;
    (term >= 0.0f ? positive : negative) += term;
    term = -m10 * m01 * m22;
    (term >= 0.0f ? positive : negative) += term;
    term = -m00 * m21 * m12;
    (term >= 0.0f ? positive : negative) += term;
    float det = positive + negative;

    // Squaring drops the sign, so mirrored matrices pass. The limit is a determinant of about
    // 3.2e-13: a uniform scale of 1e-4 gives 1e-12 and is inverted, while 5e-5 gives 1.25e-13 and
    // fails.
    if (static_cast<double>(det) * static_cast<double>(det) < 1e-25)
    {
        out.SetZero();
        return false;
    }

    float invDet = 1.0f / det;
    Matrix4x4f r;
    r.Get(0, 0) = (m11 * m22 - m21 * m12) * invDet;
    r.Get(0, 1) = -(m01 * m22 - m21 * m02) * invDet;
    r.Get(0, 2) = (m01 * m12 - m11 * m02) * invDet;
    r.Get(1, 0) = -(m10 * m22 - m20 * m12) * invDet;
    r.Get(1, 1) = (m00 * m22 - m20 * m02) * invDet;
    r.Get(1, 2) = -(m00 * m12 - m10 * m02) * invDet;
    r.Get(2, 0) = (m10 * m21 - m20 * m11) * invDet;
    r.Get(2, 1) = -(m00 * m21 - m20 * m01) * invDet;
    r.Get(2, 2) = (m00 * m11 - m10 * m01) * invDet;
    // The inverse translation is the old one sent through the inverted 3x3 block and negated, so
    // that block must be complete first. Scale 2 with translation 6 gives scale 0.5 and
    // translation -3.
    for (int row = 0; row < 3; ++row)
        r.Get(row, 3) = -(r.Get(row, 0) * m03 + r.Get(row, 1) * m13 + r.Get(row, 2) * m23);
    r.Get(3, 0) = 0.0f;
    r.Get(3, 1) = 0.0f;
    r.Get(3, 2) = 0.0f;
    r.Get(3, 3) = 1.0f;
    out = r;
    return true;
}
