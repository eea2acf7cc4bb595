/*
 * Finds the ground height at a point on a navigation polygon. GetHeight lifts the point by the
 * offset Init stored, asks DetailHeight and TerrainHeight for one candidate each, and picks
 * between them by distance to the lifted point. Both helpers measure from that same lifted y, so
 * their results can be compared directly.
 */
#include "Runtime/navigation/asset/HeightMeshQuery.h"

#include <cmath>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

// Keeps the pointer, not a copy: the list must outlive this object. Null means no terrains.
void HeightMeshQuery::Init(const dynamic_array<HeightmapData>* heightmaps, float heightOffset)
{
    m_Heightmaps = heightmaps;
    m_HeightOffset = heightOffset;
}

NavStatus HeightMeshQuery::GetHeight(const nmMeshTile* tile, const NavPolygon* polygon, const float* position,
                                     float* height) const
{
    // Raised by a little more than the climb, so a point just below the
    // surface still finds the surface above it nearest.
    const float sample[3] = {position[0], position[1] + m_HeightOffset, position[2]};
    float detail = 0.0f, terrain = 0.0f;
    const bool hasDetail = DetailHeight(tile, polygon, sample, &detail);
    const bool hasTerrain = TerrainHeight(sample, &terrain);
    float found;
    // With an offset of 0.42 and a point at y 1.0 the sample is at 1.42; detail 1.3 is 0.12 away
    // and terrain 1.0 is 0.42 away, so 1.3 is chosen.
    if (hasDetail && hasTerrain)
        found = std::fabs(sample[1] - detail) < std::fabs(sample[1] - terrain) ? detail : terrain;
    else if (hasDetail || hasTerrain)
        found = hasDetail ? detail : terrain;
    else
    {
        if (height != nullptr)
            *height = position[1];
        return kNavFailure;
    }
    if (height != nullptr)
        *height = found;
    return kNavSuccess;
}

bool HeightMeshQuery::DetailHeight(const nmMeshTile* tile, const NavPolygon* polygon, const float* sample,
                                   float* height) const
{
    // Detail meshes run parallel to the tile's polygons, so the polygon must point into this
    // tile's own array; polygons past the detail count have no triangles.
    const int index = int(polygon - tile->polygons);
    if (index < 0 || index >= tile->header->detailMeshCount)
        return false;
    const DetailSubMesh& mesh = tile->detailMeshes[index];
    bool found = false;
    for (int t = 0; t < mesh.triangleCount; ++t)
    {
        const float* corners[3];
        DetailTriangleCorners(tile, *polygon, mesh, tile->detailTriangles[mesh.firstTriangle + t], corners);
        float h;
        if (!ClosestHeightOnTriangle(sample, corners[0], corners[1], corners[2], &h))
            continue;
        // found is tested first because *height holds nothing of ours until the first hit.
        if (!found || std::fabs(sample[1] - h) < std::fabs(sample[1] - *height))
            *height = h;
        found = true;
    }
    return found;
}

bool HeightMeshQuery::TerrainHeight(const float* sample, float* height) const
{
    ITerrainManager* terrains = GetITerrainManager();
    if (m_Heightmaps == nullptr || m_Heightmaps->empty() || terrains == nullptr)
        return false;
    const Vector3f point(sample[0], sample[1], sample[2]);
    bool found = false;
    for (const HeightmapData& heightmap : *m_Heightmaps)
    {
        float h;
        if (!terrains->SampleHeight(heightmap.terrainData, heightmap.position, point, h))
            continue;
        if (!found || std::fabs(sample[1] - h) < std::fabs(sample[1] - *height))
            *height = h;
        found = true;
    }
    return found;
}
