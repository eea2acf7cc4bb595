// Finding polygons: in a box (through the bounds tree or polygon by
// polygon), the nearest of one tile, the closest point on one, and the end
// points of an off-mesh link.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

namespace
{
constexpr int kPolygonBatch = 32;

// Collects found polygons and hands them over 32 at a time.
class PolygonBatch
{
public:
    PolygonBatch(const nmMeshTile* tile, nmQueryCallback& callback) : m_Tile(tile), m_Callback(callback) {}

    // Flushes before storing, not after, so a full batch waits until the next Add. The caller must
    // therefore call Flush once at the end, or the last polygons, up to 32 of them, would never
    // reach the callback.
    void Add(NavPolyRef reference, const NavPolygon* polygon)
    {
        if (m_Count == kPolygonBatch)
            Flush();
        m_References[m_Count] = reference;
        m_Polygons[m_Count++] = polygon;
    }
    void Flush()
    {
        // An empty batch makes no call, so the callback never sees a count of zero.
        if (m_Count > 0)
            m_Callback.ProcessPolygons(m_Tile, m_References, m_Polygons, m_Count);
        m_Count = 0;
    }

private:
    const nmMeshTile* m_Tile;
    nmQueryCallback& m_Callback;
    NavPolyRef m_References[kPolygonBatch];
    const NavPolygon* m_Polygons[kPolygonBatch];
    int m_Count = 0;
};

bool Finite3(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

bool OverlapQuantized(const uint16_t* aMin, const uint16_t* aMax, const uint16_t* bMin, const uint16_t* bMax)
{
    return aMin[0] <= bMax[0] && aMax[0] >= bMin[0] && aMin[1] <= bMax[1] && aMax[1] >= bMin[1] &&
           aMin[2] <= bMax[2] && aMax[2] >= bMin[2];
}

int CellNumber(float coordinate, float origin, float size)
{
    // Floor, not truncation, keeps cells left of the origin apart: with origin 0 and size 10,
    // coordinate -5 falls in cell -1 and 5 in cell 0. The limits keep the conversion to int in
    // range.
    const double cell = std::floor((double(coordinate) - double(origin)) / double(size));
    // Written as a negated comparison so that a NaN also takes this branch instead of reaching the
    // integer conversion.
    if (!(cell > -1e9))
        return -1000000000;
    if (cell > 1e9)
        return 1000000000;
    return int(cell);
}
} // namespace

void nmNavMesh::CellOf(float x, float z, int* column, int* row) const
{
    *column = CellNumber(x, m_Origin[0], m_TileWidth);
    *row = CellNumber(z, m_Origin[2], m_TileHeight);
}

// Visits the tiles whose cells the box touches and passes their polygons to the callback. Unusable
// input, or a mesh with no tiles, reports success without calling back, so callers learn about a
// miss from the callback alone.
NavStatus nmNavMesh::QueryPolygons(const float* centre, const float* extents, nmQueryCallback& callback) const
{
    if (!Finite3(centre) || !Finite3(extents) || m_Buckets == nullptr || !(m_TileWidth > 0.0f) ||
        !(m_TileHeight > 0.0f))
        return kNavSuccess;
    int minX, minY, maxX, maxY;
    CellOf(centre[0] - extents[0], centre[2] - extents[2], &minX, &minY);
    CellOf(centre[0] + extents[0], centre[2] + extents[2], &maxX, &maxY);

    // Only cells that hold tiles can answer: the box is cut to them.
    int tileMinX = maxX, tileMaxX = minX, tileMinY = maxY, tileMaxY = minY;
    bool any = false;
    for (int slot = 0; slot < m_SlotCount; ++slot)
        if (const TileHeader* header = m_Slots[slot].header)
        {
            tileMinX = any ? std::min(tileMinX, header->x) : header->x;
            tileMaxX = any ? std::max(tileMaxX, header->x) : header->x;
            tileMinY = any ? std::min(tileMinY, header->y) : header->y;
            tileMaxY = any ? std::max(tileMaxY, header->y) : header->y;
            any = true;
        }
    if (!any)
        return kNavSuccess;
    // A huge box becomes no larger than the area the tiles span: cells -1000 to 1000 against tiles
    // in columns 3 to 7 leave columns 3 to 7. If the ranges do not meet, min exceeds max and the
    // query ends.
    minX = std::max(minX, tileMinX);
    maxX = std::min(maxX, tileMaxX);
    minY = std::max(minY, tileMinY);
    maxY = std::min(maxY, tileMaxY);
    if (minX > maxX || minY > maxY)
        return kNavSuccess;

    const nmMeshTile* tiles[kMaxTilesPerCell];
    auto visitCell = [&](int x, int y) {
        const int count = GetTilesAt(x, y, tiles, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
            QueryPolygonsInTile(tiles[i], centre, extents, callback);
    };
    // Compares the cost of looking up every cell with that of scanning slots: with 10 slots, up to
    // 104 cells are walked directly. The 64-bit product keeps wide ranges from overflowing int.
    const int64_t cells = (int64_t(maxX) - minX + 1) * (int64_t(maxY) - minY + 1);
    if (cells <= 4 * int64_t(m_SlotCount) + 64)
    {
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x)
                visitCell(x, y);
        return kNavSuccess;
    }
    // Tiles far apart in a wide box: their cells in the same order (rows,
    // then columns), found slot by slot instead of cell by cell.
    auto keyOf = [](int x, int y) { return (int64_t(y) << 32) + (int64_t(x) + 0x80000000ll); };
    int64_t previous = INT64_MIN;
    for (;;)
    {
        // Each pass picks the smallest key above the previous one, which yields the cells in
        // ascending order without a sorted list or an allocation. Several tiles in one cell share
        // a key, so that cell is visited once and GetTilesAt returns its tiles together.
        int64_t next = INT64_MAX;
        int nextX = 0, nextY = 0;
        for (int slot = 0; slot < m_SlotCount; ++slot)
        {
            const TileHeader* header = m_Slots[slot].header;
            if (header == nullptr || header->x < minX || header->x > maxX || header->y < minY || header->y > maxY)
                continue;
            const int64_t key = keyOf(header->x, header->y);
            if (key > previous && key < next)
            {
                next = key;
                nextX = header->x;
                nextY = header->y;
            }
        }
        if (next == INT64_MAX)
            return kNavSuccess;
        visitCell(nextX, nextY);
        previous = next;
    }
}

void nmNavMesh::QueryPolygonsInTile(const nmMeshTile* tile, const float* centre, const float* extents,
                                    nmQueryCallback& callback) const
{
    const float boxMin[3] = {centre[0] - extents[0], centre[1] - extents[1], centre[2] - extents[2]};
    const float boxMax[3] = {centre[0] + extents[0], centre[1] + extents[1], centre[2] + extents[2]};
    // The sums are tested again because finite inputs can still overflow to infinity when added.
    if (!Finite3(boxMin) || !Finite3(boxMax))
        return;
    const NavPolyRef base = GetTileRef(tile);
    const TileHeader& header = *tile->header;
    PolygonBatch batch(tile, callback);

    if (tile->nodes != nullptr)
    {
        const float factor = header.quantizationFactor;
        uint16_t quantMin[3], quantMax[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            // Clamping to the tile's bounds keeps the offset between zero and the tile's size, as
            // the conversion to an unsigned 16-bit number needs.
            const float low = Clamp(boxMin[axis], header.boundsMin[axis], header.boundsMax[axis]) - header.boundsMin[axis];
            const float high = Clamp(boxMax[axis], header.boundsMin[axis], header.boundsMax[axis]) - header.boundsMin[axis];
            // Rounds outward so that quantizing does not lose a touching polygon: the low side
            // goes down to an even number, the high side up to an odd one. With factor 4, offsets
            // 1.25 and 1.75 become 5, then 4, and 8, then 9.
            quantMin[axis] = uint16_t(int(factor * low) & 0xFFFE);
            quantMax[axis] = uint16_t(int(factor * high + 1.0f) | 1);
        }
        int i = 0;
        // Walks the tree without a stack, as the nodes lie in depth-first order. A leaf holds a
        // polygon index of zero or more; an inner node holds the negated distance to the node
        // after its subtree, so a missed node with index -5 skips five places.
        while (i < header.nodeCount)
        {
            const BoundsNode& node = tile->nodes[i];
            const bool overlap = OverlapQuantized(quantMin, quantMax, node.min, node.max);
            const bool leaf = node.index >= 0;
            if (leaf && overlap)
                batch.Add(base | NavPolyRef(node.index), &tile->polygons[node.index]);
            if (overlap || leaf)
                ++i;
            else
                i += -node.index;
        }
    }
    else
    {
        // Without a tree, the polygons' boxes are built from their vertices and tested one by one
        // in world units. Off-mesh polygons are left out in this branch.
        for (int i = 0; i < header.polygonCount; ++i)
        {
            const NavPolygon& polygon = tile->polygons[i];
            if (polygon.Type() == kNavPolygonOffMesh)
                continue;
            float low[3], high[3];
            NavCopy(low, &tile->vertices[polygon.vertices[0] * 3]);
            NavCopy(high, low);
            for (int j = 1; j < polygon.vertexCount; ++j)
            {
                const float* v = &tile->vertices[polygon.vertices[j] * 3];
                for (int axis = 0; axis < 3; ++axis)
                {
                    low[axis] = std::fmin(low[axis], v[axis]);
                    high[axis] = std::fmax(high[axis], v[axis]);
                }
            }
            if (boxMin[0] <= high[0] && boxMax[0] >= low[0] && boxMin[1] <= high[1] && boxMax[1] >= low[1] &&
                boxMin[2] <= high[2] && boxMax[2] >= low[2])
                batch.Add(base | NavPolyRef(i), &polygon);
        }
    }
    batch.Flush();
}

// Keeps the best candidate in the query object across batches, so the result does not depend on
// how the polygons are split up. The strict comparison leaves the first of equally distant
// polygons in place.
void NearestPolygonQuery::ProcessPolygons(const nmMeshTile* tile, const NavPolyRef* references,
                                          const NavPolygon** polygons, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // A null mask accepts all polygons; otherwise a polygon needs at least one flag in common
        // with it.
        if (m_IncludeMask != nullptr && (polygons[i]->flags & *m_IncludeMask) == 0)
            continue;
        float closest[3];
        // Subtracting the array start recovers the polygon's index, which works because the batch
        // stores pointers into this tile's array. A polygon without triangles to measure is passed
        // over.
        if (!m_Mesh.ClosestPointOnPolyInTile(tile, unsigned(polygons[i] - tile->polygons), m_Centre, closest))
            continue;
        const float distance = NavDistSqr(m_Centre, closest);
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = references[i];
            NavCopy(nearestPoint, closest);
        }
    }
}

NavPolyRef nmNavMesh::findNearestPolyInTile(const nmMeshTile* tile, const float* centre, const float* extents,
                                            float* nearestPoint) const
{
    // Every polygon counts here, whatever its flags.
    NearestPolygonQuery query(*this, centre, nullptr);
    // The box only selects candidates by their bounds, so the point found can lie outside it;
    // callers that need a limit must test the distance themselves. With no candidate the result is
    // 0 and nearestPoint is left untouched.
    QueryPolygonsInTile(tile, centre, extents, query);
    if (nearestPoint != nullptr && query.nearest != 0)
        NavCopy(nearestPoint, query.nearestPoint);
    return query.nearest;
}

bool nmNavMesh::ClosestPointOnPolyInTile(const nmMeshTile* tile, unsigned polygonIndex, const float* position,
                                         float* closest) const
{
    const NavPolygon& polygon = tile->polygons[polygonIndex];
    float bestDistance = FLT_MAX;
    bool found = false;
    // A height mesh tile is measured on the polygon itself, as a fan around vertex 0. A two-vertex
    // off-mesh polygon forms no triangle, so the loop does not run and the result is false.
    if ((tile->header->flags & kNavTileFlagHeightMesh) != 0)
    {
        closest[0] = closest[1] = closest[2] = FLT_MAX;
        const float* v0 = &tile->vertices[polygon.vertices[0] * 3];
        for (int i = 1; i + 1 < polygon.vertexCount; ++i)
        {
            float point[3];
            ClosestPointOnTriangle(point, position, v0, &tile->vertices[polygon.vertices[i] * 3],
                                   &tile->vertices[polygon.vertices[i + 1] * 3]);
            const float distance = NavDistSqr(position, point);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                NavCopy(closest, point);
            }
            found = true;
        }
        return found;
    }
    if (polygon.Type() == kNavPolygonOffMesh || int(polygonIndex) >= tile->header->detailMeshCount)
        return false;
    // Other tiles are measured on their detail triangles, which follow the surface more closely
    // than the flat polygon. The index check above must come first, since this array may be
    // shorter than the polygon array.
    const DetailSubMesh& mesh = tile->detailMeshes[polygonIndex];
    for (int t = 0; t < mesh.triangleCount; ++t)
    {
        const float* corners[3];
        DetailTriangleCorners(tile, polygon, mesh, tile->detailTriangles[mesh.firstTriangle + t], corners);
        float point[3];
        ClosestPointOnTriangle(point, position, corners[0], corners[1], corners[2]);
        const float distance = NavDistSqr(position, point);
        if (!found || distance < bestDistance)
        {
            bestDistance = distance;
            NavCopy(closest, point);
        }
        found = true;
    }
    return found;
}

// Orders the end points by the direction of travel: start is the end reached from the previous
// polygon. Run-time links are tried first, as their references are numbered beyond the tile's own
// polygons.
NavStatus nmNavMesh::GetOffMeshLinkEndPoints(NavPolyRef previous, NavPolyRef link, float* start, float* end) const
{
    if (const RuntimeOffMeshLink* runtime = GetRuntimeOffMeshLink(link))
    {
        const nmMeshTile* owner = GetTileByRef(link);
        for (const NavLink* l = GetFirstRuntimeLink(owner, link); l != nullptr; l = GetNextRuntimeLink(owner, l))
        {
            // The link's own chain marks its start polygon with edge 0 and its end polygon with
            // edge 1. Arriving from the edge 1 polygon therefore swaps the vertices, and a polygon
            // on neither side ends in failure.
            if (l->target != previous || l->edge > 1)
                continue;
            NavCopy(start, l->edge == 0 ? runtime->startVertex : runtime->endVertex);
            NavCopy(end, l->edge == 0 ? runtime->endVertex : runtime->startVertex);
            return kNavSuccess;
        }
        return kNavFailure;
    }
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(GetTileAndPolyByRef(link, &tile, &polygon)) || polygon->Type() != kNavPolygonOffMesh)
        return kNavFailure;
    int first = 0, second = 1;
    // Looks for the link attached to vertex 0. If it leads to another polygon than the previous
    // one, travel began at vertex 1 and the pair is swapped; if there is none, the stored order
    // stands.
    for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next)
    {
        if (tile->links[i].edge == 0)
        {
            if (tile->links[i].target != previous)
            {
                first = 1;
                second = 0;
            }
            break;
        }
    }
    NavCopy(start, &tile->vertices[polygon->vertices[first] * 3]);
    NavCopy(end, &tile->vertices[polygon->vertices[second] * 3]);
    return kNavSuccess;
}
