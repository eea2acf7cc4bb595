// The particle renderer over a recording device, through the render loop's
// batch collector: how many draws a set of renderers takes, what a mesh
// batch may hold, and what is never drawn.

#include "Runtime/camera/batching/BatchRenderer.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/particles/render/ParticleGeometry.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using particletest::ParticleWorld;
using particletest::SystemObject;

namespace
{
/// Keeps every chunk's released counts and its indices.
class ChunkLog : public GfxDeviceTests::RecordingDynamicVBO
{
public:
    // Both lists get one entry per release, so entry b of released and entry b of maxIndex
    // describe the same chunk.
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        RecordingDynamicVBO::ReleaseChunk(vertexCount, indexCount);
        released.emplace_back(vertexCount, indexCount);
        // max_element returns the end iterator for an empty range, which must not be dereferenced,
        // so a chunk without indices records 0.
        maxIndex.push_back(indexCount == 0 ? 0 : *std::max_element(indices.begin(), indices.begin() + indexCount));
    }
    std::vector<std::pair<uint32_t, uint32_t>> released;
    std::vector<uint16_t> maxIndex;
};

class ChunkDevice : public GfxDeviceTests::RecordingGfxDevice
{
public:
    // Geometry written through the device's dynamic buffer ends in the log, which is where the
    // tests read their counts.
    DynamicVBO& GetDynamicVBO() override { return chunks; }
    ChunkLog chunks;
};

struct DrawFixture
{
    DrawFixture() : camera({ClassID(Camera)})
    {
        GetRenderManager().SetCurrentCamera(camera.Get<Camera>());
        positions.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    // A destructor's body runs before the members are destroyed, so the manager lets go of the
    // camera while it still exists.
    ~DrawFixture() { GetRenderManager().SetCurrentCamera(nullptr); }

    /// Emits count particles into the object's system.
    static void Fill(SystemObject& object, int count)
    {
        // The maximum comes first because Emit stops at it: a lower one would leave fewer
        // particles than the test counts on.
        object.system->SetMaxParticles(count);
        object.system->Emit(count);
    }

    void DrawBatched(std::initializer_list<SystemObject*> objects)
    {
        BatchRenderer batch;
        // Every renderer gets the same channels and the same identity matrix, so these give the
        // collector no reason to split a batch.
        for (SystemObject* object : objects)
            batch.Add(*object->renderer, 0, &positions, Matrix4x4f::identity, 0);
        // What is still collected is drawn here, so the device's counts are complete only after
        // this call.
        batch.Flush();
    }

    ChunkDevice device;
    ParticleWorld world;
    componenttest::TestObject camera;
    ChannelAssigns positions;
};
} // namespace

// Both renderers share one chunk: 2 x 2000 particles x 4 vertices = 16000.
TEST(ParticleRenderer, TwoRenderersOfTwoThousandParticlesTakeOneDraw)
{
    DrawFixture f;
    SystemObject a("a"), b("b");
    DrawFixture::Fill(a, 2000);
    DrawFixture::Fill(b, 2000);
    f.DrawBatched({&a, &b});
    EXPECT_EQ(f.device.chunks.drawCount, 1);
    ASSERT_EQ(f.device.chunks.released.size(), 1u);
    EXPECT_EQ(f.device.chunks.released[0].first, 16000u) << "four vertices per particle";
    EXPECT_EQ(f.device.chunks.chunkKind, kDrawQuads);
    EXPECT_EQ(f.device.chunks.chunkMask, kParticleQuadChannels);
}

// The big system is split at 5333 particles, which leaves 6000 - 5333 = 667 for its second chunk.
// The small system's 100 would fit beside those (767 in all), so its separate third chunk shows
// that a split renderer shares no batch, not that room ran out.
TEST(ParticleRenderer, SixThousandParticlesDrawAloneInTwoDraws)
{
    DrawFixture f;
    SystemObject big("big"), small("small");
    DrawFixture::Fill(big, 6000);
    DrawFixture::Fill(small, 100);
    f.DrawBatched({&big, &small});
    ASSERT_EQ(f.device.chunks.released.size(), 3u);
    EXPECT_EQ(f.device.chunks.released[0].first, 4u * 5333u);
    EXPECT_EQ(f.device.chunks.released[1].first, 4u * 667u);
    EXPECT_EQ(f.device.chunks.released[2].first, 400u) << "the small one is not batched with the big one";
    EXPECT_EQ(f.device.chunks.drawCount, 3);
}

TEST(ParticleRenderer, AModeOutsideTheKnownOnesDrawsNothing)
{
    DrawFixture f;
    SystemObject object;
    DrawFixture::Fill(object, 10);
    object.renderer->SetRenderMode(7);
    object.renderer->Render(0, f.positions);
    EXPECT_EQ(f.device.chunks.drawCount, 0);
    // The draw count alone would miss a chunk that was requested and released but never drawn.
    EXPECT_TRUE(f.device.chunks.released.empty()) << "no chunk released with unwritten vertices";
}

TEST(ParticleRenderer, MeshBatchesCloseBeforeTheSixteenBitLimits)
{
    // The vertex and index counts are those of one mesh, drawn once per particle. perBatch lists
    // the particles expected in each chunk and adds up to particles.
    struct Case
    {
        const char* name;
        UInt32 vertices;
        UInt32 indices;
        int particles;
        std::vector<int> perBatch;
    };
    // In the first case three copies make 60000 vertices and a fourth would make 80000, past
    // 65536, so four particles split 3 and 1. In the second two copies make 24000 indices and a
    // third would make 36000, past 32000, so five split 2, 2 and 1.
    const Case cases[] = {
        {"vertices", 20000, 3, 4, {3, 1}},
        {"indices", 3, 12000, 5, {2, 2, 1}},
    };
    for (const Case& c : cases)
    {
        DrawFixture f;
        SystemObject object;
        // The braces hold one index count per submesh; this mesh has a single one.
        Mesh* mesh = componenttest::MakeMesh(c.vertices, 0, {c.indices});
        object.renderer->SetMeshSlot(0, PPtr<Mesh>(mesh));
        object.renderer->CacheMeshes();
        object.renderer->SetRenderMode(kParticleRenderMesh);
        DrawFixture::Fill(object, c.particles);
        object.renderer->Render(0, f.positions);
        // An assertion that ends the test, since the loop below indexes released and maxIndex by
        // the expected batch number.
        ASSERT_EQ(f.device.chunks.released.size(), c.perBatch.size()) << c.name;
        for (size_t b = 0; b < c.perBatch.size(); ++b)
        {
            const std::pair<uint32_t, uint32_t> released = f.device.chunks.released[b];
            EXPECT_EQ(released.first, c.vertices * static_cast<UInt32>(c.perBatch[b])) << c.name << " batch " << b;
            // A 16-bit index reaches 0 to 65535, so 65536 vertices are the most one batch can
            // address.
            EXPECT_LE(released.first, 65536u) << c.name;
            EXPECT_LE(released.second, 32000u) << c.name;
            EXPECT_LT(f.device.chunks.maxIndex[b], released.first) << c.name << ": every index addresses the batch";
        }
        EXPECT_EQ(f.device.chunks.chunkKind, kDrawIndexedTriangles) << c.name;
        DestroyObjectAndFree(mesh);
    }
}

TEST(ParticleRenderer, DeletingACachedMeshLeavesTheOthersInUse)
{
    DrawFixture f;
    SystemObject object;
    Mesh* first = componenttest::MakeMesh(3, 0, {3});
    Mesh* second = componenttest::MakeMesh(4, 0, {6});
    // Same vertex count as the second mesh, so only the split into two submeshes sets it apart.
    Mesh* twoSubmeshes = componenttest::MakeMesh(4, 0, {3, 3});
    object.renderer->SetMeshSlot(1, PPtr<Mesh>(first));
    object.renderer->SetMeshSlot(2, PPtr<Mesh>(twoSubmeshes));
    object.renderer->SetMeshSlot(3, PPtr<Mesh>(second));
    // Slot 0 stays unset and slot 2 holds the unusable mesh, so slots 1 and 3 have to move up to
    // cache entries 0 and 1.
    object.renderer->CacheMeshes();
    EXPECT_EQ(object.renderer->GetCachedMesh(0), first) << "packed to the front";
    EXPECT_EQ(object.renderer->GetCachedMesh(1), second) << "two submeshes are never used";
    DestroyObjectAndFree(first);
    // The second mesh moves up without another CacheMeshes call: deleting a mesh is itself enough
    // to close the gap in the cache.
    EXPECT_EQ(object.renderer->GetCachedMesh(0), second);
    EXPECT_EQ(object.renderer->GetCachedMesh(1), nullptr);
    DestroyObjectAndFree(second);
    DestroyObjectAndFree(twoSubmeshes);
}

TEST(ParticleRenderer, ARendererWithoutASystemIsNotRenderable)
{
    DrawFixture f;
    componenttest::TestObject lone({ClassID(ParticleSystemRenderer)});
    ParticleSystemRenderer* renderer = lone.Get<ParticleSystemRenderer>();
    renderer->UpdateRenderer();
    EXPECT_FALSE(renderer->IsRenderable());
    // Render is called directly, past the renderable check, and must still cope with the absent
    // system.
    renderer->Render(0, f.positions);
    EXPECT_EQ(f.device.chunks.drawCount, 0);
}

TEST(ParticleRenderer, AChildWithoutARendererIsDrawnAndBoundedByItsParent)
{
    DrawFixture f;
    SystemObject parent("parent"), child("child"), ownRenderer("own");
    // The child's renderer goes: the parent's draws it.
    DestroyObjectImmediately(child.renderer, true);
    // The component is gone, so the fixture's pointer to it must not be left dangling.
    child.renderer = nullptr;
    child.gameObject->GetTransformPtr()->SetParent(parent.gameObject->GetTransformPtr());
    ownRenderer.gameObject->GetTransformPtr()->SetParent(parent.gameObject->GetTransformPtr());
    child.gameObject->GetTransformPtr()->SetLocalPosition(Vector3f(100.0f, 0.0f, 0.0f));
    DrawFixture::Fill(parent, 10);
    DrawFixture::Fill(child, 20);
    DrawFixture::Fill(ownRenderer, 40);
    // 10 of its own and 20 of the child's; the 40 of the system that kept its renderer would have
    // made 70.
    EXPECT_EQ(parent.renderer->GetTotalParticleCount(), 30u);
    // The box is read only after a frame has run with the new hierarchy and particles.
    f.world.Step();
    const AABB& box = parent.renderer->GetLocalAABB();
    EXPECT_GT(box.GetCenter().x + box.GetExtent().x, 95.0f) << "the child's box, where the child is, widens the parent's";
    EXPECT_LT(box.GetCenter().x + box.GetExtent().x, 140.0f) << "the other child draws and bounds itself";
    parent.renderer->Render(0, f.positions);
    ASSERT_EQ(f.device.chunks.released.size(), 1u);
    // 30 particles x 4 vertices, parent and child together in one chunk.
    EXPECT_EQ(f.device.chunks.released[0].first, 120u);
}
