// A terrain's per-camera records through the manager's cull: made for each
// camera that sees the terrain's layer, keyed by the camera's instance ID
// (a destroyed camera's record goes), flushed when the terrain moves or is
// rebuilt, and each drawn patch queued into the camera's own list. The
// camera's cull runs the terrain's part through its hook; culled again while its
// list still holds them, the patches are not queued twice. Height changes
// reach the trees at the next cull: deferred errors refine every patch to
// the finest level until they are computed. A record unused for more than
// 100 frames goes at the next cull of any camera. The details join the
// cull: their meshes follow height changes at the next cull and density
// changes at once, and the terrain's settings keep them from drawing.

#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/manager/TerrainManager.h"
#include "Runtime/terrain/manager/TerrainNative.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using terraintest::TerrainDataHolder;

int DrawnCount(const PatchQuadTree& tree)
{
    int count = 0;
    for (const PatchNode& node : tree.GetNodes())
        count += node.state == PatchState::Drawn;
    return count;
}
} // namespace

struct CameraRecordsFixture : testing::Test
{
    CameraRecordsFixture() : owner(*CreateGameObjectWithTransform("terrain")), terrain(owner)
    {
        Heightmap& heightmap = data->GetHeightmap();
        terraintest::SetBumpyHeights33(heightmap);
        owner.SetLayer(4);
        terrain.SetTerrainData(data.data);
        manager().AddTerrain(terrain);
    }
    ~CameraRecordsFixture() override
    {
        manager().RemoveTerrain(terrain);
        terrain.Flush();
        TerrainNative::DestroyRetiredRenderers();
        terraintest::DestroyListeningObject(owner);
    }
    static TerrainManager& manager() { return *static_cast<TerrainManager*>(GetITerrainManager()); }
    void Cull(Camera& camera) { manager().CullTerrainsForCamera(camera, int(camera.GetCullingMask())); }

    TerrainDataHolder data;
    GameObject& owner;
    TerrainNative terrain;
};

TEST_F(CameraRecordsFixture, EachSeeingCameraGetsARecordAndItsPatchesQueued)
{
    Camera& first = cameratest::MakeCamera(Vector3f(16.0f, 30.0f, -40.0f));
    Camera& second = cameratest::MakeCamera(Vector3f(16.0f, 2.0f, 16.0f));
    Camera& blind = cameratest::MakeCamera(Vector3f(0.0f, 0.0f, 0.0f));
    blind.SetCullingMask(~(1u << 4));

    Cull(blind);
    EXPECT_EQ(terrain.GetCameraRendererCount(), 0u) << "a camera without the terrain's layer makes no record";
    EXPECT_EQ(terrain.GetCurrentPatchQuadTree(blind), nullptr);
    EXPECT_EQ(blind.GetIntermediateRenderers().GetCount(), 0);

    Cull(first);
    Cull(second);
    ASSERT_EQ(terrain.GetCameraRendererCount(), 2u);
    for (Camera* camera : {&first, &second})
    {
        const PatchQuadTree* tree = terrain.GetCurrentPatchQuadTree(*camera);
        ASSERT_NE(tree, nullptr);
        EXPECT_GT(DrawnCount(*tree), 0);
        EXPECT_EQ(camera->GetIntermediateRenderers().GetCount(), DrawnCount(*tree))
            << "one renderer per drawn patch and pass";
    }
    Cull(first);
    EXPECT_EQ(terrain.GetCameraRendererCount(), 2u) << "a camera keeps its record";

    // A destroyed camera's record goes at the next cull, even if a new camera takes its address.
    const int secondID = second.GetInstanceID();
    cameratest::DestroyCamera(second);
    Camera& third = cameratest::MakeCamera(Vector3f(16.0f, 2.0f, 16.0f));
    ASSERT_NE(third.GetInstanceID(), secondID);
    Cull(first);
    EXPECT_EQ(terrain.GetCameraRendererCount(), 1u);
    EXPECT_EQ(terrain.GetCurrentPatchQuadTree(third), nullptr);

    // Moving the terrain rebuilds the records at the new position.
    owner.GetTransformPtr()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    Cull(third);
    ASSERT_EQ(terrain.GetCameraRendererCount(), 1u);
    EXPECT_EQ(terrain.GetCurrentPatchQuadTree(first), nullptr);
    EXPECT_EQ(terrain.GetCurrentPatchQuadTree(third)->GetPosition(), Vector3f(5.0f, 0.0f, 0.0f));

    terrain.OnTerrainChanged(kRebuildAll);
    EXPECT_EQ(terrain.GetCameraRendererCount(), 0u) << "a rebuild drops the records at once";

    // The camera's own cull runs the terrain's part.
    CullingOutput output;
    CullCamera(first, output);
    EXPECT_NE(terrain.GetCurrentPatchQuadTree(first), nullptr);

    for (Camera* camera : {&first, &blind, &third})
    {
        camera->GetIntermediateRenderers().Clear(0);
        cameratest::DestroyCamera(*camera);
    }
}

TEST_F(CameraRecordsFixture, ASecondCullWhileTheListHoldsThePatchesQueuesThemOnce)
{
    Camera& camera = cameratest::MakeCamera(Vector3f(16.0f, 30.0f, -40.0f));
    const IntermediateRenderers& list = camera.GetIntermediateRenderers();
    CullingOutput output;
    CullCamera(camera, output);
    const int once = list.GetCount();
    ASSERT_GT(once, 0);
    // A render that keeps its renderers, then the camera culled again in the same frame.
    ResetCullingOutput(output);
    CullCamera(camera, output);
    EXPECT_EQ(list.GetCount(), once) << "the patches already queued are not queued again";
    // Drawn and cleared: the next cull queues them anew.
    camera.GetIntermediateRenderers().Clear(0);
    Cull(camera);
    EXPECT_EQ(list.GetCount(), once);
    camera.GetIntermediateRenderers().Clear(0);
    cameratest::DestroyCamera(camera);
}

TEST_F(CameraRecordsFixture, HeightChangesReachTheTreesAtTheNextCull)
{
    // Far off: the root alone is drawn while the errors are known.
    Camera& camera = cameratest::MakeCamera(Vector3f(16.0f, 30.0f, -4000.0f));
    const auto drawnLevels = [&] {
        std::vector<int> levels;
        for (const PatchNode& node : terrain.GetCurrentPatchQuadTree(camera)->GetNodes())
            if (node.state == PatchState::Drawn)
                levels.push_back(node.level);
        camera.GetIntermediateRenderers().Clear(0);
        return levels;
    };
    Cull(camera);
    EXPECT_EQ(drawnLevels(), std::vector<int>{1});

    // Deferred: the tree hears it at the next cull and refines down to level 0.
    std::vector<float> raised(33 * 33, 0.75f);
    data->GetHeightmap().SetHeights(0, 0, 33, 33, raised.data(), true);
    terrain.OnTerrainChanged(kHeightsChangedLodDeferred);
    Cull(camera);
    EXPECT_EQ(drawnLevels(), (std::vector<int>{0, 0, 0, 0}));

    // Computed: the errors and bounds are read again at once.
    terrain.ApplyDelayedHeightmapModification();
    Cull(camera);
    EXPECT_EQ(drawnLevels(), std::vector<int>{1});
    const PatchQuadTree& tree = *terrain.GetCurrentPatchQuadTree(camera);
    // 0.75 of the height 10, to the sample's 1/32766.
    EXPECT_NEAR(tree.GetNodes().back().lodBounds.GetCenter().y, 7.5f, 1e-3f) << "the flat raised ground's bounds";

    // Immediate heights: the tree reloads at the next cull.
    std::vector<float> lowered(33 * 33, 0.25f);
    data->GetHeightmap().SetHeights(0, 0, 33, 33, lowered.data(), false);
    terrain.OnTerrainChanged(kHeightsChanged);
    EXPECT_NE(terrain.GetCurrentPatchQuadTree(camera)->GetNodes().back().lodBounds.GetCenter().y,
              data->GetHeightmap().GetPatchBounds(0, 0, 1).GetCenter().y)
        << "nothing changes before the cull";
    Cull(camera);
    EXPECT_EQ(terrain.GetCurrentPatchQuadTree(camera)->GetNodes().back().lodBounds.GetCenter().y,
              data->GetHeightmap().GetPatchBounds(0, 0, 1).GetCenter().y);
    EXPECT_EQ(drawnLevels(), std::vector<int>{1});
    cameratest::DestroyCamera(camera);
}

TEST_F(CameraRecordsFixture, ARecordUnusedForMoreThanAHundredFramesGoes)
{
    auto* time = static_cast<TimeManager*>(CreateGameManagerFromCode(ClassID(TimeManager)));
    ASSERT_NE(time, nullptr);
    SetManagerInSlot(kTimeManagerSlot, time);
    time->SetCaptureFramerate(60);
    Camera& once = cameratest::MakeCamera(Vector3f(16.0f, 30.0f, -40.0f));
    Camera& every = cameratest::MakeCamera(Vector3f(16.0f, 30.0f, -40.0f));
    Cull(once);
    for (int frame = 1; frame <= 101; ++frame)
    {
        time->Update();
        Cull(every);
        const bool kept = terrain.GetCurrentPatchQuadTree(once) != nullptr;
        EXPECT_EQ(kept, frame <= 100) << "frame " << frame << " after its last use";
    }
    for (Camera* camera : {&once, &every})
    {
        camera->GetIntermediateRenderers().Clear(0);
        cameratest::DestroyCamera(*camera);
    }
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    DestroyObjectAndFree(time);
}

TEST_F(CameraRecordsFixture, TheDetailsFollowTheTerrainsChangesAndSettings)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1));
    std::vector<DetailPrototype> prototypes(1);
    prototypes[0].prototypeTexture = texture;
    prototypes[0].renderMode = kWavingGrassMesh;
    DetailDatabase& details = data->GetDetailDatabase();
    details.SetDetailResolution(32, 8);
    details.SetDetailPrototypes(prototypes);
    const std::vector<int> ones(32 * 32, 1);
    details.SetLayers(0, 0, 32, 32, 0, ones.data());

    Camera& camera = cameratest::MakeCamera(Vector3f(16.0f, 30.0f, -40.0f));
    const auto cull = [&] {
        camera.GetIntermediateRenderers().Clear(0);
        Cull(camera);
        const int patches = DrawnCount(*terrain.GetCurrentPatchQuadTree(camera));
        return camera.GetIntermediateRenderers().GetCount() - patches;
    };
    const auto cached = [&]() -> const DetailCameraRenderer::PatchCache& {
        return terrain.GetCameraRenderers(camera)->details->GetCache(kWavingGrassMesh);
    };
    const auto highest = [&] {
        float top = -1e30f;
        for (const auto& [key, entry] : cached())
            if (entry.mesh != nullptr)
                top = std::max(top, entry.mesh->GetBounds().GetMax().y);
        return top;
    };
    EXPECT_EQ(cull(), 16) << "every patch's waving mesh within the default 80";
    EXPECT_EQ(cached().size(), 16u);
    const float before = highest();

    // Heights reach the meshes at the next cull.
    const std::vector<float> raised(33 * 33, 1.0f);
    data->GetHeightmap().SetHeights(0, 0, 33, 33, raised.data(), false);
    terrain.OnTerrainChanged(kHeightsChanged);
    EXPECT_EQ(highest(), before) << "nothing changes before the cull";
    EXPECT_EQ(cull(), 16);
    EXPECT_GT(highest(), 10.0f) << "on the raised ground, 10 high";

    // A density change drops the meshes at once; NaN counts as none.
    terrain.SetDetailObjectDensity(0.5f);
    EXPECT_TRUE(cached().empty());
    EXPECT_EQ(cull(), 16);
    terrain.SetDetailObjectDensity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(terrain.GetDetailObjectDensity(), 0.0f);
    EXPECT_EQ(cull(), 0);
    terrain.SetDetailObjectDensity(1.0f);

    // The settings that keep details from drawing.
    const struct
    {
        const char* what;
        float distance;
        bool foliage;
        int flags;
        int queued;
    } cases[] = {{"drawn", 80.0f, true, 7, 16},        {"a distance of 0.001", 0.001f, true, 7, 0},
                 {"no foliage", 80.0f, false, 7, 0},   {"the heightmap alone", 80.0f, true, 1, 0},
                 {"details alone", 80.0f, true, 4, 16}, {"a short reach", 10.0f, true, 7, 0}};
    for (const auto& c : cases)
    {
        terrain.m_DetailObjectDistance = c.distance;
        terrain.m_DrawTreesAndFoliage = c.foliage;
        terrain.m_EditorRenderFlags = c.flags;
        camera.GetIntermediateRenderers().Clear(0);
        Cull(camera);
        const PatchQuadTree* tree = terrain.GetCurrentPatchQuadTree(camera);
        const int patches = (c.flags & 1) != 0 ? DrawnCount(*tree) : 0;
        EXPECT_EQ(camera.GetIntermediateRenderers().GetCount() - patches, c.queued) << c.what;
    }
    camera.GetIntermediateRenderers().Clear(0);
    cameratest::DestroyCamera(camera);
    terrain.Flush();
    TerrainNative::DestroyRetiredRenderers();
    DestroyObjectAndFree(texture);
}
