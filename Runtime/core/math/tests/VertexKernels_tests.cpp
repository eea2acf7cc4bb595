/*
 * Checks the NEON vertex transform kernels by building the expected output bytes with scalar code
 * and comparing them one 4-byte word at a time. The strided kernels form a table of 18, indexed by
 * which channels exist and how many bytes are copied unchanged. The sprite kernels write fixed
 * layouts in which colour, normal and tangent are the same for each vertex of a call. Output
 * records are packed without padding, and source ranges are given by start and end pointers.
 */
#include "Runtime/core/math/VertexKernels.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr int kKernelVertices = 19;
// Source vertex: position 0, normal 12, block 24 (up to 20 bytes), tangent 44.
constexpr std::size_t kStride = 60;

void Append(std::vector<unsigned char>& out, const void* data, std::size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// The strided definition: transform, then write position[, normal], block[, tangent].
std::vector<unsigned char> ReferenceStrided(const std::vector<float>& source, const Matrix4x4f& m, int index)
{
    // Each group of six adds a channel: 0 is position, 1 adds the normal, 2 the tangent. Within a
    // group the index counts copied 4-byte words, so 8 is group 1 with 8 bytes and 17 is group 2
    // with 20.
    const int group = index / 6;
    const int blockBytes = 4 * (index % 6);
    std::vector<unsigned char> out;
    for (int v = 0; v < kKernelVertices; ++v)
    {
        // A source vertex is 60 / 4 = 15 floats, so float 3 starts the normal, 6 the block and 11
        // the tangent, with its w at 14.
        const float* vertex = &source[v * kStride / 4];
        Vector3f p = m.MultiplyPoint3(Vector3f(vertex));
        Append(out, &p, 12);
        if (group >= 1)
        {
            Vector3f n = m.MultiplyVector3(Vector3f(vertex + 3));
            Append(out, &n, 12);
        }
        // The source reserves 20 bytes for the block whatever the index, but the output holds just
        // blockBytes, so the tangent moves forward in the smaller layouts.
        Append(out, vertex + 6, blockBytes);
        if (group == 2)
        {
            Vector3f t = m.MultiplyVector3(Vector3f(vertex + 11));
            Append(out, &t, 12);
            Append(out, vertex + 14, 4);
        }
    }
    return out;
}

::testing::AssertionResult SameFloats(const std::vector<unsigned char>& actual, const std::vector<unsigned char>& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << " vs " << expected.size();
    for (std::size_t i = 0; i < actual.size(); i += 4)
    {
        float a, e;
        std::memcpy(&a, &actual[i], 4);
        std::memcpy(&e, &expected[i], 4);
        // Copied words must match bit for bit; computed ones to rounding.
        std::uint32_t ab, eb;
        std::memcpy(&ab, &a, 4);
        std::memcpy(&eb, &e, 4);
        // The negated <= makes a NaN difference, for which the comparison is false, count as a
        // failure instead of slipping through.
        if (ab != eb && !(std::fabs(a - e) <= 1e-4f))
            return ::testing::AssertionFailure() << "byte " << i << ": " << a << " vs " << e;
    }
    return ::testing::AssertionSuccess();
}

class VertexKernelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MathRandom random(71);
        m_Matrix = random.Matrix();
        m_Source.resize(kKernelVertices * kStride / 4);
        for (std::size_t i = 0; i < m_Source.size(); ++i)
            m_Source[i] = random.Range(-5.0f, 5.0f);
        for (int v = 0; v < kKernelVertices; ++v)
            m_Source[v * kStride / 4 + 14] = -1.0f; // tangent w
    }

    Matrix4x4f m_Matrix;
    std::vector<float> m_Source;
};

TEST_F(VertexKernelsTest, EveryStridedMemberMatchesTheDefinition)
{
    for (int index = 0; index < 18; ++index)
    {
        std::vector<unsigned char> expected = ReferenceStrided(m_Source, m_Matrix, index);
        // Exactly the destination size: a spill past the last vertex is an error.
        std::vector<unsigned char> actual(expected.size(), 0xCD);
        const unsigned char* base = reinterpret_cast<const unsigned char*>(m_Source.data());
        // The block and tangent pointers refer to the first vertex and share the stride of the
        // position; both are passed even for members whose layout lacks those parts.
        kTransformVerticesStridedNEON[index](base, base + kKernelVertices * kStride, base + 24, m_Matrix.m_Data,
                                             actual.data(), kStride, base + 44);
        EXPECT_TRUE(SameFloats(actual, expected)) << "member " << index;
    }
}

TEST_F(VertexKernelsTest, StridedLayoutsOfTheLastMembers)
{
    struct Case
    {
        int index;
        std::size_t vertexBytes;
    };
    // Index 5: position and 20 block bytes; index 17: position, normal, 20 block
    // bytes, then the tangent.
    const Case cases[] = {{0, 12}, {5, 32}, {6, 24}, {17, 60}};
    // This checks the sizes the reference writer itself produces: index 6 is 12 + 12 with no
    // block, index 17 is 24 + 20 + 16 = 60.
    for (const Case& c : cases)
        EXPECT_EQ(ReferenceStrided(m_Source, m_Matrix, c.index).size(), c.vertexBytes * kKernelVertices) << c.index;

    std::vector<unsigned char> out(60 * kKernelVertices);
    const unsigned char* base = reinterpret_cast<const unsigned char*>(m_Source.data());
    kTransformVerticesStridedNEON[17](base, base + kKernelVertices * kStride, base + 24, Matrix4x4f::identity.m_Data,
                                      out.data(), kStride, base + 44);
    // The source vertex is laid out as member 17 writes it, so with the identity
    // each destination vertex is a copy, tangent w = -1 included.
    for (int v = 0; v < kKernelVertices; ++v)
    {
        EXPECT_EQ(std::memcmp(&out[v * 60], base + v * kStride, 60), 0) << v;
        float w;
        std::memcpy(&w, &out[v * 60 + 56], 4);
        EXPECT_EQ(w, -1.0f);
    }

    // The index is 6 for a normal or 12 for normal and tangent, plus the block size in words: 12 +
    // 20 / 4 = 17. The last three are refused with -1: a tangent without a normal, a block above
    // 20 bytes and a size that isn't a multiple of 4.
    EXPECT_EQ(TransformVerticesStridedIndex(false, false, 0), 0);
    EXPECT_EQ(TransformVerticesStridedIndex(true, false, 8), 8);
    EXPECT_EQ(TransformVerticesStridedIndex(true, true, 20), 17);
    EXPECT_EQ(TransformVerticesStridedIndex(false, true, 0), -1);
    EXPECT_EQ(TransformVerticesStridedIndex(true, false, 24), -1);
    EXPECT_EQ(TransformVerticesStridedIndex(true, false, 6), -1);
}

TEST_F(VertexKernelsTest, StridedEmptyRangeWritesNothing)
{
    // The buffer can hold the largest vertex, 60 bytes, so one vertex written by mistake would
    // stay in bounds and show as a changed pattern.
    unsigned char out[64];
    std::memset(out, 0xAB, sizeof(out));
    const unsigned char* base = reinterpret_cast<const unsigned char*>(m_Source.data());
    for (int index = 0; index < 18; ++index)
        kTransformVerticesStridedNEON[index](base, base, base + 24, m_Matrix.m_Data, out, kStride, base + 44);
    for (unsigned char b : out)
        ASSERT_EQ(b, 0xAB);
}

TEST_F(VertexKernelsTest, SpriteMembersMatchTheDefinition)
{
    using SpriteKernel = void (*)(const void*, const void*, const float*, void*, std::uint32_t);
    struct Case
    {
        SpriteKernel kernel;
        bool normal, tangent;
        // Position 12, colour 4 and texture coordinate 8 make 24; the normal adds 12 and the
        // tangent 16.
        std::size_t vertexBytes;
    };
    const Case cases[] = {
        {TransformSpriteVerticesNEON, false, false, 24},
        {TransformSpriteVerticesNormalNEON, true, false, 36},
        {TransformSpriteVerticesNormalTangentNEON, true, true, 52},
    };
    const std::uint32_t color = 0x80FF4020u;
    for (const Matrix4x4f& m : {m_Matrix, Matrix4x4f::identity})
    {
        // Normal and tangent depend on the matrix alone, so they are computed once and repeated
        // for each vertex. The tangent is the matrix applied to (1, 0, 0, -1), which is column 0
        // minus column 3; neither is renormalised.
        const Vector3f normal = -m.GetAxisZ();
        const Vector4f tangent = m.GetColumn(0) - m.GetColumn(3);
        for (const Case& c : cases)
        {
            // Sprite source vertices are 20 bytes: position and texture coordinate.
            std::vector<unsigned char> expected;
            for (int v = 0; v < kKernelVertices; ++v)
            {
                const float* vertex = &m_Source[v * 5];
                Vector3f p = m.MultiplyPoint3(Vector3f(vertex));
                Append(expected, &p, 12);
                if (c.normal)
                    Append(expected, &normal, 12);
                Append(expected, &color, 4);
                Append(expected, vertex + 3, 8);
                if (c.tangent)
                    Append(expected, &tangent, 16);
            }
            ASSERT_EQ(expected.size(), c.vertexBytes * kKernelVertices);
            std::vector<unsigned char> actual(expected.size());
            c.kernel(m_Source.data(), m_Source.data() + kKernelVertices * 5, m.m_Data, actual.data(), color);
            EXPECT_TRUE(SameFloats(actual, expected)) << c.vertexBytes;
        }
    }

    // With the identity the normal is (0, 0, -1) and the tangent (1, 0, 0, -1).
    std::vector<float> out(13 * kKernelVertices);
    TransformSpriteVerticesNormalTangentNEON(m_Source.data(), m_Source.data() + kKernelVertices * 5,
                                             Matrix4x4f::identity.m_Data, out.data(), color);
    // A vertex is 13 floats here: position at 0, normal at 3, colour at 6, texture coordinate at 7
    // and tangent at 9.
    EXPECT_EQ(Vector3f(&out[3]), Vector3f(0, 0, -1));
    EXPECT_EQ(Vector4f(out[9], out[10], out[11], out[12]), Vector4f(1, 0, 0, -1));
}

} // namespace
