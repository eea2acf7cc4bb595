// The mesh filter and mesh renderer over the object model and a recording
// device: how the mesh reaches the renderer, the scaled copy, the bounds of
// statically batched renderers and how runs of passes are grouped into
// static, dynamic and one-by-one draws.

#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/camera/batching/BatchEntry.h"
#include "Runtime/renderers/batching/DynamicBatching.h"
#include "Runtime/renderers/mesh/CombineMeshes.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using componenttest::CountingDevice;
using componenttest::CountingVBO;
using componenttest::MakeMesh;
using componenttest::TestObject;

namespace
{
// Engine objects are freed with DestroyObjectAndFree, not with delete. The tests declare the owner
// after the device and before the game object, so on leaving a test the object goes first, then
// the mesh, then the device.
struct DestroyMesh
{
    void operator()(Mesh* mesh) const { DestroyObjectAndFree(mesh); }
};
using OwnedMesh = std::unique_ptr<Mesh, DestroyMesh>;

// Three channels, the most a mesh of 300 vertices may have in a dynamic batch, since 300 * 3 is
// exactly 900.
constexpr UInt32 kPositionNormalUV = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                     (1u << kShaderChannelTexCoord0);

/// Bindings that read the channels of the mask, position at its own input.
ChannelAssigns BindingsFor(UInt32 mask)
{
    ChannelAssigns channels;
    // Bound whatever the mask says, because a pass that reads no positions is not fit for
    // batching.
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    if (mask & (1u << kShaderChannelNormal))
        channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    if (mask & (1u << kShaderChannelColor))
        channels.Bind(kShaderChannelColor, kVertexCompColor);
    if (mask & (1u << kShaderChannelTexCoord0))
        channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    if (mask & (1u << kShaderChannelTexCoord1))
        channels.Bind(kShaderChannelTexCoord1, kVertexCompTexCoord1);
    return channels;
}

// The tests build their entries here and call DrawBatchRun directly, without the collector. With
// identity matrices throughout, only the renderer, the subset and the transform type can split a
// run.
BatchEntry EntryOf(MeshRenderer& renderer, int subset = 0, int transformType = 0)
{
    BatchEntry entry;
    entry.matrix = Matrix4x4f::identity;
    entry.renderer = &renderer;
    entry.subsetIndex = subset;
    entry.transformType = transformType;
    return entry;
}

// Borrows the mesh: whoever made it must free it, and may do so while this object still lives.
struct MeshObject
{
    explicit MeshObject(Mesh* shared) : object({ClassID(MeshFilter), ClassID(MeshRenderer)})
    {
        object.Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(shared));
    }
    MeshRenderer& Renderer() const { return *object.Get<MeshRenderer>(); }
    TestObject object;
};
} // namespace

TEST(MeshFilter, TheMeshReachesARendererAddedLaterAndTheScriptCopyIsKept)
{
    CountingDevice device;
    OwnedMesh shared(MakeMesh(3, 0, {3}));
    // Starts with the filter alone, so the mesh is already set when the renderer arrives and has
    // to be passed on at that moment.
    TestObject object({ClassID(MeshFilter)});
    MeshFilter* filter = object.Get<MeshFilter>();
    filter->SetSharedMesh(PPtr<Mesh>(shared.get()));
    MeshRenderer* renderer = static_cast<MeshRenderer*>(object.Add(ClassID(MeshRenderer)));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSharedMesh().GetInstanceID(), shared->GetInstanceID()) << "through OnDidAddComponent";
    EXPECT_EQ(renderer->GetMeshForRendering(), shared.get());

    // The first call replaces the filter's shared mesh with a copy, which is why the renderer's
    // cached mesh changes too.
    Mesh* copy = filter->GetInstantiatedMesh();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shared.get());
    EXPECT_EQ(renderer->GetCachedMesh(), copy) << "the renderer follows the filter to the copy";
    EXPECT_EQ(filter->GetInstantiatedMesh(), copy) << "a second call keeps the same copy";
    EXPECT_EQ(copy->GetVertexCount(), 3u);
    filter->SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(renderer->GetMeshForRendering(), nullptr);
    // Clearing the filter only lets go of the copy, so the test frees it itself.
    DestroyObjectAndFree(copy);
}

TEST(MeshRenderer, ANonUniformScaleDrawsAScaledCopyThatFollowsScaleAndMeshEdits)
{
    CountingDevice device;
    OwnedMesh shared(MakeMesh(3, 0, {3}));
    MeshObject object(shared.get());
    MeshRenderer& renderer = object.Renderer();
    Transform& transform = *object.object.gameObject->GetTransformPtr();

    // One axis differs from the others, which is enough to count as non-uniform and call for a
    // scaled copy.
    transform.SetLocalScale(Vector3f(2, 1, 1));
    Mesh* drawn = renderer.GetMeshForRendering();
    ASSERT_NE(drawn, shared.get());
    ASSERT_NE(renderer.GetScaledMeshRecord(), nullptr);
    Vector3f positions[3];
    ASSERT_TRUE(drawn->GetVertices(positions));
    EXPECT_FLOAT_EQ(positions[2].x, 4.0f) << "vertex (2, 2, 0) scaled by 2 along x";
    EXPECT_FLOAT_EQ(positions[2].y, 2.0f);
    EXPECT_EQ(renderer.GetMeshForRendering(), drawn) << "an unchanged scale keeps the copy";

    const Vector3f moved[3] = {{1, 0, 0}, {0, 1, 0}, {5, 5, 0}};
    // The edit reaches the renderer through the mesh's user list and makes the copy stale. The
    // next request rebuilds it from the new vertices: 5 * 2 = 10. Pointers are not compared, as
    // the rebuilt copy may or may not be the same object.
    shared->SetVertices(moved, 3);
    Mesh* rebuilt = renderer.GetMeshForRendering();
    ASSERT_TRUE(rebuilt->GetVertices(positions));
    EXPECT_FLOAT_EQ(positions[2].x, 10.0f) << "an edit of the mesh rebuilds the copy";

    // Equal factors on all axes can stay in the world matrix, so the shared mesh is drawn again
    // and no copy is needed.
    transform.SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(renderer.GetMeshForRendering(), shared.get());
    EXPECT_EQ(renderer.GetScaledMeshRecord(), nullptr) << "a uniform scale frees the copy";
}

TEST(MeshRenderer, TheMeshDrawnIsMadeAndUploadedInTheSceneUpdateAndAScaledCopyOutlivesADeactivation)
{
    // Made at the first draw, the copy and the buffers were heap calls in the
    // frame a renderer first came into view; the copy, dropped on
    // deactivation, in every frame it was shown again.
    CountingDevice device;
    OwnedMesh shared(MakeMesh(3, 0, {3}));
    MeshObject object(shared.get());
    MeshRenderer& renderer = object.Renderer();
    object.object.gameObject->GetTransformPtr()->SetLocalScale(Vector3f(1, 3, 1));
    // Runs the pending renderer updates, which make the scaled copy and upload it, so that the
    // draws below find everything in place.
    Renderer::ProcessUpdateList();
    ASSERT_NE(renderer.GetScaledMeshRecord(), nullptr) << "made by the scene update, before any draw";
    Mesh* copy = renderer.GetScaledMeshRecord()->mesh;
    // The baseline for the rest of the test: draws and a second activation must leave it as it is,
    // and one more mesh must raise it by exactly one.
    const size_t buffers = device.vbos.size();
    EXPECT_GE(buffers, 1u) << "the copy's buffer is made with it";

    const ChannelAssigns channels = BindingsFor(1u);
    renderer.Render(0, channels);
    EXPECT_EQ(device.PlainDrawCount(), 1u);
    object.object.gameObject->Deactivate();
    // The scale and the mesh have not changed in between, so the copy from before is still right
    // and the same pointer is expected back.
    object.object.gameObject->Activate();
    Renderer::ProcessUpdateList();
    ASSERT_NE(renderer.GetScaledMeshRecord(), nullptr) << "kept across the deactivation";
    EXPECT_EQ(renderer.GetScaledMeshRecord()->mesh, copy);
    renderer.Render(0, channels);
    EXPECT_EQ(device.PlainDrawCount(), 2u);
    EXPECT_EQ(device.vbos.size(), buffers) << "neither draw nor activation made a buffer";
    Vector3f positions[3];
    ASSERT_TRUE(copy->GetVertices(positions));
    EXPECT_FLOAT_EQ(positions[2].y, 6.0f) << "vertex (2, 2, 0) scaled by 3 along y";

    OwnedMesh plain(MakeMesh(3, 0, {3}));
    MeshObject unscaled(plain.get());
    Renderer::ProcessUpdateList();
    // The update alone adds the buffer; nothing has asked this renderer to draw.
    EXPECT_EQ(device.vbos.size(), buffers + 1) << "an unscaled renderer's mesh is uploaded by the scene update too";
    EXPECT_NE(plain->GetUploadedChannels(), 0u);
}

TEST(MeshRenderer, AStaticallyBatchedRendererNeverCopiesAndIsBoundedByItsSubmeshes)
{
    CountingDevice device;
    OwnedMesh combined(MakeMesh(6, 0, {3, 3, 3}));
    // Submesh 1 spans vertices 0-2 of the row, submesh 2 is moved far out.
    const Vector3f farPoints[3] = {{100, 0, 0}, {101, 0, 0}, {100, 1, 0}};
    std::vector<UInt16> farIndices = {3, 4, 5};
    Vector3f positions[6];
    combined->GetVertices(positions);
    // Vertices 3 to 5 are moved far from the first three, so the bounds show which submeshes were
    // counted.
    positions[3] = farPoints[0];
    positions[4] = farPoints[1];
    positions[5] = farPoints[2];
    combined->SetVertices(positions, 6);
    // Points submesh 2 at the moved vertices; submesh 1 keeps using vertices 0 to 2.
    combined->SetIndices(farIndices.data(), 3, 2, kPrimitiveTopologyTriangles, kSetIndices16Bit);

    MeshObject object(combined.get());
    MeshRenderer& renderer = object.Renderer();
    // Two slots are needed before slot 1 can be given a submesh.
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(0, 1);
    renderer.SetSubsetIndex(1, 2);
    ASSERT_TRUE(renderer.IsStaticBatched());
    EXPECT_EQ(renderer.GetStaticBatchIndex(), combined->GetInstanceID());

    // This scale would give an ordinary renderer a scaled copy. A statically batched one must go
    // on drawing the shared mesh, since sharing it is what lets the batch form.
    object.object.gameObject->GetTransformPtr()->SetLocalScale(Vector3f(3, 1, 1));
    EXPECT_EQ(renderer.GetMeshForRendering(), combined.get());
    EXPECT_EQ(renderer.GetScaledMeshRecord(), nullptr);

    renderer.UpdateLocalAABB();
    const AABB& bounds = renderer.GetTransformInfo().localAABB;
    // Submesh 1: vertices 0, 1, 2 at x 0..2, y 0..2; submesh 2: x 100..101, y 0..1.
    EXPECT_FLOAT_EQ(bounds.GetMin().x, 0.0f);
    // The bounds are local, so the x scale of 3 does not enter: the far edge stays at 101 and does
    // not become 303.
    EXPECT_FLOAT_EQ(bounds.GetMax().x, 101.0f);
    EXPECT_FLOAT_EQ(bounds.GetMin().y, 0.0f);
    EXPECT_FLOAT_EQ(bounds.GetMax().y, 2.0f);

    OwnedMesh other(MakeMesh(3, 0, {3}));
    // The slots' submesh numbers belong to the old combined mesh and mean nothing in another, so
    // changing the mesh ends the static batching.
    object.object.Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(other.get()));
    EXPECT_FALSE(renderer.IsStaticBatched()) << "a new mesh leaves the static batch";
    EXPECT_EQ(renderer.GetStaticBatchIndex(), 0);
}

TEST(MeshRenderer, ASubmeshBeyondTheMeshIsClampedAndADestroyedMeshIsForgotten)
{
    CountingDevice device;
    // Held by a plain pointer because the test destroys the mesh halfway through; an owner would
    // free it a second time.
    Mesh* mesh = MakeMesh(4, 0, {3, 6});
    MeshObject object(mesh);
    const ChannelAssigns channels = BindingsFor(1u);
    // The mesh has two submeshes, so index 7 becomes min(7, 2 - 1) = 1, the one with 6 indices.
    object.Renderer().Render(7, channels);
    ASSERT_EQ(device.PlainDrawCount(), 1u);
    EXPECT_EQ(device.vbos.back()->plainDraws.back(), 6u) << "subset 7 draws the last submesh";
    DestroyObjectAndFree(mesh);
    EXPECT_EQ(object.Renderer().GetMeshForRendering(), nullptr);
    object.Renderer().Render(0, channels);
    // The count falls from 1 to 0 because it is summed over the buffers that still exist, and the
    // mesh took its buffer with it.
    EXPECT_EQ(device.PlainDrawCount(), 0u) << "the mesh's VBO went with it; nothing more is drawn";
}

TEST(MeshRenderer, RunsOfSmallMeshesBatchDynamicallyWithinTheirLimits)
{
    struct Case
    {
        const char* what;
        UInt32 firstVertices;
        UInt32 secondVertices;
        UInt32 channels;
        /// Indices over every vertex, or none.
        bool indexed;
        int batches;
        size_t plainDraws;
    };
    const UInt32 fourChannels = kPositionNormalUV | (1u << kShaderChannelTexCoord1);
    // The limits hold for each mesh, not for the whole batch: 300 and 100 vertices merge into 400.
    // 300 * 3 = 900 still fits, 300 * 4 = 1200 does not. When the first mesh is refused, the
    // second is left without a partner, so both are drawn plainly and the count is 2.
    const Case cases[] = {
        {"two meshes of 100 vertices, 3 channels", 100, 100, kPositionNormalUV, true, 1, 0},
        {"a mesh of 301 vertices draws alone", 301, 100, kPositionNormalUV, true, 0, 2},
        {"300 vertices with 4 channels is above 900", 300, 100, fourChannels, true, 0, 2},
        {"300 vertices with 3 channels is at 900", 300, 100, kPositionNormalUV, true, 1, 0},
        {"submeshes without indices draw nothing", 100, 100, kPositionNormalUV, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        CountingDevice device;
        // Rounded up to whole triangles with enough indices to reach every vertex: 100 vertices
        // give 102 / 3 * 3 = 102, and 300 give 302 / 3 * 3 = 300.
        const UInt32 firstIndices = c.indexed ? (c.firstVertices + 2) / 3 * 3 : 0;
        const UInt32 secondIndices = c.indexed ? (c.secondVertices + 2) / 3 * 3 : 0;
        OwnedMesh first(MakeMesh(c.firstVertices, c.channels, {firstIndices}));
        OwnedMesh second(MakeMesh(c.secondVertices, c.channels, {secondIndices}));
        MeshObject a(first.get());
        MeshObject b(second.get());
        const ChannelAssigns channels = BindingsFor(c.channels);
        const BatchEntry entries[2] = {EntryOf(a.Renderer()), EntryOf(b.Renderer())};
        MeshRenderer::DrawBatchRun(entries, 2, channels);
        EXPECT_EQ(device.GetFrameStats().batches, c.batches) << c.what;
        EXPECT_EQ(device.PlainDrawCount(), c.plainDraws) << c.what;
        if (c.batches == 1)
        {
            // What was handed to the dynamic buffer must be the exact sum of both meshes: in the
            // first case 200 vertices and 204 indices, in the last that batches 400 and 402.
            EXPECT_EQ(device.dynamicVBO.releasedVertices, c.firstVertices + c.secondVertices) << c.what;
            EXPECT_EQ(device.dynamicVBO.releasedIndices, firstIndices + secondIndices) << c.what;
            EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, 2) << c.what;
        }
    }
}

TEST(MeshRenderer, StaticBatchGroupsEndAtADifferentTransformType)
{
    CountingDevice device;
    OwnedMesh combined(MakeMesh(9, 0, {3, 3, 3}));
    MeshObject a(combined.get()), b(combined.get()), c(combined.get());
    MeshRenderer* renderers[3] = {&a.Renderer(), &b.Renderer(), &c.Renderer()};
    // Each renderer draws its own submesh of the one combined mesh, which puts all three in the
    // same static batch.
    for (int i = 0; i < 3; ++i)
        renderers[i]->SetSubsetIndex(0, i);
    const ChannelAssigns channels = BindingsFor(1u);
    // The first two agree on transform type 0 and the third has type 1. Mesh and bindings are the
    // same for all, so the type alone ends the group.
    const BatchEntry entries[3] = {EntryOf(*renderers[0], 0, 0), EntryOf(*renderers[1], 1, 0),
                                   EntryOf(*renderers[2], 2, 1)};
    MeshRenderer::DrawBatchRun(entries, 3, channels);
    ASSERT_FALSE(device.vbos.empty());
    CountingVBO& vbo = *device.vbos.back();
    ASSERT_EQ(vbo.draws.size(), 1u) << "the first two in one static batch";
    // Submeshes 0 and 1 with 3 indices each, sent as one draw of 6.
    EXPECT_EQ(vbo.draws[0].indices.size(), 6u);
    EXPECT_EQ(vbo.plainDraws.size(), 1u) << "the third, of another transform type, alone";
    EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, 2);
}

TEST(MeshRenderer, WithDynamicBatchingOffSmallMeshesDrawOneByOne)
{
    CountingDevice device;
    OwnedMesh first(MakeMesh(3, 0, {3}));
    OwnedMesh second(MakeMesh(3, 0, {3}));
    MeshObject a(first.get()), b(second.get());
    const ChannelAssigns channels = BindingsFor(1u);
    const BatchEntry entries[2] = {EntryOf(a.Renderer()), EntryOf(b.Renderer())};
    // The answer is global state, so it is cleared straight after the draw; otherwise it would
    // switch off batching for whatever runs next.
    SetDynamicBatchingQuery([] { return false; });
    MeshRenderer::DrawBatchRun(entries, 2, channels);
    SetDynamicBatchingQuery(nullptr);
    EXPECT_EQ(device.GetFrameStats().batches, 0);
    EXPECT_EQ(device.PlainDrawCount(), 2u);
    // The same entries again with no query set, which counts as batching allowed. The first run
    // left the batch count at 0, so the 1 comes from this call.
    MeshRenderer::DrawBatchRun(entries, 2, channels);
    EXPECT_EQ(device.GetFrameStats().batches, 1) << "on again without the build's answer";
}
