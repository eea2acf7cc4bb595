/*
 * Checks how meshes are combined, from merged channels, indices and skins to the inputs that are
 * refused or skipped. Small triangles with known corners and normals are built, combined into a
 * target and compared vertex by vertex, so expected indices follow from three vertices per
 * instance. Refusals are observed through captured log messages together with an unchanged target.
 * Static batching is covered through its two separate steps, vertices and then indices, and the
 * last test checks normal accumulation on plain arrays.
 */
#include "Runtime/renderers/mesh/CombineMeshes.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using meshtest::MeshDeleter;
using meshtest::MeshPtr;

// One triangle at x offset dx, with the channels of the mask.
MeshPtr Triangle(float dx, UInt32 channels, const char* name = "Piece")
{
    // The channel values differ from what a combine fills in by itself: the normal here is (0, 0,
    // -1), while a source without normals yields (0, 1, 0), so a test can tell copied data from
    // defaults.
    MeshPtr mesh(ProduceObject<Mesh>());
    mesh->SetName(name);
    mesh->ResizeVertices(3, channels);
    const Vector3f corners[3] = {{dx, 0, 0}, {dx + 1, 0, 0}, {dx, 1, 0}};
    VertexData& data = mesh->GetVertexData();
    for (int v = 0; v < 3; ++v)
    {
        data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[v] = corners[v];
        if (data.HasChannel(kVertexChannelNormal))
            data.GetChannelIterator<Vector3f>(kVertexChannelNormal)[v] = Vector3f(0, 0, -1);
        if (data.HasChannel(kVertexChannelTexCoord1))
            data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord1)[v] = Vector2f(1, 1);
    }
    const UInt16 indices[3] = {0, 1, 2};
    mesh->SetIndices(indices, 3, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    return mesh;
}

CombineInstance Instance(Mesh* mesh, const Matrix4x4f& transform = Matrix4x4f::identity)
{
    CombineInstance instance;
    instance.mesh = mesh;
    instance.transform = transform;
    return instance;
}

using meshtest::Indices;
} // namespace

TEST(CombineMeshes, ChannelsOfAnySourceWithDefaultsForTheOthers)
{
    MeshPtr a = Triangle(0, 0x01);
    MeshPtr b = Triangle(2, 0x01);
    MeshPtr target(ProduceObject<Mesh>());
    CombineMeshes({Instance(a.get()), Instance(b.get())}, *target, true, true);
    EXPECT_EQ(target->GetAvailableChannels(), 0x01u);
    EXPECT_EQ(target->GetVertexCount(), 6u);

    // One source with normals is enough to give the target a normal channel. Vertices 0 to 5 come
    // from a and b and get the default, so index 4 shows (0, 1, 0); index 7 is the second vertex
    // of c and keeps its own normal.
    MeshPtr c = Triangle(4, 0x03);
    CombineMeshes({Instance(a.get()), Instance(b.get()), Instance(c.get())}, *target, true, true);
    EXPECT_EQ(target->GetAvailableChannels(), 0x03u);
    const auto normals = target->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal);
    EXPECT_EQ(normals[4], Vector3f(0, 1, 0));
    EXPECT_EQ(normals[7], Vector3f(0, 0, -1));
    EXPECT_EQ(Indices(*target, 0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The corners span x from 0 to 5 and y from 0 to 1, which gives a centre of (2.5, 0.5, 0) and
    // an equal extent.
    EXPECT_EQ(target->GetBounds(), AABB(Vector3f(2.5f, 0.5f, 0), Vector3f(2.5f, 0.5f, 0)));
}

TEST(CombineMeshes, MirroredInstancesTurnTheirWindingAndSubMeshesFollowInstances)
{
    MeshPtr a = Triangle(0, 0x03);
    Matrix4x4f mirror;
    // A negative scale on one axis reverses the facing of a triangle, so the combine has to
    // reverse its index order to compensate.
    mirror.SetScale(Vector3f(-1, 1, 1));
    MeshPtr target(ProduceObject<Mesh>());
    CombineMeshes({Instance(a.get()), Instance(a.get(), mirror), Instance(a.get())}, *target, false, true);
    ASSERT_EQ(target->GetSubMeshCount(), 3);
    EXPECT_EQ(Indices(*target, 0), (std::vector<int>{0, 1, 2}));
    // The second instance owns vertices 3 to 5, and its order is turned round to 5, 4, 3. The
    // third instance has no mirror and keeps its order, so the reversal is decided per instance.
    EXPECT_EQ(Indices(*target, 1), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(Indices(*target, 2), (std::vector<int>{6, 7, 8}));
    // Mirrored normals stay unit length; the mirror flips nothing on z.
    EXPECT_EQ(target->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelNormal)[4], Vector3f(0, 0, -1));
    EXPECT_EQ(target->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition)[4], Vector3f(-1, 0, 0));
}

TEST(CombineMeshes, LightmapTilingMovesTheSecondCoordinates)
{
    // Mask 0x11 is position plus the second texture coordinates, the only channel the tiling is
    // checked on here.
    MeshPtr a = Triangle(0, 0x11);
    CombineInstance instance = Instance(a.get());
    instance.lightmapTilingOffset = Vector4f(0.5f, 0.5f, 0.5f, 0);
    MeshPtr target(ProduceObject<Mesh>());
    CombineMeshes({instance}, *target, true, true);
    // The first two components scale and the last two offset: x is 1 * 0.5 + 0.5 = 1 and y is 1 *
    // 0.5 + 0 = 0.5.
    EXPECT_EQ(target->GetVertexData().GetChannelIterator<Vector2f>(kVertexChannelTexCoord1)[0], Vector2f(1, 0.5f));
}

TEST(CombineMeshes, RefusalsAndSkippedInstances)
{
    testsupport::LogCapture log;
    MeshPtr a = Triangle(0, 0x01, "A");
    MeshPtr b = Triangle(2, 0x01, "B");
    MeshPtr target = Triangle(9, 0x03, "Target");
    // The target is one of its own sources. The whole combine is refused, and the target keeps its
    // 3 vertices and both channels.
    CombineMeshes({Instance(a.get()), Instance(target.get())}, *target, true, true);
    EXPECT_TRUE(log.Contains("Cannot combine into a mesh that is also in the CombineInstances input: Target"));
    EXPECT_EQ(target->GetVertexCount(), 3u);
    EXPECT_EQ(target->GetAvailableChannels(), 0x03u);

    log.Clear();
    CombineInstance badSubMesh = Instance(b.get());
    // Triangle makes a single submesh, so index 4 is out of range.
    badSubMesh.subMeshIndex = 4;
    CombineMeshes({Instance(a.get()), Instance(nullptr), badSubMesh, Instance(b.get())}, *target, false, true);
    EXPECT_TRUE(log.Contains("Combine mesh instance 1 is null."));
    EXPECT_TRUE(log.Contains("Submesh index 4 is invalid for mesh B."));
    EXPECT_FALSE(log.Contains("more combine mesh instances"));
    // With submeshes kept apart, a skipped instance still takes its slot, so submesh numbers go on
    // matching instance numbers. It adds no vertices, though: the last instance starts at vertex
    // 3, directly after a.
    ASSERT_EQ(target->GetSubMeshCount(), 4);
    EXPECT_EQ(Indices(*target, 1), std::vector<int>());
    EXPECT_EQ(Indices(*target, 3), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(target->GetVertexData().GetChannelIterator<Vector3f>(kVertexChannelPosition)[3], Vector3f(2, 0, 0));

    log.Clear();
    // An unreadable source and an unreadable target are reported with different messages, so the
    // log need not be cleared between the two.
    b->SetIsReadable(false);
    CombineMeshes({Instance(a.get()), Instance(b.get())}, *target, true, true);
    EXPECT_TRUE(log.Contains("Cannot combine mesh that does not allow access: B"));
    target->SetIsReadable(false);
    CombineMeshes({Instance(a.get())}, *target, true, true);
    EXPECT_TRUE(log.Contains("Cannot combine into mesh that does not allow access: Target"));

    // A thousand empty instances: eight are named, the rest counted in one report.
    log.Clear();
    // Access has to be restored first, or the combine would be refused before its instances are
    // looked at.
    target->SetIsReadable(true);
    const std::vector<CombineInstance> empty(1000, Instance(nullptr));
    CombineMeshes(empty, *target, true, true);
    // Eight single reports for instances 0 to 7 and one summary make 9; the summary counts 1000 -
    // 8 = 992.
    EXPECT_EQ(log.Count(), 9u);
    EXPECT_TRUE(log.Contains("Combine mesh instance 7 is null."));
    EXPECT_FALSE(log.Contains("Combine mesh instance 8 is null."));
    EXPECT_TRUE(log.Contains("992 more combine mesh instances are null or name an invalid submesh; they are skipped."));
    // Apart, each gives an empty submesh, and nothing of the target's own stays.
    CombineMeshes({Instance(a.get())}, *target, true, true);
    // Gives the target real indices first, so that the empty submeshes checked below cannot be
    // left over from an already empty mesh.
    ASSERT_EQ(Indices(*target, 0).size(), 3u);
    CombineMeshes(empty, *target, false, true);
    ASSERT_EQ(target->GetSubMeshCount(), 1000);
    EXPECT_EQ(Indices(*target, 0), std::vector<int>());
    EXPECT_EQ(Indices(*target, 999), std::vector<int>());
}

TEST(CombineMeshes, SkinnedSourcesShiftBoneIndices)
{
    MeshPtr a = Triangle(0, 0x01);
    MeshPtr b = Triangle(2, 0x01);
    for (auto [mesh, poses] : {std::pair{a.get(), 2}, std::pair{b.get(), 3}})
    {
        mesh->GetSkin().resize_initialized(3, BoneInfluence());
        for (int p = 0; p < poses; ++p)
            mesh->GetBindPoses().push_back(Matrix4x4f::identity);
        // Points the middle vertex at the last bone of its mesh: bone 1 of 2 for a, bone 2 of 3
        // for b.
        mesh->GetSkin()[1].boneIndex[0] = poses - 1;
        mesh->GetSkin()[1].weight[0] = 1;
    }
    MeshPtr target(ProduceObject<Mesh>());
    CombineMeshes({Instance(a.get()), Instance(b.get())}, *target, true, true);
    EXPECT_EQ(target->GetBindPoses().size(), 5u);
    ASSERT_EQ(target->GetSkin().size(), 6u);
    // Bind poses are joined in instance order, so bones of a keep their numbers and those of b
    // move up by the 2 poses of a. Vertex 4 therefore goes from bone 2 to 4, and vertex 3, whose
    // influence was left at its default, ends at 2.
    EXPECT_EQ(target->GetSkin()[1].boneIndex[0], 1);
    EXPECT_EQ(target->GetSkin()[4].boneIndex[0], 4);
    EXPECT_EQ(target->GetSkin()[3].boneIndex[0], 2);
}

// 16-bit indices wrap past 65535 vertices: such a combine is refused.
TEST(CombineMeshes, MoreVerticesThanIndicesReachAreRefused)
{
    testsupport::LogCapture log;
    MeshPtr big(ProduceObject<Mesh>());
    big->ResizeVertices(40000, 0x01);
    MeshPtr target = Triangle(0, 0x01, "Target");
    // The same mesh counts once per instance, 2 * 40000 = 80000, although each source alone would
    // fit.
    CombineMeshes({Instance(big.get()), Instance(big.get())}, *target, true, true);
    EXPECT_TRUE(log.Contains("80000 vertices"));
    EXPECT_EQ(target->GetVertexCount(), 3u);
    EXPECT_EQ(InternalCombineVertices({Instance(big.get()), Instance(big.get())}, "Batch"), nullptr);
}

TEST(CombineMeshes, StaticBatchingUsesVertexOffsets)
{
    MeshPtr a = Triangle(0, 0x01);
    MeshPtr b = Triangle(2, 0x01);
    std::vector<CombineInstance> instances = {Instance(a.get()), Instance(b.get())};
    Mesh* batch = InternalCombineVertices(instances, "Batch");
    ASSERT_NE(batch, nullptr);
    EXPECT_STREQ(batch->GetName(), "Batch");
    // The offsets are the reverse of the order in which the vertices were combined, which proves
    // that the indices follow vertexOffset and not the instance's position in the list.
    instances[0].vertexOffset = 3;
    instances[1].vertexOffset = 0;
    InternalCombineIndices(instances, *batch);
    EXPECT_EQ(Indices(*batch, 0), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Indices(*batch, 1), (std::vector<int>{0, 1, 2}));
    // After the indices are built the batch is no longer readable.
    EXPECT_FALSE(batch->IsReadable());
    EXPECT_EQ(batch->GetTotalIndexCount(), 6u);
    // The batch is a raw pointer owned by the caller and not held by a MeshPtr, so it must be
    // destroyed here.
    DestroyObjectAndFree(batch);
}

TEST(AccumulateVertexNormals, AreaWeightedAndNormalised)
{
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}};
    const UInt32 triangles[6] = {0, 1, 2, 0, 3, 1};
    Vector3f normals[5];
    // A marker just past the 4 vertices passed in; it must still be there at the end.
    normals[4] = Vector3f(7, 7, 7);
    AccumulateVertexNormals(StrideIterator<Vector3f>(const_cast<Vector3f*>(positions), sizeof(Vector3f)), triangles, 4,
                            2, StrideIterator<Vector3f>(normals, sizeof(Vector3f)));
    // Vertices 2 and 3 belong to one triangle each and show its unit normal. The second has a
    // cross product of (0, 2, 0), so the result was scaled back to length 1.
    EXPECT_EQ(normals[2], Vector3f(0, 0, 1));
    EXPECT_EQ(normals[3], Vector3f(0, 1, 0));
    // Vertex 0: (0, 0, 1) + (0, 2, 0) from the larger triangle.
    EXPECT_NEAR(normals[0].y, 2.0f / std::sqrt(5.0f), 1e-6f);
    EXPECT_EQ(normals[4], Vector3f(7, 7, 7));
}
