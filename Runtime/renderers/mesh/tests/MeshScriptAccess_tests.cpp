#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using meshtest::MeshDeleter;
using meshtest::MeshPtr;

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
    const std::vector<Vector3f> many = Points(65536);
    EXPECT_TRUE(mesh->SetVertices(many.data(), 65535));
    EXPECT_FALSE(mesh->SetVertices(many.data(), 65536));
    EXPECT_TRUE(log.Contains("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."));
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);

    const std::vector<Vector3f> six = Points(6);
    ASSERT_TRUE(mesh->SetVertices(six.data(), 6));
    const UInt32 triangle[3] = {0, 1, 5};
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTopologyTriangles, kSetIndicesMarkCollisionDirty));
    EXPECT_FALSE(mesh->SetVertices(six.data(), 3));
    EXPECT_TRUE(log.Contains("Mesh.vertices is too small."));
    EXPECT_EQ(mesh->GetVertexCount(), 6u);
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
    ASSERT_TRUE(mesh->SetVertices(six.data(), 6));
    std::vector<UInt32> colorsOut(6);
    ASSERT_TRUE(mesh->GetColors32(colorsOut.data()));
    EXPECT_EQ(colorsOut[1], 0x11223344u);
    EXPECT_EQ(colorsOut[5], 0xFFFFFFFFu);
    EXPECT_EQ(mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal)[4], Vector3f(0, 0, 0));
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(2.5f, 0.5f, 0));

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
    EXPECT_FALSE(mesh->SetNormals(normals.data(), 3));
    EXPECT_TRUE(log.Contains("Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                             "Mesh.vertices array."));
    EXPECT_EQ(mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal)[3], Vector3f(0, 1, 0));
    const std::vector<Vector2f> uvs(2, Vector2f(1, 1));
    EXPECT_FALSE(mesh->SetUV(1, uvs.data(), 2));
    EXPECT_TRUE(log.Contains("Mesh.uv2 is out of bounds."));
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
    const float rgba[4] = {1.2f, -0.1f, std::numeric_limits<float>::quiet_NaN(), 0.5f};
    ASSERT_TRUE(mesh->SetColors(rgba, 1));
    UInt32 packed = 0;
    ASSERT_TRUE(mesh->GetColors32(&packed));
    EXPECT_EQ(packed, 0x800000FFu);
    float back[4];
    ASSERT_TRUE(mesh->GetColors(back));
    EXPECT_EQ(back[0], 1.0f);
    EXPECT_FLOAT_EQ(back[3], 128.0f / 255.0f);
}

TEST(MeshScriptAccess, BoneWeightsMoveTheLayoutAndNormalsAreRecalculated)
{
    testsupport::LogCapture log;
    MeshPtr mesh(ProduceObject<Mesh>());
    const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}};
    ASSERT_TRUE(mesh->SetVertices(corners, 4));
    const std::vector<Vector2f> uvs(4, Vector2f(0.5f, 0.5f));
    ASSERT_TRUE(mesh->SetUV(0, uvs.data(), 4));
    std::vector<BoneInfluence> weights(4);
    EXPECT_FALSE(mesh->SetBoneWeights(weights.data(), 3));
    EXPECT_TRUE(log.Contains("Mesh.boneWeights is out of bounds."));
    ASSERT_TRUE(mesh->SetBoneWeights(weights.data(), 4));
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kVertexChannelTexCoord0).stream, 1);
    EXPECT_EQ(mesh->GetVertexData().GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[3], Vector2f(0.5f, 0.5f));
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kVertexChannelTexCoord0).stream, 0);

    const UInt32 triangles[6] = {0, 1, 2, 0, 3, 1};
    ASSERT_TRUE(mesh->SetIndices(triangles, 6, 0, kPrimitiveTopologyTriangles, 0));
    mesh->RecalculateNormals();
    const StrideIterator<Vector3f> normals = mesh->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal);
    EXPECT_EQ(normals[2], Vector3f(0, 0, 1));
    EXPECT_EQ(normals[3], Vector3f(0, 1, 0));
    EXPECT_NEAR(normals[0].y, 2.0f / std::sqrt(5.0f), 1e-6f);
}
