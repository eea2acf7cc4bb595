// The scene's navigation questions, answered on the asset's query object.
#include <cmath>

#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/query/NavMeshPath.h"

namespace
{
// The whole budget goes into a single call, so a path is searched within the request and not
// spread over several frames.
constexpr int kSearchIterations = 65535;

float Distance(const Vector3f& a, const Vector3f& b)
{
    return Magnitude(a - b);
}
} // namespace

// Snaps both ends to the mesh, searches between their polygons and returns the number of polygons
// in the corridor, or 0. The three early returns leave the path record untouched; once the search
// has begun, its status is always written.
int NavMesh::CalculatePolygonPath(NavMeshPath& path, const Vector3f& start, const Vector3f& end,
                                  const nmQueryFilter& filter) const
{
    if (m_Query == nullptr)
        return 0;
    const float* extents = &m_QueryExtents.x;
    NavPolyRef endRef = 0, startRef = 0;
    Vector3f endPoint, startPoint;
    m_Query->findNearestPoly(&end.x, extents, &filter, &endRef, &endPoint.x);
    if (endRef == 0)
        return 0;
    m_Query->findNearestPoly(&start.x, extents, &filter, &startRef, &startPoint.x);
    if (startRef == 0)
        return 0;

    // Whole-scene paths cost by the layers' manager, whoever asks.
    nmQueryFilter costed = filter;
    // The costs go into a copy, so the caller's filter is not changed. Without a layers manager
    // the filter's own costs stand.
    if (const NavMeshLayers* layers = GetNavMeshLayers())
        for (int layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
            costed.costs[layer] = layers->GetLayer(layer).cost;

    int count = 0;
    // Each stage runs only if the one before did not fail, so status still holds the first failure
    // when it is tested below.
    NavStatus status = m_Query->beginPathSearch(startRef, endRef, &startPoint.x, &endPoint.x, &costed);
    if (!NavStatusFailed(status))
        status = m_Query->advancePathSearch(kSearchIterations, nullptr);
    if (!NavStatusFailed(status))
        status = m_Query->endPathSearch(path.polygons, &count, NavMeshPath::kMaxPolygons);
    path.changeStamp = m_Mesh->ChangeStamp();
    path.polygonCount = NavStatusFailed(status) ? 0 : count;
    path.start = startPoint;
    path.end = endPoint;
    // A search that succeeds but yields no polygons is treated as invalid too.
    if (NavStatusFailed(status) || count == 0)
    {
        path.status = NavMeshPath::kPathInvalid;
        return 0;
    }
    // The corridor stops short of the goal, so the end becomes the point of its last polygon
    // nearest to the wanted end. With a count of 5 that is polygons[4].
    if ((status & kNavPartialResult) != 0)
    {
        Vector3f reached;
        if (NavStatusFailed(m_Query->nearestPointOnPolygon(path.polygons[count - 1], &endPoint.x, &reached.x)))
        {
            path.status = NavMeshPath::kPathInvalid;
            return 0;
        }
        path.status = NavMeshPath::kPathPartial;
        path.end = reached;
        return count;
    }
    path.status = NavMeshPath::kPathComplete;
    return count;
}

int NavMesh::CalculatePathCorners(Vector3f* corners, int maxCorners, const NavMeshPath& path) const
{
    if (m_Query == nullptr)
        return 0;
    int count = 0;
    // Corners are written as consecutive floats starting at the first one's x, so the array needs
    // room for maxCorners entries.
    const NavStatus status = m_Query->makeStraightPath(&path.start.x, &path.end.x, path.polygons, path.polygonCount,
                                                       &corners[0].x, nullptr, nullptr, &count, maxCorners);
    // The status must equal kNavSuccess exactly: a result that carries any additional flag also
    // returns 0.
    return status == kNavSuccess ? count : 0;
}

// Returns true only when something stops the ray. False can mean a clear way or a failed cast; the
// failed one leaves an infinite distance in the record.
bool NavMesh::Raycast(NavMeshHit& hit, const Vector3f& source, const Vector3f& target,
                      const nmQueryFilter& filter) const
{
    NavPolyRef startRef = 0;
    Vector3f startPoint;
    if (m_Query != nullptr)
        m_Query->findNearestPoly(&source.x, &m_QueryExtents.x, &filter, &startRef, &startPoint.x);
    // Left as it is when the cast finds no surface height.
    float t = 0.0f, height = std::nanf("");
    Vector3f normal;
    uint32_t mask = 0;
    // With no query the start polygon stays 0, and the first test then keeps the cast from being
    // reached through a null pointer.
    if (startRef == 0 ||
        NavStatusFailed(m_Query->castRay(startRef, &startPoint.x, &target.x, &filter, &t, &normal.x, &mask, nullptr,
                                         &height)))
    {
        hit.Reset();
        return false;
    }
    hit.mask = mask;
    hit.hit = t < 1.0f;
    // t is the fraction of the way travelled. From x = 2 towards x = 10 with t = 0.25 the hit lies
    // at 2 * 0.75 + 10 * 0.25 = 4. At t = 1 or more the target itself is taken.
    hit.position = hit.hit ? startPoint * (1.0f - t) + target * t : target;
    if (!std::isnan(height))
        hit.position.y = height;
    // Measured from the caller's source, not from the snapped start, and only after the height has
    // been put in.
    hit.distance = Distance(source, hit.position);
    hit.normal = normal;
    return hit.hit != 0;
}

bool NavMesh::SamplePosition(NavMeshHit& hit, const Vector3f& source, const nmQueryFilter& filter,
                             float maxDistance) const
{
    NavPolyRef nearest = 0;
    Vector3f point;
    if (m_Query != nullptr)
    {
        const Vector3f box(maxDistance, maxDistance, maxDistance);
        m_Query->findNearestPoly(&source.x, &box.x, &filter, &nearest, &point.x);
    }
    const float distance = nearest != 0 ? Distance(source, point) : 0.0f;
    // The lookup takes a box, which does not limit the straight distance equally in all
    // directions. With maxDistance 1, a point offset by (0.9, 0, 0.9) is about 1.27 away and is
    // refused here.
    if (nearest == 0 || distance > maxDistance)
    {
        hit.Reset();
        return false;
    }
    hit.position = point;
    hit.distance = distance;
    hit.normal = Vector3f(0.0f, 0.0f, 0.0f);
    // A nearest polygon other than 0 can only have come from the query, so the query is not null
    // here.
    hit.mask = m_Query->polygonFlags(nearest);
    hit.hit = 1;
    return true;
}

bool NavMesh::FindClosestEdge(NavMeshHit& hit, const Vector3f& source, const nmQueryFilter& filter) const
{
    NavPolyRef nearest = 0;
    Vector3f point;
    if (m_Query != nullptr)
        m_Query->findNearestPoly(&source.x, &m_QueryExtents.x, &filter, &nearest, &point.x);
    // The edge search writes straight into the hit record, so a failure has to reset it to clear
    // anything already stored.
    if (nearest == 0 ||
        NavStatusFailed(
            m_Query->findNearestEdge(nearest, &point.x, &filter, &hit.mask, &hit.normal.x, &hit.position.x)))
    {
        hit.Reset();
        return false;
    }
    // The distance runs from the caller's source to the edge, not from the snapped point.
    hit.distance = Distance(source, hit.position);
    hit.hit = 1;
    return true;
}

void NavMesh::Triangulate(NavMeshTriangulation& triangulation) const
{
    triangulation.layers.clear();
    triangulation.indices.clear();
    triangulation.vertices.clear();
    if (m_Mesh == nullptr)
        return;
    for (int slot = 0; slot < m_Mesh->SlotCount(); ++slot)
    {
        const nmMeshTile* tile = m_Mesh->GetTile(slot);
        // A slot without a header holds no tile.
        if (tile->header == nullptr)
            continue;
        const NavPolyRef tileRef = m_Mesh->GetTileRef(tile);
        for (int p = 0; p < tile->header->polygonCount; ++p)
        {
            const NavPolygon& polygon = tile->polygons[p];
            const int n = polygon.vertexCount;
            // Fewer than three vertices enclose no area, as with the two-ended polygons of
            // off-mesh links.
            if (n <= 2)
                continue;
            // A vertex named twice in one outline is emitted once.
            int outIndex[kNavMaxPolygonVertices];
            for (int i = 0; i < n; ++i)
            {
                // Looks back through this outline only. For mesh vertices 7, 8, 9, 7 the fourth
                // entry reuses the output index of the first.
                int earlier = 0;
                while (earlier < i && polygon.vertices[earlier] != polygon.vertices[i])
                    ++earlier;
                if (earlier < i)
                {
                    outIndex[i] = outIndex[earlier];
                    continue;
                }
                const float* source = &tile->vertices[polygon.vertices[i] * 3];
                Vector3f vertex(source[0], source[1], source[2]);
                float height;
                const NavPolyRef reference = tileRef | NavPolyRef(p);
                // The tile's own y stays when there is no query or it finds no height at this
                // point.
                if (m_Query != nullptr && !NavStatusFailed(m_Query->polygonHeight(reference, source, &height)))
                    vertex.y = height;
                outIndex[i] = int(triangulation.vertices.size());
                triangulation.vertices.push_back(vertex);
            }
            // The fan turns about the first vertex: five vertices give (0, 1, 2), (0, 2, 3) and
            // (0, 3, 4), which makes nine indices and three layer entries.
            for (int k = 2; k < n; ++k)
            {
                triangulation.indices.push_back(outIndex[0]);
                triangulation.indices.push_back(outIndex[k - 1]);
                triangulation.indices.push_back(outIndex[k]);
                triangulation.layers.push_back(polygon.Area());
            }
        }
    }
}
