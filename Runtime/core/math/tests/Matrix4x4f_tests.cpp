/*
 * Checks 4x4 matrices and their inversion kernels against glm: layout, products, transform
 * builders, projections, determinant, scale classification, and general and affine inverses. Most
 * tests draw random inputs from a fixed seed, run the same operation in both libraries and compare
 * within a tolerance chosen for that operation. Failure paths are tested with outputs preset to
 * the identity, so that the zeros written on failure can be seen. The inverters are also called
 * with the same matrix as input and output, which they must support.
 */
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstddef>
#include <type_traits>

namespace
{
constexpr int kMatrix4RandomCases = 64;
constexpr float kTolerance = 1e-5f;

// Inverses of random matrices are only as good as their condition; keep the ones
// whose determinant is not small.
Matrix4x4f WellConditionedMatrix(MathRandom& random)
{
    // Draws until the determinant is large enough, so the number of draws taken from the shared
    // generator varies.
    for (;;)
    {
        Matrix4x4f m = random.Matrix(-1.0f, 1.0f);
        if (std::fabs(m.GetDeterminant()) > 0.25)
            return m;
    }
}
}

TEST(Matrix4x4f, LayoutIsSixteenColumnMajorFloats)
{
    // ToGlm copies the raw bytes, which relies on there being no padding and on the type being
    // trivially copyable.
    static_assert(sizeof(Matrix4x4f) == 64);
    static_assert(std::is_trivially_copyable_v<Matrix4x4f>);
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    // An element's index is row + 4 * column, so the translation in column 3 occupies 12 to 14,
    // and Get(1, 3) is 1 + 12 = 13.
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    EXPECT_EQ(&m.Get(1, 3), &m.m_Data[13]);
}

TEST(Matrix4x4f, ProductAndPointMapsMatchReference)
{
    MathRandom random(1);
    for (int i = 0; i < kMatrix4RandomCases; ++i)
    {
        Matrix4x4f a = random.Matrix();
        Matrix4x4f b = random.Matrix();
        Vector3f p = random.Vector();
        glm::mat4 ga = ToGlm(a);

        EXPECT_TRUE(MatricesNear(a * b, ga * ToGlm(b), kTolerance));
        // *= multiplies on the right: the result is a * b, not b * a.
        Matrix4x4f inPlace = a;
        inPlace *= b;
        EXPECT_TRUE(MatricesNear(inPlace, ga * ToGlm(b), kTolerance));

        // With w = 1 the translation takes part, with w = 0 it drops out; this is the difference
        // between MultiplyPoint3 and MultiplyVector3.
        glm::vec4 point = ga * glm::vec4(ToGlm(p), 1.0f);
        glm::vec4 direction = ga * glm::vec4(ToGlm(p), 0.0f);
        EXPECT_TRUE(VectorsNear(a.MultiplyPoint3(p), Vector3f(point.x, point.y, point.z), 1e-4f));
        EXPECT_TRUE(VectorsNear(a.MultiplyVector3(p), Vector3f(direction.x, direction.y, direction.z), 1e-4f));
        Vector3f projected;
        ASSERT_TRUE(a.PerspectiveMultiplyPoint3(p, projected));
        // Multiplying by w undoes the perspective divide, so a small w does not blow up the
        // compared values.
        EXPECT_TRUE(VectorsNear(projected * point.w, Vector3f(point.x, point.y, point.z), 1e-3f));
    }
}

TEST(Matrix4x4f, TRSBuildersMatchReference)
{
    MathRandom random(2);
    for (int i = 0; i < kMatrix4RandomCases; ++i)
    {
        Vector3f position = random.Vector();
        Quaternionf rotation = random.Rotation();
        Vector3f scale = random.Vector(0.1f, 3.0f);
        glm::mat4 t = glm::translate(glm::mat4(1.0f), ToGlm(position));
        glm::mat4 r = glm::mat4_cast(ToGlm(rotation));
        glm::mat4 s = glm::scale(glm::mat4(1.0f), ToGlm(scale));

        // Reused by the builders below, so each has to overwrite what the one before it left.
        Matrix4x4f m;
        EXPECT_TRUE(MatricesNear(m.SetTR(position, rotation), t * r, kTolerance));
        EXPECT_TRUE(MatricesNear(m.SetTRS(position, rotation, scale), t * r * s, 1e-4f));
        // Rotation and translation are inverted together here, without scale.
        EXPECT_TRUE(MatricesNear(m.SetTRInverse(position, rotation), glm::inverse(t * r), 1e-4f));

        // Scale and Translate post-multiply, as TRS composes them.
        m.SetTR(position, rotation);
        EXPECT_TRUE(MatricesNear(m.Scale(scale), t * r * s, 1e-4f));
        m.SetTR(position, rotation);
        // The scale vector merely serves as an offset; it moves along the rotated axes because the
        // translation is applied first.
        EXPECT_TRUE(MatricesNear(m.Translate(scale), t * r * glm::translate(glm::mat4(1.0f), ToGlm(scale)), 1e-4f));
    }
}

TEST(Matrix4x4f, BasisBuilders)
{
    Vector3f x(1, 2, 3), y(4, 5, 6), z(7, 8, 9), p(10, 11, 12);
    Matrix4x4f m;
    // The axes become columns 0 to 2 and the position column 3, above a bottom row of 0, 0, 0, 1.
    m.SetPositionAndBasis(p, x, y, z);
    EXPECT_EQ(m.GetAxisX(), x);
    EXPECT_EQ(m.GetAxisY(), y);
    EXPECT_EQ(m.GetAxisZ(), z);
    EXPECT_EQ(m.GetPosition(), p);
    EXPECT_EQ(m.GetRow(3).x + m.GetRow(3).y + m.GetRow(3).z, 0.0f);
    EXPECT_EQ(m[15], 1.0f);

    // Now the axes become rows. The matrix still holds position p from before, so the zero
    // position below shows that it was cleared.
    m.SetBasisTransposed(x, y, z);
    EXPECT_EQ(Vector3f(m.GetRow(0).x, m.GetRow(0).y, m.GetRow(0).z), x);
    EXPECT_EQ(Vector3f(m.GetRow(2).x, m.GetRow(2).y, m.GetRow(2).z), z);
    EXPECT_EQ(m.GetPosition(), Vector3f::zero);

    // Going through 3x3 and back loses nothing here, because the translation is zero and the
    // bottom row is that of the identity.
    Matrix3x3f block(m);
    EXPECT_TRUE(MatricesNear(Matrix4x4f(block), m, 0.0f));
}

TEST(Matrix4x4f, MultiplyAffineMatchesFullProductOfAffineMatrices)
{
    MathRandom random(3);
    for (int i = 0; i < kMatrix4RandomCases; ++i)
    {
        Matrix4x4f a, b;
        a.SetTRS(random.Vector(), random.Rotation(), random.Vector(0.5f, 2.0f));
        b.SetTRS(random.Vector(), random.Rotation(), random.Vector(0.5f, 2.0f));
        // Garbage in the bottom rows must not leak into the result.
        a[3] = 7.0f;
        b[7] = -3.0f;
        Matrix4x4f out;
        Matrix4x4f::MultiplyAffine(a, b, out);
        glm::mat4 ga = ToGlm(a), gb = ToGlm(b);
        // Indices 3 and 7 are the bottom row of columns 0 and 1. The reference clears the same two
        // elements, as MultiplyAffine treats that row as 0, 0, 0, 1.
        ga[0][3] = 0.0f;
        gb[1][3] = 0.0f;
        EXPECT_TRUE(MatricesNear(out, ga * gb, 1e-4f));
        EXPECT_EQ(out[3], 0.0f);
        EXPECT_EQ(out[15], 1.0f);
    }
}

TEST(Matrix4x4f, ProjectionsMatchReference)
{
    struct Case
    {
        // The field of view is in degrees; glm needs it converted to radians.
        float fovy, aspect, zNear, zFar;
    };
    const Case perspectives[] = {{60.0f, 1.5f, 0.3f, 1000.0f}, {90.0f, 1.0f, 0.01f, 10.0f}, {35.0f, 0.75f, 1.0f, 50.0f}};
    for (const Case& c : perspectives)
    {
        Matrix4x4f m;
        glm::mat4 expected = glm::perspective(glm::radians(c.fovy), c.aspect, c.zNear, c.zFar);
        EXPECT_TRUE(MatricesNear(m.SetPerspective(c.fovy, c.aspect, c.zNear, c.zFar), expected, 1e-5f));
        // Element 11 is row 3 of column 2, so w becomes -z: the view looks down the negative z
        // axis.
        EXPECT_EQ(m[11], -1.0f);
        EXPECT_EQ(m[15], 0.0f);
        // Element [1][1] is 1 / tan(fovy / 2), which is 1 at 90 degrees. SetPerspectiveCotan takes
        // no aspect and is compared with a square view.
        float cotangent = expected[1][1];
        glm::mat4 square = glm::perspective(glm::radians(c.fovy), 1.0f, c.zNear, c.zFar);
        EXPECT_TRUE(MatricesNear(m.SetPerspectiveCotan(cotangent, c.zNear, c.zFar), square, 1e-5f));
    }

    Matrix4x4f m;
    EXPECT_TRUE(MatricesNear(m.SetOrtho(-3, 5, -2, 4, 0.5f, 20), glm::ortho(-3.0f, 5.0f, -2.0f, 4.0f, 0.5f, 20.0f), 1e-6f));
    // Top comes before bottom in this builder.
    EXPECT_TRUE(MatricesNear(m.SetFrustum(-1, 2, 1.5f, -0.5f, 0.5f, 30),
                             glm::frustum(-1.0f, 2.0f, -0.5f, 1.5f, 0.5f, 30.0f), 1e-6f));
}

TEST(Matrix4x4f, DeterminantMatchesReference)
{
    MathRandom random(4);
    for (int i = 0; i < kMatrix4RandomCases; ++i)
    {
        Matrix4x4f m = random.Matrix();
        // The tolerance needs double precision in the determinant itself: floats near 10 are about
        // 1e-6 apart.
        EXPECT_NEAR(m.GetDeterminant(), glm::determinant(glm::dmat4(ToGlm(m))), 1e-9);
    }
}

TEST(Matrix4x4f, IsIdentityIsStrictInEpsilon)
{
    struct Case
    {
        float element12;
        bool identity;
    };
    // A deviation of 0.5e-5 still passes, while 1e-5 fails in either direction.
    const Case cases[] = {{0.0f, true}, {0.5e-5f, true}, {1e-5f, false}, {-1e-5f, false}, {0.1f, false}};
    for (const Case& c : cases)
    {
        Matrix4x4f m = Matrix4x4f::identity;
        m[12] = c.element12;
        EXPECT_EQ(m.IsIdentity(Vector3f::epsilon), c.identity) << c.element12;
    }
    Matrix4x4f m = Matrix4x4f::identity;
    // Puts the deviation on the diagonal, where the expected value is 1. At 2e-5 it lies between
    // the two tolerances tried below.
    m[5] = 1.0f + 2e-5f;
    EXPECT_FALSE(m.IsIdentity());
    EXPECT_FALSE(CompareApproximately(m, Matrix4x4f::identity, 1e-5f));
    EXPECT_TRUE(CompareApproximately(m, Matrix4x4f::identity, 1e-4f));
}

TEST(ComputeMatrixScaleType, ClassifiesByColumnLengths)
{
    Quaternionf rotation = Normalize(Quaternionf(0.3f, -0.5f, 0.2f, 0.8f));
    struct Case
    {
        Vector3f scale;
        int type;
        float uniformScale;
    };
    // Lengths carry no sign, so (-3, 3, -3) counts as uniform with scale 3. An all-zero scale is
    // classed as non-uniform, and non-uniform matrices report a scale of 1.
    const Case cases[] = {
        {Vector3f(1, 1, 1), kMatrixNoScale, 1.0f},
        {Vector3f(2, 2, 2), kMatrixUniformScale, 2.0f},
        {Vector3f(-3, 3, -3), kMatrixUniformScale, 3.0f},
        {Vector3f(1, 2, 1), kMatrixNonUniformScale, 1.0f},
        {Vector3f(0, 0, 0), kMatrixNonUniformScale, 1.0f},
        {Vector3f(1.000001f, 0.999999f, 1), kMatrixNoScale, 1.0f},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        // The rotation spreads the scale over whole columns, so reading the diagonal alone would
        // not pass.
        m.SetTRS(Vector3f(5, 6, 7), rotation, c.scale);
        // Starts at an impossible length, so a case that left it unwritten would fail.
        float uniformScale = -1.0f;
        EXPECT_EQ(ComputeMatrixScaleType(m, uniformScale, 1e-4f), c.type) << c.scale.x << " " << c.scale.y;
        EXPECT_NEAR(uniformScale, c.uniformScale, 1e-5f);
    }
}

TEST(InvertMatrix4x4ByElimination, MatchesReferenceAndAllowsInPlace)
{
    MathRandom random(5);
    for (int i = 0; i < kMatrix4RandomCases; ++i)
    {
        Matrix4x4f m = WellConditionedMatrix(random);
        // The reference is inverted in double precision and then narrowed, so its own rounding
        // hardly uses up the tolerance.
        glm::mat4 expected = glm::mat4(glm::inverse(glm::dmat4(ToGlm(m))));
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertMatrix4x4ByElimination(m, inverse));
        EXPECT_TRUE(MatricesNear(inverse, expected, 1e-4f));
        // Input and output are the same object; writing results before the input has been fully
        // read would spoil them.
        ASSERT_TRUE(InvertMatrix4x4ByElimination(m, m));
        EXPECT_TRUE(MatricesNear(m, expected, 1e-4f));
    }
    Matrix4x4f identity = Matrix4x4f::identity;
    ASSERT_TRUE(InvertMatrix4x4ByElimination(identity, identity));
    EXPECT_TRUE(MatricesNear(identity, Matrix4x4f::identity, 0.0f));
}

TEST(InvertMatrix4x4ByElimination, PivotsRowsWithZeroLeadingElements)
{
    // A permutation has a zero in every pivot place until rows are swapped.
    Matrix4x4f permutation({0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0});
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4ByElimination(permutation, inverse));
    // The inverse of a permutation matrix is its transpose. With nothing but zeros and ones there
    // is no rounding, hence the tolerance of 0.
    Matrix4x4f transposed = permutation;
    EXPECT_TRUE(MatricesNear(inverse, transposed.Transpose(), 0.0f));
}

TEST(InvertMatrix4x4ByElimination, SingularMatrixGivesFalseAndZeros)
{
    MathRandom random(6);
    // A zero column stays exactly zero under row operations, so no pivot can be found there,
    // whatever the rounding. Trying all four columns makes elimination fail at each of its stages.
    for (int column = 0; column < 4; ++column)
    {
        Matrix4x4f m = random.Matrix();
        for (int row = 0; row < 4; ++row)
            m.Get(row, column) = 0.0f;
        Matrix4x4f out = Matrix4x4f::identity;
        EXPECT_FALSE(InvertMatrix4x4ByElimination(m, out)) << "zero column " << column;
        EXPECT_TRUE(MatricesNear(out, Matrix4x4f({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0.0f));
    }
    Matrix4x4f m = random.Matrix();
    EXPECT_FALSE(InvertMatrix4x4ByElimination(Matrix4x4f({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), m));
}

TEST(InvertAffineMatrix4x4, MatchesReference)
{
    MathRandom random(7);
    for (int i = 0; i < kMatrix4RandomCases; ++i)
    {
        Matrix4x4f m;
        // Scales of at least 0.2 keep the determinant at 0.008 or more, well clear of the failure
        // threshold.
        m.SetTRS(random.Vector(), random.Rotation(), random.Vector(0.2f, 3.0f));
        m[3] = 5.0f; // the bottom row is ignored
        glm::mat4 reference = ToGlm(m);
        reference[0][3] = 0.0f;
        Matrix4x4f inverse;
        ASSERT_TRUE(InvertAffineMatrix4x4(m, inverse));
        EXPECT_TRUE(MatricesNear(inverse, glm::inverse(reference), 1e-4f));
        ASSERT_TRUE(InvertAffineMatrix4x4(m, m));
        // Tolerance 0: working in place must give the same numbers as writing to a separate
        // matrix.
        EXPECT_TRUE(MatricesNear(m, inverse, 0.0f));
    }
}

TEST(InvertAffineMatrix4x4, DeterminantThreshold)
{
    struct Case
    {
        float scaleZ;
        bool succeeds;
    };
    // With x and y scaled by 1e-6 the determinant is 1e-12 * scaleZ, and a
    // squared determinant below 1e-25 fails: 1e-13 fails, 1e-12 passes.
    const Case cases[] = {{1e-1f, false}, {1.0f, true}};
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(1e-6f, 1e-6f, c.scaleZ));
        // The identity differs from both outcomes: zeros on failure, and 1 / 1e-6 = 1e6 in element
        // 0 on success.
        Matrix4x4f out = Matrix4x4f::identity;
        EXPECT_EQ(InvertAffineMatrix4x4(m, out), c.succeeds) << c.scaleZ;
        if (!c.succeeds)
            EXPECT_TRUE(MatricesNear(out, Matrix4x4f({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0.0f));
        else
            EXPECT_NEAR(out[0], 1e6f, 1.0f);
    }
}
