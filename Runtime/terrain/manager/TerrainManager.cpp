#include "Runtime/terrain/manager/TerrainManager.h"

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/manager/TerrainNative.h"

#include <algorithm>

void TerrainManager::Create()
{
    if (GetITerrainManager() != nullptr)
        return;
    SetITerrainManager(new TerrainManager());
}

void TerrainManager::Destroy()
{
    delete GetITerrainManager();
    SetITerrainManager(nullptr);
}

void* TerrainManager::GetHeightField(Heightmap& heightmap)
{
    return heightmap.GetHeightField();
}

int TerrainManager::GetDefaultMaterialIndex(Heightmap& heightmap)
{
    return heightmap.GetMaterialIndex();
}

Vector3f TerrainManager::GetTerrainSize(Heightmap& heightmap)
{
    return heightmap.GetSize();
}

bool TerrainManager::SampleHeight(Object* terrainData, const Vector3f& position, const Vector3f& point,
                                  float& height)
{
    if (!IsObjectOfClass(terrainData, ClassID(TerrainData)))
        return false;
    const Heightmap& heightmap = static_cast<TerrainData*>(terrainData)->GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    const float nx = (point.x - position.x) / size.x;
    if (nx > 1.0f || nx < 0.0f)
        return false;
    const float nz = (point.z - position.z) / size.z;
    if (nz > 1.0f || nz < 0.0f)
        return false;
    height = position.y + heightmap.GetInterpolatedHeight(nx, nz);
    return true;
}

void TerrainManager::CullAllTerrains(int)
{
    // The patch renderers are built per camera from the active terrains.
    m_VisibleTerrains.clear();
}

void TerrainManager::SetLightmapIndexOnAll(int lightmapIndex)
{
    for (TerrainNative* terrain : m_ActiveTerrains)
        terrain->SetLightmapIndex(lightmapIndex);
}

void TerrainManager::AddTerrain(TerrainNative& terrain)
{
    if (std::find(m_ActiveTerrains.begin(), m_ActiveTerrains.end(), &terrain) == m_ActiveTerrains.end())
        m_ActiveTerrains.push_back(&terrain);
    m_ActiveTerrain = &terrain;
}

void TerrainManager::RemoveTerrain(TerrainNative& terrain)
{
    m_ActiveTerrains.remove(&terrain);
    m_VisibleTerrains.remove(&terrain);
    if (m_ActiveTerrain == &terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::UnloadFromGfxDevice()
{
}

void TerrainManager::ReloadToGfxDevice()
{
}

void TerrainManager::AddTreesToCulling(std::vector<RendererSceneNode>&, std::vector<AABB>&)
{
}
