// The navigation manager as the NavMeshSettings class brings it up: the
// loop's navigation entry, the scene mesh's hand-over, and the crowd it
// keeps while a mesh is loaded.
#include <gtest/gtest.h>

#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/navigation/manager/NavMeshManager.h"
#include "Runtime/navigation/tests/NavTestSupport.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

namespace
{
// The class callbacks of NavMeshSettings, as the player calls them.
struct ManagerScope
{
    ManagerScope() { ClassRegistry::GetCallbacks(ClassID(NavMeshSettings)).postInitialize(); }
    ~ManagerScope() { ClassRegistry::GetCallbacks(ClassID(NavMeshSettings)).cleanup(); }
};

CrowdMemberParams Walker()
{
    CrowdMemberParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.walkableMask = 0xFFFFFFFFu;
    return params;
}

TEST(NavMeshManager, TheSettingsClassMakesItFillsTheLoopAndTakesItDown)
{
    ASSERT_EQ(GetNavMeshManager(), nullptr);
    {
        ManagerScope scope;
        ASSERT_NE(GetNavMeshManager(), nullptr);
        EXPECT_NE(GetPlayerLoopHooks().NavMeshUpdate, nullptr);
        EXPECT_EQ(GetNavMeshManager()->GetCrowd(), nullptr) << "no crowd before a mesh";
        GetPlayerLoopHooks().NavMeshUpdate(); // without a crowd: nothing to do
    }
    EXPECT_EQ(GetNavMeshManager(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().NavMeshUpdate, nullptr);
}

TEST(NavMeshManager, TheSceneMeshBringsTheCrowdAndItsDestructionTakesItAway)
{
    ManagerScope scope;
    NavMeshManager& manager = *GetNavMeshManager();
    NavMesh* asset = ProduceObject<NavMesh>();
    const std::vector<unsigned char> maze = navtest::ReadScene("maze.navtiles");
    asset->SetMeshData(maze.data(), maze.size());
    NavMeshSettings* settings = ProduceObject<NavMeshSettings>();
    settings->SetNavMesh(asset);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(settings->GetTiledNavMesh(), nullptr);
    ASSERT_NE(manager.GetCrowd(), nullptr);
    EXPECT_EQ(manager.GetNavMesh(), settings->GetTiledNavMesh());
    const float radius = settings->GetTiledNavMesh()->GetTile(0)->header->agentRadius;
    EXPECT_FLOAT_EQ(manager.GetCrowd()->searchExtents()[0], 20.0f * radius);
    EXPECT_FLOAT_EQ(manager.GetCrowd()->searchExtents()[1], 15.0f * radius);

    // The quality levels above the default.
    const struct
    {
        int level, divisions, rings, depth;
    } levels[] = {{0, 7, 3, 3}, {1, 5, 2, 1}, {2, 5, 2, 2}, {3, 7, 2, 3}, {4, 7, 3, 3}};
    for (const auto& l : levels)
    {
        const AvoidanceSettings& s = manager.GetCrowd()->getAvoidanceSettings(l.level);
        EXPECT_EQ(int(s.divisions), l.divisions) << l.level;
        EXPECT_EQ(int(s.rings), l.rings) << l.level;
        EXPECT_EQ(int(s.depth), l.depth) << l.level;
    }

    // A paused frame runs no crowd step; a moving one does.
    CrowdSimulation* crowd = manager.GetCrowd();
    float point[3];
    std::mt19937 random(5);
    ASSERT_NE(navtest::RandomPoint(*settings->GetTiledNavMesh(), random, point), 0u);
    int slot = -1;
    ASSERT_TRUE(crowd->addMember(point, Walker(), &slot));
    manager.Step(0.0f);
    EXPECT_EQ(crowd->activeMemberCount(), 0);
    manager.Step(0.02f);
    EXPECT_EQ(crowd->activeMemberCount(), 1);

    // Another mesh's end changes nothing; the scene mesh's own drops the crowd.
    navtest::LoadedMesh other(navtest::ReadScene("field.navtiles"));
    manager.NotifyNavMeshDestroyed(other.mesh);
    EXPECT_EQ(manager.GetCrowd(), crowd);
    DestroyObjectAndFree(asset);
    EXPECT_EQ(manager.GetCrowd(), nullptr);

    // A settings object naming no mesh leaves the manager without a crowd.
    manager.LoadNavMesh(other.mesh, nullptr);
    EXPECT_NE(manager.GetCrowd(), nullptr);
    settings->SetNavMesh(nullptr);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(manager.GetCrowd(), nullptr);
    DestroyObjectAndFree(settings);
}
} // namespace
