// The terrain manager's active terrains and the per-terrain object: users
// registered by enabling, heights relative to the terrain's own y, changes
// kept for the next cull, and deferred errors applied with the trees.

#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/manager/TerrainNative.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using terraintest::TerrainDataHolder;
} // namespace

// The manager is reached through a global getter and lists raw pointers, while both terrains live
// on this test's stack. Each must be removed before the test returns, or the manager would keep
// dangling entries.
TEST(TerrainManager, EnablingMakesTheActiveTerrainOnceAndDisablingForgetsIt)
{
    ITerrainManager& manager = *GetITerrainManager();
    GameObject& a = *CreateGameObjectWithTransform("a");
    GameObject& b = *CreateGameObjectWithTransform("b");
    TerrainNative first(a), second(b);
    manager.AddTerrain(first);
    manager.AddTerrain(second);
    // A repeated add leaves one entry in its old place: the list stays first, second.
    manager.AddTerrain(first);
    EXPECT_EQ(manager.GetActiveTerrain(), &first);
    EXPECT_EQ(manager.GetActiveTerrains(), (std::list<TerrainNative*>{&first, &second}));
    // Checked on the second terrain, which is not the active one, to show that the call reaches
    // the whole list.
    manager.SetLightmapIndexOnAll(3);
    EXPECT_EQ(second.GetLightmapIndex(), 3);
    // The inactive terrain goes first, so that the active pointer can be seen to survive a removal
    // that is not its own.
    manager.RemoveTerrain(second);
    EXPECT_EQ(manager.GetActiveTerrain(), &first) << "another terrain's removal keeps it";
    manager.RemoveTerrain(first);
    EXPECT_EQ(manager.GetActiveTerrain(), nullptr);
    EXPECT_TRUE(manager.GetActiveTerrains().empty());
    terraintest::DestroyListeningObject(a);
    terraintest::DestroyListeningObject(b);
}

TEST(TerrainNative, HeightsAreRelativeToTheTerrainAndChangesWaitForTheCull)
{
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    // Resolution 0 gives 33 samples a side, so 64 units along x make cells 2 units wide.
    heightmap.SetResolution(0);
    heightmap.SetSize(Vector3f(64.0f, 20.0f, 32.0f));
    std::vector<float> in(33 * 33);
    // Rows run along z with x fastest. The heights climb with x alone, from 0 to 32 / 64 = 0.5 at
    // the border, so the z of a sampled point does not matter.
    for (int x = 0; x < 33; ++x)
        for (int z = 0; z < 33; ++z)
            in[size_t(z) * 33 + size_t(x)] = float(x) / 64.0f;
    heightmap.SetHeights(0, 0, 33, 33, in.data(), false);

    GameObject& owner = *CreateGameObjectWithTransform("terrain");
    owner.GetTransformPtr()->SetPosition(Vector3f(10.0f, 100.0f, -5.0f));
    TerrainNative terrain(owner);
    terrain.SetTerrainData(data.data);
    terrain.OnEnable();
    EXPECT_TRUE(data->HasUser(&owner));
    // x = 10 + 32 is sample 16: value 0.25 of the height 20, whatever the terrain's own y.
    EXPECT_NEAR(terrain.SampleHeight(Vector3f(42.0f, 0.0f, 3.0f)), 5.0f, 1e-3f);
    // x = 500 is held to the last sample, 32: 0.5 of the height 20 is 10.
    EXPECT_NEAR(terrain.SampleHeight(Vector3f(500.0f, 0.0f, 3.0f)), 10.0f, 1e-3f) << "past the border, clamped";

    // No cull runs here, so the two calls' flags gather in one mask until they are applied by hand
    // below.
    terrain.OnTerrainChanged(kHeightsChanged);
    terrain.OnTerrainChanged(kTreesChanged);
    EXPECT_EQ(terrain.GetPendingChanges(), kHeightsChanged | kTreesChanged);
    // With the rebuild bit present, the deferred bit in the same call is not recorded either, and
    // what was already pending stays.
    terrain.OnTerrainChanged(kRebuildAll | kHeightsChangedLodDeferred);
    EXPECT_EQ(terrain.GetPendingChanges(), kHeightsChanged | kTreesChanged) << "a rebuild keeps none of its bits";
    terrain.ApplyPendingChanges();
    EXPECT_EQ(terrain.GetPendingChanges(), 0);

    const struct
    {
        float in, stored;
    } densities[] = {{-1.0f, 0.0f}, {0.4f, 0.4f}, {7.0f, 1.0f}};
    // One value below 0, one inside the range and one above 1: the ends are clamped and 0.4 is
    // kept exactly.
    for (const auto& d : densities)
    {
        terrain.SetDetailObjectDensity(d.in);
        EXPECT_EQ(terrain.GetDetailObjectDensity(), d.stored);
    }
    terrain.SetLightmapSize(7);
    EXPECT_EQ(terrain.GetLightmapSize(), 1024);

    terrain.OnDisable();
    EXPECT_FALSE(data->HasUser(&owner));
    terraintest::DestroyListeningObject(owner);
}

TEST(TerrainNative, DelayedHeightChangesComputeTheirErrorsAndReplaceTheTrees)
{
    TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(0);
    heightmap.SetSize(Vector3f(64.0f, 20.0f, 64.0f));
    TreeStore& trees = data->GetTreeStore();
    // A tree refers to a prototype by index, so one must exist before the tree is added.
    trees.GetPrototypes().resize(1);
    GameObject& owner = *CreateGameObjectWithTransform("terrain");
    TerrainNative terrain(owner);
    terrain.SetTerrainData(data.data);
    TreeInstance tree;
    tree.position = Vector3f(0.5f, 0.0f, 0.5f);
    ASSERT_TRUE(terrain.AddTreeInstance(tree));
    EXPECT_EQ(trees.GetInstances()[0].position.y, 0.0f);

    const std::vector<float> raised(33 * 33, 0.5f);
    // The last argument delays the error computation: the samples change at once, but the patch's
    // error stays infinite until the delayed modification is applied.
    heightmap.SetHeights(0, 0, 33, 33, raised.data(), true);
    EXPECT_TRUE(std::isinf(heightmap.GetPatchError(0, 0, 1)));
    terrain.ApplyDelayedHeightmapModification();
    EXPECT_FALSE(std::isinf(heightmap.GetPatchError(0, 0, 1)));
    // Tree heights are fractions of the terrain's height, not world units: 0.5 is stored as 16383
    // of 32766, and the size of 20 does not enter.
    EXPECT_NEAR(trees.GetInstances()[0].position.y, 16383.0f / 32766.0f, 1e-6f) << "the tree stands on the new ground";
    EXPECT_EQ(terrain.RemoveTrees(Vector2f(0.5f, 0.5f), 0.01f, -1), 1);
    terraintest::DestroyListeningObject(owner);
}
