#pragma once
// The terrain module's one service object behind ITerrainManager: the
// active terrains, the height queries other modules ask about a terrain
// asset, and the physics height field of a heightmap. It lives from the
// terrain classes' initialisation to their cleanup.

#include "Runtime/player/modules/ModuleInterfaces.h"

#include <list>
#include <vector>

class Camera;
class Light;

class TerrainManager : public ITerrainManager
{
public:
    TerrainManager() = default;
    ~TerrainManager() override = default;
    TerrainManager(const TerrainManager&) = delete;
    TerrainManager& operator=(const TerrainManager&) = delete;

    /// Creates the manager and installs it as the module interface.
    static void Create();
    /// Destroys the installed manager and clears the interface.
    static void Destroy();

    void* GetHeightField(Heightmap& heightmap) override;
    int GetDefaultMaterialIndex(Heightmap& heightmap) override;
    Vector3f GetTerrainSize(Heightmap& heightmap) override;
    bool SampleHeight(Object* terrainData, const Vector3f& position, const Vector3f& point, float& height) override;
    /// For the render manager's current camera.
    void CullAllTerrains(int cullingMask) override;
    /// Level selection, neighbour constraint and the patch renderers queued
    /// into the camera's intermediate renderers, for every active terrain on
    /// a layer of the mask.
    void CullTerrainsForCamera(Camera& camera, int cullingMask);
    void SetLightmapIndexOnAll(int lightmapIndex) override;
    void AddTerrain(TerrainNative& terrain) override;
    void RemoveTerrain(TerrainNative& terrain) override;
    TerrainNative* GetActiveTerrain() override { return m_ActiveTerrain; }
    const std::list<TerrainNative*>& GetActiveTerrains() override { return m_ActiveTerrains; }
    void UnloadFromGfxDevice() override;
    void ReloadToGfxDevice() override;
    void AddTreesToCulling(std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds) override;
    /// The near-tree renderers of the camera's last cull of each visible terrain, appended.
    void CollectTreeRenderers(Camera& camera, std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds);

private:
    void CullVisibleTerrains(Camera& camera, int cullingMask);
    /// The terrain's trees for the camera whose cull this is.
    void RenderTrees(TerrainNative& terrain, Camera& camera);

    /// A cull is under way: a camera rendered inside it culls no terrain.
    bool m_Culling = false;
    /// Scratch: the directional lights that light a terrain's trees.
    std::vector<Light*> m_TreeLights;
    std::list<TerrainNative*> m_VisibleTerrains;
    std::list<TerrainNative*> m_ActiveTerrains;
    TerrainNative* m_ActiveTerrain = nullptr;
};
