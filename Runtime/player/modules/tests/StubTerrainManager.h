#pragma once
// A terrain module that does nothing and has no terrains, for tests that
// install one; a test overrides what it needs (SampleHeight, say).

#include <list>
#include <vector>

#include "Runtime/player/modules/ModuleInterfaces.h"

class StubTerrainManager : public ITerrainManager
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
