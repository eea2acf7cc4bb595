/*
 * Holds one process-wide cull function and empties both lists before the null check, so without a
 * function the caller gets no stale entries.
 */
#include "Runtime/camera/culling/TerrainCullHook.h"

namespace
{
TerrainCullFunction g_TerrainCull = nullptr;
} // namespace

void SetTerrainCullFunction(TerrainCullFunction cull)
{
    g_TerrainCull = cull;
}

void CullTerrainsForCamera(Camera& camera, std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds)
{
    nodes.clear();
    bounds.clear();
    if (g_TerrainCull != nullptr)
        g_TerrainCull(camera, nodes, bounds);
}
