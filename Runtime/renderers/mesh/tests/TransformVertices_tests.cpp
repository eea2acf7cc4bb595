/*
 * Checks the vertex transform routines by running small hand-built meshes through them and
 * comparing the packed output with worked numbers or with the generic path. Sources builds
 * interleaved input, At turns one member of it into a strided reader or into an empty one for an
 * absent channel, and two matrix helpers supply a rigid and a scaled transform. The generic path
 * is pinned to literal values and also serves as the reference for the fast routines. The
 * interleaved routine is checked apart, since it carries the matrix scale into normals and
 * tangents.
 */
#include "Runtime/renderers/mesh/TransformVertices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// One interleaved source: position, normal, tangent, colour, uv0, uv1 (60 bytes).
struct SourceVertex
{
    Vector3f position;
    Vector3f normal;
    Vector4f tangent;
    UInt32 color;
    Vector2f uv0;
    Vector2f uv1;
};
// With no padding the members start at 0, 12, 24, 40, 44 and 52.
static_assert(sizeof(SourceVertex) == 60);

std::vector<SourceVertex> Sources(int count)
{
    // The spare vertex keeps a wide load that starts in the last counted vertex inside the array:
    // uv1 ends its vertex, so 16 bytes read from it reach 8 bytes into the next one.
    std::vector<SourceVertex> vertices(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
    {
        const float f = static_cast<float>(i);
        // Positions, colours and uvs change with the index, so a wrong stride shows in the output.
        // Vertex 1 has position (1, 2, -1), colour 0x01020305 and uv1 (-1, 0.25).
        vertices[static_cast<size_t>(i)] = {Vector3f(f, 2 * f, -f), Vector3f(0, 1, 0), Vector4f(1, 0, 0, -1),
                                            0x01020304u + static_cast<UInt32>(i), Vector2f(f, 0.5f),
                                            Vector2f(-f, 0.25f)};
    }
    return vertices;
}

Matrix4x4f RotateZ90Translate()
{
    // Columns are stored one after another, with the translation in the last. The first column (0,
    // 1, 0) sends x to y, the second sends y to -x.
    const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    return Matrix4x4f(m);
}

Matrix4x4f RotateZ90ScaleTwoTranslate()
{
    // x -> 2y, y -> -2x, then +(10, 20, 30).
    const float m[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
    return Matrix4x4f(m);
}

template <class T>
StrideIterator<T> At(std::vector<SourceVertex>& v, T SourceVertex::*member, bool wanted)
{
    // A default-built iterator marks the channel as absent; the routines then leave no room for it
    // in the output.
    if (!wanted)
        return StrideIterator<T>();
    return StrideIterator<T>(&(v[0].*member), sizeof(SourceVertex));
}
} // namespace

TEST(TransformVertices, GenericPathTakesRotationOnlyForNormals)
{
    std::vector<SourceVertex> source = Sources(2);
    std::vector<float> out(2 * 16, -99.0f);
    UInt8* end = TransformVerticesStridedGeneric(
        At(source, &SourceVertex::position, true), At(source, &SourceVertex::normal, true),
        At(source, &SourceVertex::color, true), At(source, &SourceVertex::uv0, false),
        At(source, &SourceVertex::uv1, true), At(source, &SourceVertex::tangent, true),
        reinterpret_cast<UInt8*>(out.data()), RotateZ90ScaleTwoTranslate(), 2);
    // 3 + 3 + 1 + 2 + 4 floats per vertex.
    EXPECT_EQ(end, reinterpret_cast<UInt8*>(out.data() + 26));
    // Vertex 1 is examined because vertex 0 sits at the origin, where a wrong rotation or scale
    // would not show.
    const float* v1 = out.data() + 13;
    // Position (1, 2, -1): (-4, 2, -2) + translation.
    EXPECT_EQ(Vector3f(v1[0], v1[1], v1[2]), Vector3f(6, 22, 28));
    // The normal (0, 1, 0) turns to -x and stays of length 1; with the matrix's scale of 2 left
    // in, it would be (-2, 0, 0).
    EXPECT_EQ(Vector3f(v1[3], v1[4], v1[5]), Vector3f(-1, 0, 0));
    UInt32 color;
    // The colour is raw bits in a float slot, so it is copied out rather than converted.
    std::memcpy(&color, v1 + 6, 4);
    EXPECT_EQ(color, 0x01020305u);
    EXPECT_EQ(Vector2f(v1[7], v1[8]), Vector2f(-1, 0.25f));
    // The tangent's xyz is rotated without scale while its w, -1, passes through unchanged.
    EXPECT_EQ(Vector4f(v1[9], v1[10], v1[11], v1[12]), Vector4f(0, 1, 0, -1));
}

TEST(TransformVertices, DegenerateMatrixLeavesNormalsUnscaled)
{
    std::vector<SourceVertex> source = Sources(1);
    // The x axis collapses to zero, so there is no uniform scale to divide out and the normal
    // keeps the factor 3.
    const float m[16] = {0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
    float out[6];
    TransformVerticesStridedGeneric(At(source, &SourceVertex::position, true), At(source, &SourceVertex::normal, true),
                                    {}, {}, {}, {}, reinterpret_cast<UInt8*>(out), Matrix4x4f(m), 1);
    EXPECT_EQ(Vector3f(out[3], out[4], out[5]), Vector3f(0, 3, 0));
}

// Every combination the fast routines take gives what the generic path gives
// (under a rigid matrix: the fast routines leave a scale in the normals).
TEST(TransformVertices, FastRoutinesEqualTheGenericPath)
{
    const int count = 5;
    std::vector<SourceVertex> source = Sources(count);
    const Matrix4x4f matrix = RotateZ90Translate();
    for (int combination = 0; combination < 64; ++combination)
    {
        // Bits 0 to 4 choose the optional channels and bit 5 the forceGeneric argument; position
        // is present in every combination.
        const bool normal = combination & 1, tangent = combination & 2, color = combination & 4;
        const bool uv0 = combination & 8, uv1 = combination & 16;
        const bool forceGeneric = combination & 32;
        // The fast routines read the copied run contiguously from the first: this
        // source keeps colour, uv0, uv1 adjacent, and the normal right after the
        // position, so only layouts that match it are compared.
        if ((tangent && !normal) || (color && uv1 && !uv0))
            continue;
        // A full vertex takes 60 bytes, so 64 per vertex plus 16 leaves slack. Both buffers start
        // with the same filler and are compared whole, so a stray write past the end in one of
        // them fails too.
        std::vector<UInt8> fast(count * 64 + 16, 0xEE);
        std::vector<UInt8> generic(count * 64 + 16, 0xEE);
        auto p = At(source, &SourceVertex::position, true);
        auto n = At(source, &SourceVertex::normal, normal);
        auto t = At(source, &SourceVertex::tangent, tangent);
        auto c = At(source, &SourceVertex::color, color);
        auto a = At(source, &SourceVertex::uv0, uv0);
        auto b = At(source, &SourceVertex::uv1, uv1);
        UInt8* fastEnd = TransformVerticesStrided(p, n, c, a, b, t, fast.data(), matrix, count, forceGeneric);
        UInt8* genericEnd = TransformVerticesStridedGeneric(p, n, c, a, b, t, generic.data(), matrix, count);
        ASSERT_EQ(fastEnd - fast.data(), genericEnd - generic.data()) << combination;
        EXPECT_EQ(fast, generic) << "combination " << combination;
    }
}

TEST(TransformVertices, InterleavedPositionsNormalsTangents)
{
    // Position, normal, tangent packed: 40-byte vertices.
    struct Packed
    {
        Vector3f position;
        Vector3f normal;
        Vector4f tangent;
    };
    Packed source[3] = {{Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector4f(0, 1, 0, 1)}};
    source[1] = source[0];
    const Matrix4x4f matrix = RotateZ90ScaleTwoTranslate();
    std::vector<float> out(20, 0.0f);
    // The third argument is a size in bytes, here 2 x 40 = 80, not a vertex count.
    TransformVerticesInterleaved(reinterpret_cast<UInt8*>(out.data()), matrix, 2 * sizeof(Packed),
                                 reinterpret_cast<const UInt8*>(source), sizeof(Packed), true, true);
    EXPECT_EQ(Vector3f(out[0], out[1], out[2]), Vector3f(10, 22, 30));
    // The vector routines transform directions by the matrix itself.
    EXPECT_EQ(Vector3f(out[3], out[4], out[5]), Vector3f(0, 0, 2));
    // The tangent (0, 1, 0) becomes (-2, 0, 0), scale included, and its w stays 1.
    EXPECT_EQ(Vector3f(out[6], out[7], out[8]), Vector3f(-2, 0, 0));
    EXPECT_EQ(out[9], 1.0f);
    EXPECT_EQ(Vector3f(out[10], out[11], out[12]), Vector3f(10, 22, 30));
}
