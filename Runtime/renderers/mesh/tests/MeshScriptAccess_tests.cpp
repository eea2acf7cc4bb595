/*
 * Exercises the mesh calls that take and return whole arrays: vertices, channels, indices, strips,
 * bone weights and blend shape names. Each test builds a mesh through the object factory, sets its
 * vertices first where channels or indices follow, because those are checked against the vertex
 * count, and then reads the data back. Refused calls are judged by three things together: the
 * false result, the logged message and the old data still being in place. The strip test compares
 * triangles without regard to their order, through the helpers just above it.
 */
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace
{
using meshtest::MeshDeleter;
using meshtest::MeshPtr;

// Zigzag points: x counts up and y alternates between 0 and 1. Six of them span x 0 to 5 and y 0
// to 1, which gives the extent (2.5, 0.5, 0) expected below.
std::vector<Vector3f> Points(int count)
{
    std::vector<Vector3f> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(static_cast<float>(i), static_cast<float>(i % 2), 0.0f);
    return points;
}
} // namespace

TEST(MeshScriptAccess, VertexCountLimitsAndReferencedVertices)
{
    testsupport::LogCapture log;
    MeshPtr mesh(ProduceObject<Mesh>());
    // One point more than a mesh may hold, so the same buffer serves both the largest accepted
    // count and the first refused one.
    const std::vector<Vector3f> many = Points(65536);
    EXPECT_TRUE(mesh->SetVertices(many.data(), 65535));
    EXPECT_FALSE(mesh->SetVertices(many.data(), 65536));
    EXPECT_TRUE(log.Contains("Mesh.vertices is too large. A mesh may not have more than 65535 vertices."));
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);

    const std::vector<Vector3f> six = Points(6);
    ASSERT_TRUE(mesh->SetVertices(six.data(), 6));
    // The triangle uses vertex 5. Shrinking to three vertices would leave that index pointing at
    // nothing, so the call below is refused and the count stays 6.
    const UInt32 triangle[3] = {0, 1, 5};
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTopologyTriangles, kSetIndicesMarkCollisionDirty));
    EXPECT_FALSE(mesh->SetVertices(six.data(), 3));
    EXPECT_TRUE(log.Contains("Mesh.vertices is too small."));
    EXPECT_EQ(mesh->GetVertexCount(), 6u);

    // A topology outside the table is refused and the submesh keeps its own.
    const UInt32 line[2] = {0, 1};
    for (int topology : {77, 6, -1})
    {
        EXPECT_FALSE(mesh->SetIndices(line, 2, 0, topology, 0)) << topology;
        EXPECT_TRUE(log.Contains(FormatString("Failed setting indices. The topology %d is none of the mesh topologies",
                                              topology)));
        EXPECT_EQ(mesh->GetSubMesh(0).topology, kPrimitiveTopologyTriangles);
        EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 3u);
    }
}

TEST(MeshScriptAccess, GrowingGivesNewVerticesDefaultsAndSameCountKeepsBounds)
{
    MeshPtr mesh(ProduceObject<Mesh>());
    const std::vector<Vector3f> four = Points(4);
    ASSERT_TRUE(mesh->SetVertices(four.data(), 4));
    const UInt32 colors[4] = {0x11223344, 0x11223344, 0x11223344, 0x11223344};
    ASSERT_TRUE(mesh->SetColors32(colors, 4));
    const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
    ASSERT_TRUE(mesh->SetNormals(normals.data(), 4));
    const std::vector<Vector3f> six = Points(6);
    // Growing from 4 to 6 keeps the channels: vertices 0 to 3 hold their old values, while 4 and 5
    // get white as colour and a zero normal. The change of count also recomputes the bounds.
    ASSERT_TRUE(mesh->SetVertices(six.data(), 6));
    std::vector<UInt32> colorsOut(6);
    ASSERT_TRUE(mesh->GetColors32(colorsOut.data()));
    EXPECT_EQ(colorsOut[1], 0x11223344u);
    EXPECT_EQ(colorsOut[5], 0xFFFFFFFFu);
    EXPECT_EQ(mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal)[4], Vector3f(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(2.5f, 0.5f, 0));

    // Vertex 0 moves to x = 100 but the count is still 6, so the bounds stay as they were. A
    // caller who moves vertices this way has to recalculate the bounds itself.
    std::vector<Vector3f> far = Points(6);
    far[0] = Vector3f(100, 0, 0);
    ASSERT_TRUE(mesh->SetVertices(far.data(), 6));
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(2.5f, 0.5f, 0));
}

TEST(MeshScriptAccess, ChannelSettersCheckLengthsAndEmptyArraysRemove)
{
    testsupport::LogCapture log;
    MeshPtr mesh(ProduceObject<Mesh>());
    const std::vector<Vector3f> four = Points(4);
    ASSERT_TRUE(mesh->SetVertices(four.data(), 4));
    const std::vector<Vector3f> normals(4, Vector3f(0, 1, 0));
    ASSERT_TRUE(mesh->SetNormals(normals.data(), 4));
    // A wrong length must not touch the channel already there, which the normal read back at
    // vertex 3 shows.
    EXPECT_FALSE(mesh->SetNormals(normals.data(), 3));
    EXPECT_TRUE(log.Contains("Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                             "Mesh.vertices array."));
    EXPECT_EQ(mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal)[3], Vector3f(0, 1, 0));
    const std::vector<Vector2f> uvs(2, Vector2f(1, 1));
    // The set index counts from 0 and the name in the message from 1, so set 1 is reported as uv2.
    EXPECT_FALSE(mesh->SetUV(1, uvs.data(), 2));
    EXPECT_TRUE(log.Contains("Mesh.uv2 is out of bounds."));
    // A null array of length 0 removes the channel. The remaining data is laid out anew, so the
    // position of vertex 3 is checked to have survived the move.
    ASSERT_TRUE(mesh->SetNormals(nullptr, 0));
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kVertexChannelNormal));
    EXPECT_EQ(mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition)[3], Vector3f(3, 1, 0));

    // Stream-compressed meshes ignore writes without a word.
    log.Clear();
    mesh->SetStreamCompression(1);
    EXPECT_FALSE(mesh->SetNormals(normals.data(), 4));
    EXPECT_EQ(log.Count(), 0u);
}

TEST(MeshScriptAccess, FloatColoursAreClampedAndRounded)
{
    MeshPtr mesh(ProduceObject<Mesh>());
    const std::vector<Vector3f> one = Points(1);
    ASSERT_TRUE(mesh->SetVertices(one.data(), 1));
    // Red 1.2 clamps to 1 and becomes FF in the lowest byte; -0.1 and NaN both become 0; alpha 0.5
    // is 127.5 of 255 and rounds up to 128, or 80 in the highest byte. Together that is
    // 0x800000FF.
    const float rgba[4] = {1.2f, -0.1f, std::numeric_limits<float>::quiet_NaN(), 0.5f};
    ASSERT_TRUE(mesh->SetColors(rgba, 1));
    UInt32 packed = 0;
    ASSERT_TRUE(mesh->GetColors32(&packed));
    EXPECT_EQ(packed, 0x800000FFu);
    float back[4];
    ASSERT_TRUE(mesh->GetColors(back));
    EXPECT_EQ(back[0], 1.0f);
    // Reading back returns the stored byte over 255, so 0.5 comes back as about 0.502.
    EXPECT_FLOAT_EQ(back[3], 128.0f / 255.0f);
}

TEST(MeshScriptAccess, BoneWeightsMoveTheLayoutAndNormalsAreRecalculated)
{
    testsupport::LogCapture log;
    MeshPtr mesh(ProduceObject<Mesh>());
    // The last corner sits at z = 2, which makes the second triangle below twice as large as the
    // first.
    const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}};
    ASSERT_TRUE(mesh->SetVertices(corners, 4));
    const std::vector<Vector2f> uvs(4, Vector2f(0.5f, 0.5f));
    ASSERT_TRUE(mesh->SetUV(0, uvs.data(), 4));
    std::vector<BoneInfluence> weights(4);
    EXPECT_FALSE(mesh->SetBoneWeights(weights.data(), 3));
    EXPECT_TRUE(log.Contains("Mesh.boneWeights is out of bounds."));
    // Adding weights moves the texture coordinates from stream 0 to stream 1, and removing them
    // moves the channel back. The values must travel with it.
    ASSERT_TRUE(mesh->SetBoneWeights(weights.data(), 4));
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kVertexChannelTexCoord0).stream, 1);
    EXPECT_EQ(mesh->GetVertexData().GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[3], Vector2f(0.5f, 0.5f));
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kVertexChannelTexCoord0).stream, 0);

    // The cross products of the two triangles are (0, 0, 1) and (0, 2, 0). Vertices 2 and 3 belong
    // to one triangle each and take its direction. Vertex 0 belongs to both, and the unnormalised
    // sum (0, 2, 1) has length sqrt(5), so its y is 2 / sqrt(5): larger triangles weigh more.
    const UInt32 triangles[6] = {0, 1, 2, 0, 3, 1};
    ASSERT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTopologyTriangles, 0));
    mesh->RecalculateNormals();
    const StrideIterator<Vector3f> normals = mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal);
    EXPECT_EQ(normals[2], Vector3f(0, 0, 1));
    EXPECT_EQ(normals[3], Vector3f(0, 1, 0));
    EXPECT_NEAR(normals[0].y, 2.0f / std::sqrt(5.0f), 1e-6f);
}

namespace
{
// A triangle as its three corners turned so the smallest comes first: the
// same triangle with the same winding compares equal.
std::array<int, 3> CanonicalTriangle(const int* corners)
{
    const int first = static_cast<int>(std::min_element(corners, corners + 3) - corners);
    // Rotates and never swaps, so the winding survives: {4, 1, 3} becomes {1, 3, 4}, while the
    // reversed {4, 3, 1} becomes {1, 4, 3}.
    return {corners[first], corners[(first + 1) % 3], corners[(first + 2) % 3]};
}

// A multiset, so a triangle emitted twice does not compare equal to one emitted once. One or two
// indices left over at the end are ignored.
std::multiset<std::array<int, 3>> TriangleSet(const std::vector<int>& list)
{
    std::multiset<std::array<int, 3>> triangles;
    for (size_t t = 0; t + 3 <= list.size(); t += 3)
        triangles.insert(CanonicalTriangle(&list[t]));
    return triangles;
}
} // namespace

TEST(MeshScriptAccess, TriangleStripsBecomeListsAndBack)
{
    testsupport::LogCapture log;
    MeshPtr mesh(ProduceObject<Mesh>());
    const std::vector<Vector3f> eight = Points(8);
    ASSERT_TRUE(mesh->SetVertices(eight.data(), 8));

    // Odd triangles turn back to the strip's winding; repeated corners drop out.
    const UInt32 strip[] = {0, 1, 2, 2, 3, 4, 5};
    ASSERT_TRUE(mesh->SetTriangleStrip(strip, 7, 0));
    EXPECT_EQ(mesh->GetSubMesh(0).topology, kPrimitiveTopologyTriangles);
    EXPECT_EQ(meshtest::Indices(*mesh, 0), (std::vector<int>{0, 1, 2, 3, 2, 4, 3, 4, 5}));

    // A strip naming a vertex the mesh lacks is refused and the triangles stay.
    const UInt32 tooFar[] = {0, 1, 8};
    EXPECT_FALSE(mesh->SetTriangleStrip(tooFar, 3, 0));
    EXPECT_GT(log.Count(), 0u);
    EXPECT_EQ(meshtest::Indices(*mesh, 0).size(), 9u);

    // A grid of two rows of quads strips into one strip of the same triangles.
    const std::vector<int> grid = {0, 4, 1, 1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 3, 6, 7};
    const std::vector<UInt32> gridIndices(grid.begin(), grid.end());
    ASSERT_TRUE(mesh->SetIndices(gridIndices.data(), 18, 0, kPrimitiveTopologyTriangles, 0));
    std::vector<int> stripped;
    mesh->GetTriangleStrip(stripped, 0);
    ASSERT_FALSE(stripped.empty());
    const std::vector<UInt32> strippedIndices(stripped.begin(), stripped.end());
    ASSERT_TRUE(mesh->SetTriangleStrip(strippedIndices.data(), static_cast<UInt32>(strippedIndices.size()), 0));
    // Stripping may change the order of the triangles and the corner each one starts at, so sets
    // are compared rather than lists.
    EXPECT_EQ(TriangleSet(meshtest::Indices(*mesh, 0)), TriangleSet(grid));

    // No triangles, no strip; a submesh outside the mesh is reported.
    mesh->SetSubMeshCount(2);
    // The vector still holds the strip from before, so its being empty afterwards shows that the
    // call clears its output.
    mesh->GetTriangleStrip(stripped, 1);
    EXPECT_TRUE(stripped.empty());
    log.Clear();
    mesh->GetTriangleStrip(stripped, 2);
    EXPECT_TRUE(stripped.empty());
    EXPECT_TRUE(log.Contains("Submesh index is out of bounds."));
}

TEST(MeshScriptAccess, BlendShapeNamesByIndexNameAndHash)
{
    MeshPtr mesh(ProduceObject<Mesh>());
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    for (const char* name : {"smile", "blink", "smile"})
    {
        MeshBlendShapeChannel channel;
        channel.name = name;
        // Uses the size before the push, giving 100, 101 and 102. The numbers are not computed
        // from the names, so the two equal names can be told apart by hash.
        channel.nameHash = static_cast<UInt32>(shapes.channels.size() + 100);
        shapes.channels.push_back(channel);
    }
    EXPECT_EQ(mesh->GetBlendShapeChannelCount(), 3);
    struct NameCase
    {
        int index;
        const char* name;
    };
    for (const NameCase& c : {NameCase{0, "smile"}, NameCase{1, "blink"}, NameCase{2, "smile"}, NameCase{3, nullptr},
                              NameCase{-1, nullptr}})
    {
        // Outside the range the mesh returns null where the shape data returns an empty string;
        // callers of the two must test for different things.
        const char* name = mesh->GetBlendShapeName(c.index);
        if (c.name == nullptr)
        {
            EXPECT_EQ(name, nullptr) << c.index;
            EXPECT_STREQ(shapes.GetChannelName(c.index), "") << c.index;
        }
        else
            EXPECT_STREQ(name, c.name) << c.index;
    }
    // The first of two equal names; exact names only.
    EXPECT_EQ(mesh->GetBlendShapeIndex("smile"), 0);
    EXPECT_EQ(mesh->GetBlendShapeIndex("blink"), 1);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Blink"), -1);
    EXPECT_EQ(mesh->GetBlendShapeIndex(""), -1);
    // Hash 102 finds the second "smile" at index 2, which a lookup by name does not reach.
    EXPECT_EQ(shapes.FindChannelByHash(102), 2);
    EXPECT_EQ(shapes.FindChannelByHash(7), -1);
    EXPECT_STREQ(kBlendShapeIndexOutOfRange, "Blend shape data index out of range.");
}
