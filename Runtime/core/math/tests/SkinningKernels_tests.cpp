/*
 * Checks the NEON skinning loops against a plain scalar definition. The fixture builds a palette
 * of random bone transforms, one source buffer in the widest vertex layout and an influence array
 * for each bone count; a test narrows the source to the channels it needs, runs a kernel and
 * checks the floats it wrote. Kernels receive the start and end of the source rather than a count,
 * and the influence records must match the bone count.
 */
#include "Runtime/core/math/SkinningKernels.h"
#include "Runtime/core/math/tests/MathTestUtility.h"

#include <cstdint>
#include <vector>

namespace
{
constexpr int kBones = 7;
constexpr int kVertices = 23;
// Position alone; position and normal; position, normal and tangent with its w. The index is the
// channel set that the main test loops over.
constexpr int kFloatsPerChannels[3] = {3, 6, 10};

// The definition spelled out one element at a time: blend all 16 elements by
// the weights, position as a point, normal and tangent xyz as directions, tangent
// w copied.
void ReferenceSkin(const std::vector<Matrix4x4f>& palette, const float* src, int floatsPerVertex, const int* indices,
                   const float* weights, int bones, float* dst)
{
    Matrix4x4f m;
    // The matrices are blended first and the vertex is transformed once by the result. The
    // transform is linear in the matrix elements, so this equals weighting the separately
    // transformed vertices.
    for (int e = 0; e < 16; ++e)
    {
        m[e] = 0.0f;
        for (int b = 0; b < bones; ++b)
            m[e] += weights[b] * palette[indices[b]][e];
    }
    Vector3f p = m.MultiplyPoint3(Vector3f(src));
    std::memcpy(dst, &p, 12);
    if (floatsPerVertex >= 6)
    {
        Vector3f n = m.MultiplyVector3(Vector3f(src + 3));
        std::memcpy(dst + 3, &n, 12);
    }
    if (floatsPerVertex == 10)
    {
        Vector3f t = m.MultiplyVector3(Vector3f(src + 6));
        std::memcpy(dst + 6, &t, 12);
        dst[9] = src[9];
    }
}

// googletest builds a new fixture and calls SetUp for each test, and the seed is fixed, so the
// tests start from the same data without affecting one another.
class SkinVerticesNEONTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MathRandom random(61);
        m_Palette.resize(kBones);
        for (Matrix4x4f& m : m_Palette)
            m.SetTRS(random.Vector(), random.Rotation(), random.Vector(0.5f, 2.0f));
        m_Source.resize(kVertices * 10);
        for (float& f : m_Source)
            f = random.Range(-3.0f, 3.0f);
        for (int v = 0; v < kVertices; ++v)
        {
            m_Source[v * 10 + 9] = -1.0f; // tangent w
            m_Single.push_back(v % kBones);
            // Each weight set sums to 1. The index formulas also produce repeats: vertex 3 gets
            // bone 3 twice here, since (3 * 3 + 1) % 7 is 3, and vertex 0 gets bones 0, 2, 4, 0
            // below, so weights on one bone have to add up.
            BoneInfluence2 two = {{0.3f, 0.7f}, {v % kBones, (v * 3 + 1) % kBones}};
            m_Two.push_back(two);
            BoneInfluence four = {{0.1f, 0.2f, 0.3f, 0.4f}, {v % kBones, (v + 2) % kBones, (v + 4) % kBones, (v * 5) % kBones}};
            m_Four.push_back(four);
        }
    }

    /// Source laid out for the channel set, destination exactly one record per
    /// vertex so any write past the end trips the address sanitizer.
    std::vector<float> Source(int floatsPerVertex) const
    {
        std::vector<float> src(kVertices * floatsPerVertex);
        for (int v = 0; v < kVertices; ++v)
            for (int f = 0; f < floatsPerVertex; ++f)
                src[v * floatsPerVertex + f] = m_Source[v * 10 + f];
        return src;
    }

    std::vector<Matrix4x4f> m_Palette;
    std::vector<float> m_Source;
    std::vector<std::int32_t> m_Single;
    std::vector<BoneInfluence2> m_Two;
    std::vector<BoneInfluence> m_Four;
};

TEST_F(SkinVerticesNEONTest, EveryMemberMatchesTheDefinition)
{
    const int boneCounts[3] = {1, 2, 4};
    for (int bones : boneCounts)
    {
        for (int channels = 0; channels < 3; ++channels)
        {
            const int floats = kFloatsPerChannels[channels];
            SkinVerticesFunction skin = SelectSkinVerticesNEON(bones, channels >= 1, channels == 2);
            ASSERT_NE(skin, nullptr);
            std::vector<float> src = Source(floats);
            std::vector<float> dst(src.size(), 99.0f);
            // The kernels take influences as an untyped pointer: plain indices for one bone,
            // weight and index records for two or four. A wrong pairing would still compile and
            // then misread the data.
            const void* influences = bones == 1 ? static_cast<const void*>(m_Single.data())
                                   : bones == 2 ? static_cast<const void*>(m_Two.data())
                                                : static_cast<const void*>(m_Four.data());
            skin(m_Palette.data(), src.data(), src.data() + src.size(), influences, dst.data());

            for (int v = 0; v < kVertices; ++v)
            {
                int indices[4];
                float weights[4];
                // One-bone influences store no weight, so the reference gets an explicit 1; the
                // loop after this is skipped for them.
                if (bones == 1)
                {
                    indices[0] = m_Single[v];
                    weights[0] = 1.0f;
                }
                for (int b = 0; b < bones && bones > 1; ++b)
                {
                    indices[b] = bones == 2 ? m_Two[v].boneIndex[b] : m_Four[v].boneIndex[b];
                    weights[b] = bones == 2 ? m_Two[v].weight[b] : m_Four[v].weight[b];
                }
                float expected[10];
                ReferenceSkin(m_Palette, &src[v * floats], floats, indices, weights, bones, expected);
                for (int f = 0; f < floats; ++f)
                    EXPECT_NEAR(dst[v * floats + f], expected[f], 1e-4f)
                        << bones << " bones, channels " << channels << ", vertex " << v << ", float " << f;
                if (floats == 10)
                {
                    EXPECT_EQ(dst[v * floats + 9], -1.0f);
                }
            }
        }
    }
}

TEST_F(SkinVerticesNEONTest, TwoHalfWeightsOnOneBoneEqualOneBone)
{
    std::vector<float> src = Source(10);
    std::vector<BoneInfluence2> halves;
    // Half of a bone matrix plus the other half is the whole matrix, so both kernels must agree up
    // to rounding.
    for (int v = 0; v < kVertices; ++v)
        halves.push_back(BoneInfluence2{{0.5f, 0.5f}, {m_Single[v], m_Single[v]}});
    std::vector<float> one(src.size()), two(src.size());
    SkinVerticesNEON<1, kSkinPositionNormalTangent>(m_Palette.data(), src.data(), src.data() + src.size(), m_Single.data(), one.data());
    SkinVerticesNEON<2, kSkinPositionNormalTangent>(m_Palette.data(), src.data(), src.data() + src.size(), halves.data(), two.data());
    for (std::size_t i = 0; i < one.size(); ++i)
        EXPECT_NEAR(one[i], two[i], 1e-5f) << i;
}

TEST_F(SkinVerticesNEONTest, EmptyRangeWritesNothingAndTangentOnlyIsRejected)
{
    std::vector<float> src = Source(3);
    float untouched = 5.0f;
    // Begin and end are the same address, so no vertex may be processed; a stored position would
    // overwrite the 5.
    SkinVerticesNEON<4, kSkinPosition>(m_Palette.data(), src.data(), src.data(), m_Four.data(), &untouched);
    EXPECT_EQ(untouched, 5.0f);
    // The selector answers null for a tangent without a normal and for a bone count of three.
    EXPECT_EQ(SelectSkinVerticesNEON(2, false, true), nullptr);
    EXPECT_EQ(SelectSkinVerticesNEON(3, true, false), nullptr);
}

} // namespace
