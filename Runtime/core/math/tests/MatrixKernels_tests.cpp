/*
 * Compares the NEON matrix kernels with glm on random matrices and pins down how they treat
 * memory: the destination may be one of the sources where tested, an array count is honoured
 * exactly, and a count of zero leaves the destination alone. Each test seeds its own MathRandom
 * with a fixed number. Results checked against glm products get a small tolerance, while copies,
 * transposes and in-place reruns are compared with a tolerance of zero.
 */
#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <vector>

TEST(MultiplyMatrix4x4NEON, MatchesReferenceAndAllowsAliasing)
{
    MathRandom random(51);
    for (int i = 0; i < 32; ++i)
    {
        Matrix4x4f a = random.Matrix(), b = random.Matrix();
        glm::mat4 expected = ToGlm(a) * ToGlm(b);
        Matrix4x4f out;
        MultiplyMatrix4x4NEON(a.m_Data, b.m_Data, out.m_Data);
        EXPECT_TRUE(MatricesNear(out, expected, 1e-5f));

        Matrix4x4f left = a, right = b;
        // The destination is the left operand here, the right one next and finally both, so a
        // kernel that stored a column before loading what later columns need would corrupt its own
        // input.
        MultiplyMatrix4x4NEON(left.m_Data, b.m_Data, left.m_Data);
        EXPECT_TRUE(MatricesNear(left, out, 0.0f));
        MultiplyMatrix4x4NEON(a.m_Data, right.m_Data, right.m_Data);
        EXPECT_TRUE(MatricesNear(right, out, 0.0f));
        Matrix4x4f both = a;
        MultiplyMatrix4x4NEON(both.m_Data, both.m_Data, both.m_Data);
        EXPECT_TRUE(MatricesNear(both, ToGlm(a) * ToGlm(a), 1e-5f));
    }
}

TEST(TransposeMatrix4x4NEON, CopiesAndTransposesInPlace)
{
    MathRandom random(52);
    Matrix4x4f m = random.Matrix();
    Matrix4x4f copy;
    CopyMatrix4x4NEON(m.m_Data, copy.m_Data);
    EXPECT_TRUE(MatricesNear(copy, m, 0.0f));

    Matrix4x4f transposed;
    TransposeMatrix4x4NEON(m.m_Data, transposed.m_Data);
    EXPECT_TRUE(MatricesNear(transposed, glm::transpose(ToGlm(m)), 0.0f));
    TransposeMatrix4x4NEON(m.m_Data, m.m_Data);
    EXPECT_TRUE(MatricesNear(m, transposed, 0.0f));
}

TEST(MultiplyMatrixArrayNEON, ArraysAndBase)
{
    MathRandom random(53);
    constexpr int kCount = 9;
    // The outputs hold one matrix more than is processed; its first float carries the sentinel, so
    // a loop that ran on to a tenth matrix would show up below.
    std::vector<Matrix4x4f> a(kCount), b(kCount), out(kCount + 1), withBase(kCount + 1);
    for (int i = 0; i < kCount; ++i)
    {
        a[i] = random.Matrix();
        b[i] = random.Matrix();
    }
    Matrix4x4f base = random.Matrix();
    const float kSentinel = 123.0f;
    out[kCount].m_Data[0] = kSentinel;
    withBase[kCount].m_Data[0] = kSentinel;

    MultiplyMatrixArrayNEON(a[0].m_Data, b[0].m_Data, out[0].m_Data, kCount);
    MultiplyMatrixArrayWithBaseNEON(base.m_Data, a[0].m_Data, b[0].m_Data, withBase[0].m_Data, kCount);
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_TRUE(MatricesNear(out[i], ToGlm(a[i]) * ToGlm(b[i]), 1e-5f)) << i;
        // The base goes on the left of each product. Chaining two multiplications gathers more
        // rounding, so the tolerance is ten times wider.
        EXPECT_TRUE(MatricesNear(withBase[i], ToGlm(base) * (ToGlm(a[i]) * ToGlm(b[i])), 1e-4f)) << i;
    }
    EXPECT_EQ(out[kCount].m_Data[0], kSentinel);
    EXPECT_EQ(withBase[kCount].m_Data[0], kSentinel);

    // With the identity as base both forms agree exactly; out may be a.
    std::vector<Matrix4x4f> inPlace(a);
    MultiplyMatrixArrayWithBaseNEON(Matrix4x4f::identity.m_Data, inPlace[0].m_Data, b[0].m_Data, inPlace[0].m_Data, kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_TRUE(MatricesNear(inPlace[i], out[i], 0.0f)) << i;

    // A count of zero writes nothing.
    Matrix4x4f untouched = Matrix4x4f::identity;
    MultiplyMatrixArrayNEON(a[0].m_Data, b[0].m_Data, untouched.m_Data, 0);
    MultiplyMatrixArrayWithBaseNEON(base.m_Data, a[0].m_Data, b[0].m_Data, untouched.m_Data, 0);
    EXPECT_TRUE(untouched.IsIdentity(1e-30f));
}
