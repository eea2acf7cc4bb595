/*
 * Checks queued mesh renderers from the outside: which list they land in, what they store, and
 * what happens when the list is cleared or the mesh destroyed. The tests queue through
 * DrawMeshIntermediate, mostly into the fixture's own camera list, then read back the list's nodes
 * and bounds or the renderer's getters. Only the property block test needs a recording device,
 * because there the order of device calls matters. Renderers belong to the lists, so a test never
 * frees one itself.
 */
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"

#include <gtest/gtest.h>

namespace
{
// Meshes come from ProduceObject and must go back through its counterpart, not through a plain
// delete.
struct IntermediateMeshDeleter
{
    void operator()(Mesh* mesh) const { DestroyObjectAndFree(mesh); }
};
using IntermediateMeshPtr = std::unique_ptr<Mesh, IntermediateMeshDeleter>;

// A mesh of two one-triangle submeshes around the origin.
IntermediateMeshPtr MakeTwoSubmeshMesh()
{
    IntermediateMeshPtr mesh(ProduceObject<Mesh>());
    const Vector3f vertices[4] = {Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0)};
    mesh->SetVertices(vertices, 4);
    // The count is set first because the SetIndices calls below address submeshes 0 and 1.
    mesh->SetSubMeshCount(2);
    // The two triangles share vertices 0 and 2 and together fill the square, so the bounds are
    // centred on the origin.
    const UInt16 first[3] = {0, 1, 2};
    const UInt16 second[3] = {0, 2, 3};
    mesh->SetIndices(first, 3, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    mesh->SetIndices(second, 3, 1, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    mesh->RecalculateBounds();
    return mesh;
}

Matrix4x4f Translation(const Vector3f& position)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    // The translation sits in the fourth column, rows 0 to 2.
    matrix.Get(0, 3) = position.x;
    matrix.Get(1, 3) = position.y;
    matrix.Get(2, 3) = position.z;
    return matrix;
}

struct IntermediateListFixture : ::testing::Test
{
    // The scene's list outlives the fixture, so whatever a test leaves there would show up in the
    // next test's counts. This runs after the test body, when its local meshes are already gone;
    // the renderers still queued must have been told of that.
    ~IntermediateListFixture() override
    {
        cameraList.Clear(0);
        GetRendererScene().GetIntermediateRenderers().Clear(0);
    }
    IntermediateRenderers cameraList;
};

TEST_F(IntermediateListFixture, QueuedWithoutACameraGoesToTheSceneListUntilItIsEmptied)
{
    IntermediateRenderers& sceneList = GetRendererScene().GetIntermediateRenderers();
    IntermediateMeshPtr mesh = MakeTwoSubmeshMesh();
    MeshIntermediateRenderer* first =
        DrawMeshIntermediate(Translation(Vector3f(5, 0, 0)), mesh.get(), PPtr<Material>(), 3, true, false, 1,
                             nullptr);
    DrawMeshIntermediate(Matrix4x4f::identity, mesh.get(), PPtr<Material>(), 4, true, true, 0, &cameraList);
    ASSERT_EQ(sceneList.GetCount(), 1);
    EXPECT_EQ(cameraList.GetCount(), 1);
    EXPECT_EQ(sceneList.GetNodes()[0].renderer, first);
    EXPECT_EQ(sceneList.GetNodes()[0].layer, 3);
    // The mesh is centred on the origin, so the centre of the world box is the translation itself.
    EXPECT_EQ(sceneList.GetBounds()[0].GetCenter(), Vector3f(5, 0, 0));
    EXPECT_EQ(first->GetSubMeshIndex(), 1);
    EXPECT_TRUE(first->IsVisibleInScene());
    EXPECT_FALSE(first->GetReceiveShadows());

    const size_t capacity = sceneList.GetCapacity();
    sceneList.Clear(0);
    EXPECT_EQ(sceneList.GetCount(), 0);
    // Clearing drops the entries but keeps the list's memory for the next frame.
    EXPECT_EQ(sceneList.GetCapacity(), capacity);
    EXPECT_EQ(cameraList.GetCount(), 1);
    // The pool hands the freed block out again.
    EXPECT_EQ(DrawMeshIntermediate(Matrix4x4f::identity, nullptr, PPtr<Material>(), 0, true, true, 0, nullptr),
              first);
}

TEST_F(IntermediateListFixture, ClearingFromAnIndexKeepsTheEntriesBeforeIt)
{
    // The loop index doubles as the layer, so the entry left after clearing can be told from the
    // other two.
    for (int i = 0; i < 3; ++i)
        DrawMeshIntermediate(Translation(Vector3f(float(i), 0, 0)), nullptr, PPtr<Material>(), i, true, true, 0,
                             &cameraList);
    cameraList.Clear(1);
    ASSERT_EQ(cameraList.GetCount(), 1);
    EXPECT_EQ(cameraList.GetNodes()[0].layer, 0);
    // A start past the end removes nothing.
    cameraList.Clear(5);
    EXPECT_EQ(cameraList.GetCount(), 1);
}

TEST_F(IntermediateListFixture, ASubmeshIndexOutsideTheMeshDrawsSubmeshZero)
{
    IntermediateMeshPtr mesh = MakeTwoSubmeshMesh();
    // One below the range, the first index past the two submeshes, and one far outside.
    for (int index : {-1, 2, 100})
    {
        MeshIntermediateRenderer* renderer =
            DrawMeshIntermediate(Matrix4x4f::identity, mesh.get(), PPtr<Material>(), 0, true, true, index,
                                 &cameraList);
        EXPECT_EQ(renderer->GetSubMeshIndex(), 0) << index;
    }
}

TEST_F(IntermediateListFixture, ADestroyedMeshLeavesARendererThatDrawsNothing)
{
    IntermediateMeshPtr mesh = MakeTwoSubmeshMesh();
    MeshIntermediateRenderer* renderer =
        DrawMeshIntermediate(Matrix4x4f::identity, mesh.get(), PPtr<Material>(), 0, true, true, 0, &cameraList);
    // The renderer is still queued here; destroying the mesh must clear its pointer through
    // OnMeshDeleted.
    mesh.reset();
    EXPECT_EQ(renderer->GetMesh(), nullptr);
    ChannelAssigns channels;
    // Passes if it returns at the null mesh, before the unbound channels or the device are used.
    renderer->Render(0, channels);
    // Emptying the list must not reach the freed mesh either.
    cameraList.Clear(0);
}

TEST_F(IntermediateListFixture, ANullMeshQueuesAnEmptyBoxAtTheMatrixPosition)
{
    MeshIntermediateRenderer* renderer = DrawMeshIntermediate(Translation(Vector3f(1, 2, 3)), nullptr,
                                                              PPtr<Material>(), 0, true, true, 7, &cameraList);
    // A zero box moved by the matrix keeps its zero extent and only takes on the new centre.
    EXPECT_EQ(cameraList.GetBounds()[0], AABB(Vector3f(1, 2, 3), Vector3f(0, 0, 0)));
    // There is no submesh count to check 7 against, so it is kept as given.
    EXPECT_EQ(renderer->GetSubMeshIndex(), 7);
    ChannelAssigns channels;
    renderer->Render(0, channels);
}

TEST_F(IntermediateListFixture, LayerOutsideTheRangeIsZeroForTheRendererOnly)
{
    struct Case
    {
        int layer;
        int rendererLayer;
        UInt32 mask;
    };
    // 31 is the highest layer kept and 32 the first one turned into 0. The mask follows the stored
    // layer, so each layer outside the range gives bit 0, which is 1.
    const Case cases[] = {{5, 5, 1u << 5}, {31, 31, 1u << 31}, {32, 0, 1u}, {-4, 0, 1u}, {1000, 0, 1u}};
    for (const Case& c : cases)
    {
        MeshIntermediateRenderer* renderer = DrawMeshIntermediate(Matrix4x4f::identity, nullptr, PPtr<Material>(),
                                                                  c.layer, true, true, 0, &cameraList);
        EXPECT_EQ(renderer->GetLayer(), c.rendererLayer) << c.layer;
        EXPECT_EQ(renderer->GetLayerMask(), c.mask) << c.layer;
        // The list grows with each case, so the newest entry is the last; it holds the layer as
        // passed in.
        EXPECT_EQ(cameraList.GetNodes()[cameraList.GetCount() - 1].layer, c.layer);
    }
}

TEST_F(IntermediateListFixture, TheMatrixScaleGivesTheTransformTypeAndInverseScale)
{
    struct Case
    {
        float scale;
        int type;
        float invScale;
    };
    // 2 counts as a uniform scale and inverts to 0.5. 1 + 5e-6 lies inside the 1e-5 tolerance, so
    // it must give the same result as exactly 1.
    const Case cases[] = {{2.0f, 1, 0.5f}, {1.0f + 5e-6f, 0, 1.0f}, {1.0f, 0, 1.0f}};
    for (const Case& c : cases)
    {
        Matrix4x4f matrix = Matrix4x4f::identity;
        matrix.Get(0, 0) = matrix.Get(1, 1) = matrix.Get(2, 2) = c.scale;
        MeshIntermediateRenderer* renderer =
            DrawMeshIntermediate(matrix, nullptr, PPtr<Material>(), 0, true, true, 0, &cameraList);
        EXPECT_EQ(renderer->GetTransformInfo().transformType, c.type) << c.scale;
        EXPECT_FLOAT_EQ(renderer->GetTransformInfo().invScale, c.invScale) << c.scale;
        // Nothing would refresh the transform later, so it must not be left dirty after queuing.
        EXPECT_FALSE(renderer->IsTransformDirty());
    }
}

TEST_F(IntermediateListFixture, APropertyBlockGoesToTheDeviceByNameOnlyWhenTheRendererDraws)
{
    GfxDeviceTests::RecordingGfxDevice device;
    IntermediateMeshPtr drawn = MakeTwoSubmeshMesh();
    // No indices: there is nothing to draw, so nothing may wait for the next draw.
    IntermediateMeshPtr empty(ProduceObject<Mesh>());
    const Vector3f vertices[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    empty->SetVertices(vertices, 3);
    RendererPropertyBlock block;
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // Name 42, one row of four columns; the record checked below must carry the same numbers.
    block.AddFloats(42, 1, 4, tint);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);

    MeshIntermediateRenderer* idle =
        DrawMeshIntermediate(Matrix4x4f::identity, empty.get(), PPtr<Material>(), 0, true, true, 0, &cameraList);
    // The block may be set after queuing, because the renderer reads its copy only in Render.
    idle->SetPropertyBlock(block);
    idle->Render(0, channels);
    // Render must leave through an early return, and those stand before the properties go to the
    // device.
    EXPECT_TRUE(device.GetMaterialPropertyRecords().empty());

    MeshIntermediateRenderer* renderer =
        DrawMeshIntermediate(Matrix4x4f::identity, drawn.get(), PPtr<Material>(), 0, true, true, 0, &cameraList);
    renderer->SetPropertyBlock(block);
    renderer->Render(0, channels);
    // Exactly one record: a second would mean that the idle renderer's block had been waiting for
    // this draw.
    ASSERT_EQ(device.GetMaterialPropertyRecords().size(), 1u);
    const MaterialPropertyRecord& record = device.GetMaterialPropertyRecords()[0];
    EXPECT_EQ(record.nameID, 42);
    EXPECT_EQ(record.rows, 1);
    EXPECT_EQ(record.cols, 4);
    ASSERT_EQ(device.GetMaterialPropertyFloats().size(), 4u);
    // The offset marks where this record's values start in the shared float array, so + 2 is the
    // third tint value.
    EXPECT_EQ(device.GetMaterialPropertyFloats()[record.offset + 2], 0.75f);
    // Releases the renderers while the meshes and the recording device still exist; the fixture's
    // destructor would come after both.
    cameraList.Clear(0);
}

} // namespace
