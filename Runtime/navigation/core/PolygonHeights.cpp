// Points on polygons and heights under points.
#include <cfloat>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/NavMeshQuery.h"

namespace
{
// Packs the corners into consecutive x, y, z triples in polygon order, because the geometry
// helpers take one flat array. The caller's buffer must hold three floats per vertex; both callers
// size it for kNavMaxPolygonVertices.
int GatherVertices(const nmMeshTile* tile, const NavPolygon* polygon, float* out)
{
    for (int i = 0; i < polygon->vertexCount; ++i)
        NavCopy(&out[i * 3], &tile->vertices[polygon->vertices[i] * 3]);
    return polygon->vertexCount;
}

// Inside: the position itself; else the point on the nearest edge (the
// first of equals).
void ClosestOnOutline(const float* vertices, int n, const float* position, float* closest)
{
    // Entry i of both arrays belongs to the edge from vertex i to the next one: its squared
    // distance and the fraction along it of the nearest point.
    float distances[kNavMaxPolygonVertices], ts[kNavMaxPolygonVertices];
    if (DistancePointPolygonEdgesSqr(position, vertices, n, distances, ts))
    {
        NavCopy(closest, position);
        return;
    }
    int nearest = 0;
    for (int i = 1; i < n; ++i)
        if (distances[i] < distances[nearest])
            nearest = i;
    const float* a = &vertices[nearest * 3];
    // The modulo closes the outline: with four vertices and nearest edge 3, the edge runs from
    // vertex 3 back to vertex 0. A fraction of 0.25 then gives a point a quarter of the way along.
    const float* b = &vertices[((nearest + 1) % n) * 3];
    for (int k = 0; k < 3; ++k)
        closest[k] = a[k] + (b[k] - a[k]) * ts[nearest];
}
} // namespace

NavStatus nmNavMeshQuery::nearestPointOnPolygon(NavPolyRef reference, const float* position, float* closest) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(reference, &tile, &polygon)) || tile == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (polygon->Type() == kNavPolygonOffMesh)
    {
        // An off-mesh link has no surface, so the answer is one of its two end points and never a
        // point between them. A tie gives the end vertex.
        const float* start = &tile->vertices[polygon->vertices[0] * 3];
        const float* end = &tile->vertices[polygon->vertices[1] * 3];
        NavCopy(closest, NavDistSqr(position, start) < NavDistSqr(position, end) ? start : end);
        return kNavSuccess;
    }
    nearestPointOnGroundPolygon(tile, polygon, reference, position, closest);
    return kNavSuccess;
}

// Settles x and z on the outline first, then replaces y with a surface height at that spot. If no
// height is found, closest keeps the y that the outline step gave it.
void nmNavMeshQuery::nearestPointOnGroundPolygon(const nmMeshTile* tile, const NavPolygon* polygon, NavPolyRef,
                                                 const float* position, float* closest) const
{
    float vertices[kNavMaxPolygonVertices * 3];
    const int n = GatherVertices(tile, polygon, vertices);
    ClosestOnOutline(vertices, n, position, closest);

    float height;
    if (!NavStatusFailed(polygonHeightInTile(tile, polygon, closest, &height)))
    {
        closest[1] = height;
        return;
    }
    // For a height mesh tile, the polygon itself stands in when the lookup fails: it is cut into a
    // fan around vertex 0, so five vertices give triangles 0-1-2, 0-2-3 and 0-3-4. The first
    // triangle that yields a height wins.
    if ((tile->header->flags & kNavTileFlagHeightMesh) == 0)
        return;
    for (int i = 2; i < n; ++i)
        if (ClosestHeightOnTriangle(closest, &vertices[0], &vertices[(i - 1) * 3], &vertices[i * 3], &height))
        {
            closest[1] = height;
            return;
        }
}

NavStatus nmNavMeshQuery::nearestPointOnPolygonBoundary(NavPolyRef reference, const float* position,
                                                        float* closest) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(reference, &tile, &polygon)) || tile == nullptr)
        return kNavFailure | kNavInvalidParam;
    float vertices[kNavMaxPolygonVertices * 3];
    const int n = GatherVertices(tile, polygon, vertices);
    // No height lookup follows here: an inside position comes back unchanged, y included, and an
    // outside one gets the y interpolated along the edge.
    ClosestOnOutline(vertices, n, position, closest);
    return kNavSuccess;
}

NavStatus nmNavMeshQuery::polygonHeight(NavPolyRef reference, const float* position, float* height) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(reference, &tile, &polygon)) || tile == nullptr)
        return kNavFailure | kNavInvalidParam;
    return polygonHeightInTile(tile, polygon, position, height);
}

NavStatus nmNavMeshQuery::polygonHeightInTile(const nmMeshTile* tile, const NavPolygon* polygon,
                                              const float* position, float* height) const
{
    if (polygon->Type() == kNavPolygonOffMesh)
    {
        if (height == nullptr)
            return kNavSuccess;
        const float* start = &tile->vertices[polygon->vertices[0] * 3];
        const float* end = &tile->vertices[polygon->vertices[1] * 3];
        const float toStart = NavDist(position, start), toEnd = NavDist(position, end);
        // Blends the end heights by distance: heights 0 and 10 with distances 1 and 3 give 0 + 10
        // * 1 / 4 = 2.5. The sum is zero when both ends coincide with the position, and the test
        // avoids dividing by it.
        const float sum = toStart + toEnd;
        *height = sum > 0.0f ? start[1] + (end[1] - start[1]) * toStart / sum : start[1];
        return kNavSuccess;
    }
    if (m_HeightQuery != nullptr)
        return m_HeightQuery->GetHeight(tile, polygon, position, height);
    // Without a height query, a height mesh tile cannot answer from detail triangles. The plain
    // failure sends nearestPointOnGroundPolygon to its triangle fan.
    if ((tile->header->flags & kNavTileFlagHeightMesh) != 0)
        return kNavFailure;
    // Detail meshes share the polygons' numbering, so the polygon must point into this tile's own
    // array for the subtraction to give its index.
    const int index = int(polygon - tile->polygons);
    if (index >= tile->header->detailMeshCount || tile->detailMeshes[index].triangleCount == 0)
        return kNavFailure | kNavInvalidParam;
    const DetailSubMesh& mesh = tile->detailMeshes[index];
    for (int t = 0; t < mesh.triangleCount; ++t)
    {
        const float* corners[3];
        DetailTriangleCorners(tile, *polygon, mesh, tile->detailTriangles[mesh.firstTriangle + t], corners);
        float h;
        if (ClosestHeightOnTriangle(position, corners[0], corners[1], corners[2], &h))
        {
            if (height != nullptr)
                *height = h;
            return kNavSuccess;
        }
    }
    return kNavFailure | kNavInvalidParam;
}
