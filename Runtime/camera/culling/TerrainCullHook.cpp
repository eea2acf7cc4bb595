#include "Runtime/camera/culling/TerrainCullHook.h"

namespace
{
TerrainCullFunction g_TerrainCull = nullptr;
} // namespace

void SetTerrainCullFunction(TerrainCullFunction cull)
{
    g_TerrainCull = cull;
}

void CullTerrainsForCamera(Camera& camera)
{
    if (g_TerrainCull != nullptr)
        g_TerrainCull(camera);
}
