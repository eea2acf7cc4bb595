#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/managers/PlayerSettings.h"

#include <gtest/gtest.h>

namespace
{
class TestTerrain : public ITerrainManager
{
public:
    void* GetHeightField(Heightmap&) override { return nullptr; }
    int GetDefaultMaterialIndex(Heightmap&) override { return 0; }
    Vector3f GetTerrainSize(Heightmap&) override { return Vector3f(0, 0, 0); }
    bool SampleHeight(Object*, const Vector3f&, const Vector3f&, float&) override { return false; }
    void CullAllTerrains(int) override {}
    void SetLightmapIndexOnAll(int) override {}
    void AddTerrain(TerrainNative&) override {}
    void RemoveTerrain(TerrainNative&) override {}
    TerrainNative* GetActiveTerrain() override { return nullptr; }
    const std::list<TerrainNative*>& GetActiveTerrains() override { return m_Terrains; }
    void UnloadFromGfxDevice() override {}
    void ReloadToGfxDevice() override {}
    void AddTreesToCulling(std::vector<RendererSceneNode>&, std::vector<AABB>&) override {}

private:
    std::list<TerrainNative*> m_Terrains;
};
} // namespace

TEST(ModuleInterfaces, SlotsAreEmptyUntilAModuleInstallsItself)
{
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetIRaycast(), nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);
    EXPECT_EQ(GetIAudio(), nullptr);
    EXPECT_EQ(GetIAnimation(), nullptr);
    EXPECT_EQ(GetIAnimationStateNetworkProvider(), nullptr);
    EXPECT_EQ(g_IPhysics2D, nullptr);

    TestTerrain terrain;
    SetITerrainManager(&terrain);
    EXPECT_EQ(GetITerrainManager(), &terrain);
    SetITerrainManager(nullptr);
    EXPECT_EQ(GetITerrainManager(), nullptr);
}

TEST(ModuleInterfaces, TheColourSpaceIsUnknownWithoutPlayerSettings)
{
    GameManager* previous = GetManagerPtrFromSlot(kPlayerSettingsSlot);
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
    EXPECT_EQ(CurrentColorSpace(), -1);

    GameManager* settings = previous != nullptr ? previous : CreateGameManagerFromCode(ClassID(PlayerSettings));
    ASSERT_NE(settings, nullptr);
    SetManagerInSlot(kPlayerSettingsSlot, settings);
    EXPECT_EQ(CurrentColorSpace(), static_cast<PlayerSettings*>(settings)->GetDesiredColorSpace());
    SetManagerInSlot(kPlayerSettingsSlot, previous);
    if (previous == nullptr)
        DestroyObjectAndFree(settings);
}
