/*
 * Checks 3x3 matrices against glm: axis-angle construction, product, inverse, shortest rotation
 * between two vectors, Euler extraction and look rotation. Random cases from fixed seeds cover the
 * general behaviour, and small tables pin down the degenerate inputs, where the functions return
 * false or pick a particular answer. Engine matrices reach glm by way of Matrix4x4f, and glm
 * results come back through FromGlm3.
 */
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace
{
constexpr int kMatrix3RandomCases = 64;

Matrix3x3f FromGlm3(const glm::mat3& g)
{
    Matrix3x3f m;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m.Get(r, c) = g[c][r];
    return m;
}

// The reference order is Y * X * Z, so the z turn acts on a vector first. Angles are in radians,
// and glm takes them in the order y, x, z.
Matrix3x3f EulerMatrix(const Vector3f& euler)
{
    return FromGlm3(glm::mat3(glm::eulerAngleYXZ(euler.y, euler.x, euler.z)));
}
}

TEST(Matrix3x3f, AxisAngleIsRightHanded)
{
    MathRandom random(21);
    for (int i = 0; i < kMatrix3RandomCases; ++i)
    {
        Vector3f axis = random.UnitVector();
        // Stays just short of a full turn in both directions, so negative angles and those beyond
        // a half turn are covered.
        float angle = random.Range(-6.0f, 6.0f);
        glm::mat3 expected(glm::rotate(glm::mat4(1.0f), angle, ToGlm(axis)));
        EXPECT_TRUE(MatricesNear(Matrix3x3f(axis, angle), expected, 1e-5f));
    }
    // A quarter turn about z takes x to y.
    EXPECT_TRUE(VectorsNear(Matrix3x3f(Vector3f::zAxis, kHalfPI) * Vector3f::xAxis, Vector3f::yAxis, 1e-6f));
}

TEST(Matrix3x3f, ProductInverseAndTranspose)
{
    MathRandom random(22);
    for (int i = 0; i < kMatrix3RandomCases; ++i)
    {
        Matrix3x3f a = FromGlm3(glm::mat3(ToGlm(random.Matrix())));
        Matrix3x3f b = FromGlm3(glm::mat3(ToGlm(random.Matrix())));
        // ToGlm has no 3x3 overload, so the matrix is widened to 4x4 and cut back.
        glm::mat3 ga = glm::mat3(ToGlm(Matrix4x4f(a)));
        glm::mat3 gb = glm::mat3(ToGlm(Matrix4x4f(b)));
        // MultiplyInPlace overwrites its left operand, so it works on a copy and leaves a for the
        // inverses below.
        Matrix3x3f product = a;
        EXPECT_TRUE(MatricesNear(product.MultiplyInPlace(b), ga * gb, 1e-5f));

        // Rounding errors in an inverse grow as the determinant shrinks, so small ones are
        // skipped. The remaining ones still need 1e-3 instead of 1e-5.
        if (std::fabs(glm::determinant(ga)) < 0.1f)
            continue;
        Matrix3x3f inverse = a;
        ASSERT_TRUE(inverse.Invert());
        EXPECT_TRUE(MatricesNear(inverse, glm::inverse(ga), 1e-3f));
        Matrix3x3f normalMatrix = a;
        ASSERT_TRUE(normalMatrix.InvertTranspose());
        EXPECT_TRUE(MatricesNear(normalMatrix, glm::transpose(glm::inverse(ga)), 1e-3f));
    }

    Matrix3x3f singular;
    // A zero y scale makes the determinant 0. Invert must report failure and leave zeros rather
    // than the old contents.
    singular.SetScale(Vector3f(1, 0, 2));
    EXPECT_FALSE(singular.Invert());
    for (float e : singular.m_Data)
        EXPECT_EQ(e, 0.0f);
}

TEST(Matrix3x3f, SetFromToRotation)
{
    MathRandom random(23);
    for (int i = 0; i < kMatrix3RandomCases; ++i)
    {
        Vector3f from = random.UnitVector();
        Vector3f to = random.UnitVector();
        Matrix3x3f m;
        m.SetFromToRotation(from, to);
        EXPECT_TRUE(VectorsNear(m * from, to, 1e-5f));
        // A rotation: orthonormal columns, determinant +1.
        EXPECT_NEAR(glm::determinant(glm::mat3(ToGlm(Matrix4x4f(m)))), 1.0f, 1e-5f);
        // The axis of a shortest rotation stays put.
        Vector3f axis = Cross(from, to);
        // For unit vectors this length is the sine of the angle between them. Near 0 they are
        // parallel or opposite, and the cross product gives no reliable axis.
        if (Magnitude(axis) > 0.1f)
        {
            EXPECT_TRUE(VectorsNear(m * axis, axis, 1e-5f));
        }
    }

    struct Case
    {
        Vector3f from, to;
        // Listed in memory order, column by column: in the last row the first column is (0, 1, 0),
        // so x goes to y.
        float expected[9];
    };
    const Case cases[] = {
        // Opposite along x: the first perpendicular vanishes, so the half turn is about y.
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
        {Vector3f(0, 1, 0), Vector3f(0, 1, 0), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0), {0, 1, 0, -1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        Matrix3x3f m;
        m.SetFromToRotation(c.from, c.to);
        for (int e = 0; e < 9; ++e)
            EXPECT_NEAR(m[e], c.expected[e], 1e-6f) << e;
    }
    // An opposite pair that lies on no coordinate axis; the half turn must still land on -from.
    Vector3f from = Normalize(Vector3f(0, 1, 1));
    Matrix3x3f m;
    m.SetFromToRotation(from, -from);
    EXPECT_TRUE(VectorsNear(m * from, -from, 1e-6f));
}

TEST(MatrixToEuler, RegularCasesRecoverTheRotation)
{
    MathRandom random(24);
    for (int i = 0; i < kMatrix3RandomCases; ++i)
    {
        // x stays short of a quarter turn (about 1.5708), where extraction stops being regular.
        // The rotations are compared, not the angles, since recovered angles may come back wrapped
        // by a full turn.
        Vector3f euler(random.Range(-1.5f, 1.5f), random.Range(-kPI, kPI), random.Range(-kPI, kPI));
        Vector3f recovered;
        ASSERT_TRUE(MatrixToEuler(EulerMatrix(euler), recovered));
        EXPECT_TRUE(MatricesNear(EulerMatrix(recovered), glm::mat3(glm::eulerAngleYXZ(euler.y, euler.x, euler.z)), 1e-5f));
    }
}

TEST(MatrixToEuler, GimbalCasesAndWrapping)
{
    struct Case
    {
        Vector3f euler;
        // The expected return value. It is false at the poles, yet the output still holds usable
        // angles.
        bool regular;
        Vector3f expected;
    };
    // At a pole, y and z turn about the same axis, so z is set to 0 and y takes both: 0.7 - 0.2 =
    // 0.5 at +90 degrees, 0.3 + 0.2 = 0.5 at -90. Negative angles gain a full turn, -kHalfPI
    // becoming 4.712389, but one as small as -0.00005 is left as it is.
    const Case cases[] = {
        {Vector3f(kHalfPI, 0.3f, 0.0f), false, Vector3f(kHalfPI, 0.3f, 0.0f)},
        {Vector3f(kHalfPI, 0.7f, 0.2f), false, Vector3f(kHalfPI, 0.5f, 0.0f)},
        {Vector3f(-kHalfPI, 0.3f, 0.0f), false, Vector3f(4.712389f, 0.3f, 0.0f)},
        {Vector3f(-kHalfPI, 0.3f, 0.2f), false, Vector3f(4.712389f, 0.5f, 0.0f)},
        {Vector3f(0, -0.00005f, 0), true, Vector3f(0, -0.00005f, 0)},
        {Vector3f(0, -0.001f, 0), true, Vector3f(0, kTwoPI - 0.001f, 0)},
        {Vector3f(-0.5f, 0, 0), true, Vector3f(kTwoPI - 0.5f, 0, 0)},
    };
    for (const Case& c : cases)
    {
        Vector3f out;
        EXPECT_EQ(MatrixToEuler(EulerMatrix(c.euler), out), c.regular);
        EXPECT_TRUE(VectorsNear(out, c.expected, 2e-5f)) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

TEST(LookRotationToMatrix, BuildsTheLookBasisOrFails)
{
    Matrix3x3f m;
    // Lengths 3 and 2 show that the inputs need not be normalised.
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 3), Vector3f(0, 2, 0), &m));
    EXPECT_TRUE(MatricesNear(Matrix4x4f(m), Matrix4x4f::identity, 1e-6f));
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &m));
    // The third column is the view direction, and the first is up cross view: (0, 1, 0) x (1, 0,
    // 0) = (0, 0, -1).
    EXPECT_TRUE(VectorsNear(m.GetColumn(0), Vector3f(0, 0, -1), 1e-6f));
    EXPECT_TRUE(VectorsNear(m.GetColumn(1), Vector3f(0, 1, 0), 1e-6f));
    EXPECT_TRUE(VectorsNear(m.GetColumn(2), Vector3f(1, 0, 0), 1e-6f));

    struct Case
    {
        Vector3f view, up;
    };
    // View along up, view against up, zero view, zero up: none of them defines a sideways axis.
    const Case degenerate[] = {
        {Vector3f(0, 3, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, -1, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 1), Vector3f(0, 0, 0)},
    };
    for (const Case& c : degenerate)
    {
        // Starts as twice the identity, so finding the identity afterwards proves that the failing
        // call wrote it.
        Matrix3x3f out = FromGlm3(glm::mat3(2.0f));
        EXPECT_FALSE(LookRotationToMatrix(c.view, c.up, &out));
        EXPECT_TRUE(MatricesNear(Matrix4x4f(out), Matrix4x4f::identity, 0.0f));
    }
}
