// The batch collector over mesh renderers and a recording device: what ends
// a run, what is never collected, and what a flush draws.

#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/camera/batching/BatchRenderer.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"

#include <gtest/gtest.h>

using componenttest::CountingDevice;
using componenttest::MakeMesh;
using componenttest::TestObject;

namespace
{
// Both objects show the same four-vertex mesh, so what ends a run in a test is the bindings, the
// matrix or the kind of renderer, not the mesh. The destructor body frees the mesh while both
// renderers still exist, which works because a renderer forgets a mesh that is destroyed.
struct CollectorFixture
{
    CollectorFixture()
        : mesh(MakeMesh(4, 0, {6})), a({ClassID(MeshFilter), ClassID(MeshRenderer)}),
          b({ClassID(MeshFilter), ClassID(MeshRenderer)})
    {
        a.Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        b.Get<MeshFilter>()->SetSharedMesh(PPtr<Mesh>(mesh));
        positions.Bind(kShaderChannelVertex, kVertexCompVertex);
        others.Bind(kShaderChannelVertex, kVertexCompVertex);
        others.Bind(kShaderChannelNormal, kVertexCompNormal);
        colourOnly.Bind(kShaderChannelColor, kVertexCompColor);
    }
    ~CollectorFixture() { DestroyObjectAndFree(mesh); }

    // A pure translation, so x sits in element 12 of the column-major matrix. The tests read that
    // element back from the device to tell whose matrix was set last.
    static Matrix4x4f At(float x)
    {
        Matrix4x4f matrix = Matrix4x4f::identity;
        matrix.SetPosition(Vector3f(x, 0, 0));
        return matrix;
    }

    // Members are built in the order they are declared and destroyed in reverse, so the device
    // must stay first: it is there before the mesh and the objects are made and outlives them all.
    CountingDevice device;
    Mesh* mesh;
    TestObject a, b;
    ChannelAssigns positions, others, colourOnly;
};
} // namespace

TEST(BatchRenderer, AChangeOfBindingsDrawsTheCollectedEntryAloneWithItsMatrix)
{
    CollectorFixture f;
    BatchRenderer batch;
    batch.Add(*f.a.Get<MeshRenderer>(), 0, &f.positions, CollectorFixture::At(5), 0);
    EXPECT_EQ(batch.GetEntryCount(), 1u);
    EXPECT_EQ(f.device.PlainDrawCount(), 0u) << "collected, not drawn";
    // The different bindings cannot share a's run, so this call first draws a at x = 5 and then
    // starts a new run that holds only b. That is why the plain draw count is 1 here and not 2.
    batch.Add(*f.b.Get<MeshRenderer>(), 0, &f.others, CollectorFixture::At(7), 0);
    EXPECT_EQ(f.device.PlainDrawCount(), 1u) << "the first run ended with one entry";
    EXPECT_FLOAT_EQ(f.device.GetWorldMatrix().GetPtr()[12], 5.0f) << "drawn under its own matrix";
    batch.Flush();
    EXPECT_EQ(f.device.PlainDrawCount(), 2u);
    EXPECT_FLOAT_EQ(f.device.GetWorldMatrix().GetPtr()[12], 7.0f);
    EXPECT_EQ(batch.GetEntryCount(), 0u);
    EXPECT_EQ(batch.GetRendererType(), 0);
    batch.Flush();
    EXPECT_EQ(f.device.PlainDrawCount(), 2u) << "an empty flush draws nothing";
}

TEST(BatchRenderer, PassesThatCannotBatchAreDrawnAtOnce)
{
    struct Case
    {
        const char* what;
        bool texGenFromPosition;
        bool texGenFromNormal;
        bool colourOnly;
    };
    // Each row alone keeps a pass out of the collector, so a failure names the condition that was
    // missed.
    const Case cases[] = {
        {"texture coordinates from positions", true, false, false},
        {"texture coordinates from normals", false, true, false},
        {"a pass that reads no positions", false, false, true},
    };
    for (const Case& c : cases)
    {
        // Built anew for each case, so the frame statistics and the world matrix carry nothing
        // over from the case before.
        CollectorFixture f;
        f.device.texGenFromPosition = c.texGenFromPosition;
        f.device.texGenFromNormal = c.texGenFromNormal;
        BatchRenderer batch;
        const ChannelAssigns* channels = c.colourOnly ? &f.colourOnly : &f.positions;
        batch.Add(*f.a.Get<MeshRenderer>(), 0, channels, CollectorFixture::At(3), 0);
        batch.Add(*f.b.Get<MeshRenderer>(), 0, channels, CollectorFixture::At(4), 0);
        EXPECT_EQ(batch.GetEntryCount(), 0u) << c.what;
        EXPECT_EQ(f.device.GetFrameStats().batches, 0) << c.what;
        // No flush is made, so a world matrix with x = 4 can only come from the second Add setting
        // it at once. The entry and batch counts of zero would also hold if the passes had simply
        // been dropped.
        EXPECT_FLOAT_EQ(f.device.GetWorldMatrix().GetPtr()[12], 4.0f) << c.what;
    }
}

TEST(BatchRenderer, AnotherKindOfRendererIsDrawnAtOnceAndTwoMeshRenderersBatch)
{
    CollectorFixture f;
    // A renderer from Allocate is handed back with ReleaseQueuedRenderer, which has to wait until
    // the collector is done with it.
    MeshIntermediateRenderer* queued = MeshIntermediateRenderer::Allocate();
    queued->Initialize(Matrix4x4f::identity, f.mesh, f.mesh->GetBounds(), PPtr<Material>(), 0, false, false, 0);
    BatchRenderer batch;
    batch.Add(*f.a.Get<MeshRenderer>(), 0, &f.positions, CollectorFixture::At(1), 0);
    batch.Add(*f.b.Get<MeshRenderer>(), 0, &f.positions, CollectorFixture::At(2), 0);
    EXPECT_EQ(batch.GetEntryCount(), 2u);
    // A queued mesh is no component: the two mesh renderers flush as one batch first.
    batch.Add(*queued, 0, &f.positions, CollectorFixture::At(9), 0);
    EXPECT_EQ(batch.GetEntryCount(), 0u);
    EXPECT_EQ(f.device.GetFrameStats().batches, 1);
    EXPECT_EQ(f.device.GetFrameStats().batchedDrawCalls, 2);
    batch.Flush();
    queued->ReleaseQueuedRenderer();
}

// A queued kind that gives the batched draw (as the terrain's near trees
// do) is collected, and its small meshes merge as mesh renderers' do.
TEST(BatchRenderer, QueuedMeshesOfAKindWithABatchedDrawMergeIntoOneBatch)
{
    // Changes only the answer of GetBatchRunDraw. The plain queued kind in the test above is drawn
    // at once, so being collected here hangs on this override.
    struct BatchedQueuedMesh : MeshIntermediateRenderer
    {
        BatchRunDrawFunction GetBatchRunDraw() const override { return &DrawBatchRun; }
    };
    CollectorFixture f;
    // Declared before the collector, so they are destroyed after it and its entries never point at
    // dead renderers.
    BatchedQueuedMesh first, second;
    first.Initialize(CollectorFixture::At(1), f.mesh, f.mesh->GetBounds(), PPtr<Material>(), 0, false, false, 0);
    second.Initialize(CollectorFixture::At(2), f.mesh, f.mesh->GetBounds(), PPtr<Material>(), 0, false, false, 0);
    BatchRenderer batch;
    batch.Add(first, 0, &f.positions, CollectorFixture::At(1), 0);
    batch.Add(second, 0, &f.positions, CollectorFixture::At(2), 0);
    EXPECT_EQ(batch.GetEntryCount(), 2u);
    batch.Flush();
    // Each mesh reads one channel of 4 vertices, 4 pairs against a limit of 900, so both merge and
    // no plain draw is left over.
    EXPECT_EQ(f.device.PlainDrawCount(), 0u);
    EXPECT_EQ(f.device.GetFrameStats().batches, 1);
    EXPECT_EQ(f.device.GetFrameStats().batchedDrawCalls, 2);
}
