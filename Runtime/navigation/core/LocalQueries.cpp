// Queries around one point or along one segment: the nearest polygon, ray
// casts along the surface, sliding, the nearest wall, the neighbourhood and
// the wall segments of one polygon.
#include <cfloat>
#include <cmath>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/NavMeshQuery.h"

// Runs a NearestPolygonQuery as the collector for QueryPolygons over the box around centre, then
// copies out what it gathered. Both outputs are optional, and those given are written whatever the
// status is, so callers must test the status rather than whether the outputs changed.
NavStatus nmNavMeshQuery::findNearestPoly(const float* centre, const float* extents, const nmQueryFilter* filter,
                                          NavPolyRef* nearestRef, float* nearestPoint) const
{
    NearestPolygonQuery nearest(*m_Mesh, centre, &filter->includeMask);
    const NavStatus status = m_Mesh->QueryPolygons(centre, extents, nearest);
    if (nearestRef != nullptr)
        *nearestRef = nearest.nearest;
    if (nearestPoint != nullptr)
        NavCopy(nearestPoint, nearest.nearestPoint);
    return status;
}

namespace
{
// The queues sized by this do not wrap around, so it bounds the polygons queued over a whole
// search, the start included, and not just those waiting at one moment.
constexpr int kLocalQueueSize = 48;
// slideAlongSurface ignores further accepted links on an edge once it has this many.
constexpr int kMaxEdgeNeighbours = 8;
// collectWallSegments adds two sentinels to the intervals of each border edge, which leaves room
// for 14 link shares beside them.
constexpr int kMaxEdgeIntervals = 16;
// A corrupt mesh could link polygons in a ring along a ray; no real cast
// crosses this many.
constexpr int kMaxRayPolygons = 65536;

// Gathers the polygon's vertices from the tile's shared array into a packed list, the form the
// NavGeometry functions take. out needs room for vertexCount * 3 floats; callers here size it with
// kNavMaxPolygonVertices.
int PolygonVertices(const nmMeshTile* tile, const NavPolygon* polygon, float* out)
{
    for (int i = 0; i < polygon->vertexCount; ++i)
        NavCopy(&out[i * 3], &tile->vertices[polygon->vertices[i] * 3]);
    return polygon->vertexCount;
}

// t is not clamped, so a value outside 0..1 lands beyond the segment. Height is interpolated along
// with x and z.
void Lerp(float* out, const float* a, const float* b, float t)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] + (b[k] - a[k]) * t;
}

// Parameter of the x-z projection of p on a-b, clamped; 0 for a point edge.
float EdgeParameter(const float* p, const float* a, const float* b)
{
    // Height plays no part: for a = (0, 0, 0), b = (4, 0, 0) and p = (1, 5, 3), d is 16 and the
    // result is 4 / 16 = 0.25.
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    const float d = dx * dx + dz * dz;
    if (d == 0.0f)
        return 0.0f;
    const float t = (dx * (p[0] - a[0]) + dz * (p[2] - a[2])) / d;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

// Whether a link on edge a-b leads across at the crossing point: links
// inside a tile and whole-edge portals always do; a tile-border link only
// where its share of the edge holds the point.
bool LinkCoversPoint(const NavLink& link, const float* a, const float* b, const float* point)
{
    if (link.side == kNavSideNone || (link.portalMin == 0 && link.portalMax == 255))
        return true;
    // Edges on sides 0 and 4 run along z and those on sides 2 and 6 along x, so one coordinate is
    // enough to place the point. Any other side has no such axis and is refused.
    const int axis = (link.side == 0 || link.side == 4) ? 2 : (link.side == 2 || link.side == 6) ? 0 : -1;
    if (axis < 0)
        return false;
    // The share is stored in 255ths of the edge. With z running from 0 to 10 and a share of 51 to
    // 102, the link holds z from 2 to 4.
    const float low = a[axis] + (b[axis] - a[axis]) * link.portalMin * (1.0f / 255.0f);
    const float high = a[axis] + (b[axis] - a[axis]) * link.portalMax * (1.0f / 255.0f);
    // An edge may run towards smaller coordinates, which makes low the larger value, so both
    // orders are tested. The ends are inclusive, so a point where two shares meet fits both and
    // the caller takes the first link in its list.
    return (point[axis] >= low && point[axis] <= high) || (point[axis] >= high && point[axis] <= low);
}

// A stretch of one edge in 255ths of its length and the polygon it leads to, with reference 0 for
// a sentinel. The bounds are signed 16-bit because the sentinels use -1 and 256, which a byte
// cannot hold.
struct EdgeInterval
{
    NavPolyRef reference;
    int16_t start;
    int16_t end;
};

// Keeps the array ordered along the edge by inserting before the first interval that starts at or
// after the new end. With 100..150 present, 0..100 goes in front of it, as touching intervals do
// not count as overlapping. A full array drops the new interval silently.
void InsertInterval(EdgeInterval* intervals, int* count, NavPolyRef reference, int16_t start, int16_t end)
{
    if (*count >= kMaxEdgeIntervals)
        return;
    int index = 0;
    while (index < *count && end > intervals[index].start)
        ++index;
    for (int k = *count; k > index; --k)
        intervals[k] = intervals[k - 1];
    intervals[index] = {reference, start, end};
    ++*count;
}
} // namespace

// Walks from polygon to polygon, each time finding the edge where the ray leaves and following its
// link. hitT is a fraction of start to end, with 1 for a ray that arrives. mask then holds the
// last polygon's flags; at a wall it is 0, and at a polygon the filter refuses it holds that
// polygon's flags. hitT and mask are required, the other outputs optional, and an invalid startRef
// leaves them all untouched.
NavStatus nmNavMeshQuery::castRay(NavPolyRef startRef, const float* startPos, const float* endPos,
                                  const nmQueryFilter* filter, float* hitT, float* hitNormal, uint32_t* mask,
                                  float* pathCost, float* height) const
{
    if (startRef == 0 || !m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    // The direction is not normalised, which is what makes the distances below fractions of the
    // segment. If start and end coincide in x-z, both side values are 0 for each edge, so no edge
    // is crossed, nothing is divided by dirSqr and the cast ends with hit 1.
    const float dirX = endPos[0] - startPos[0], dirZ = endPos[2] - startPos[2];
    const float dirSqr = dirX * dirX + dirZ * dirZ;
    const float length = std::sqrt(dirSqr);
    float t = 0.0f, cost = 0.0f, edgeX = 0.0f, edgeZ = 0.0f, hit = 0.0f;
    uint32_t hitMask = 0;
    NavPolyRef current = startRef;
    for (int step = 0; step < kMaxRayPolygons; ++step)
    {
        const nmMeshTile* tile = nullptr;
        const NavPolygon* polygon = nullptr;
        m_Mesh->GetTileAndPolyByRefUnchecked(current, &tile, &polygon);
        // The filter is tested on entry, so the start polygon is covered too, with t still 0. A
        // refusal replaces the cost summed so far with FLT_MAX.
        if ((polygon->flags & filter->includeMask) == 0)
        {
            cost = FLT_MAX;
            hit = t;
            hitMask = polygon->flags;
            break;
        }
        // Starting at 1 means that crossings beyond endPos are ignored: if no edge is crossed
        // sooner, the ray ends in this polygon.
        float exit = 1.0f;
        NavPolyRef exitNeighbour = 0;
        const int n = polygon->vertexCount;
        for (int i = 0, j = n - 1; i < n; j = i++)
        {
            const float* vi = &tile->vertices[polygon->vertices[i] * 3];
            const float* vj = &tile->vertices[polygon->vertices[j] * 3];
            const float ix = vi[0] - startPos[0], iz = vi[2] - startPos[2];
            const float jx = vj[0] - startPos[0], jz = vj[2] - startPos[2];
            const float sideJ = dirX * jz - dirZ * jx, sideI = dirX * iz - dirZ * ix;
            // The side values tell on which side of the ray each end of the edge lies. Passing
            // from positive to negative marks an edge the ray leaves through; entry edges change
            // the other way and are skipped. One end may lie on the ray if the other is clear of
            // it by the tolerance, which also keeps sideJ - sideI above zero for the division.
            if (!((sideJ > 0.0001f && sideI <= 0.0f) || (sideJ >= 0.0f && sideI < -0.0001f)))
                continue;
            // Weights each end's projection on the ray by the other end's side value. A ray from x
            // = 0 to x = 4 and an edge at x = 1 from z = 1 to z = -1 give sides 4 and -4 and
            // projections 4 and 4, so 32 / 8 / 16 = 0.25.
            const float along = (sideJ * (dirX * ix + dirZ * iz) - sideI * (dirX * jx + dirZ * jz)) /
                                (sideJ - sideI) / dirSqr;
            // A border edge may lead to several polygons: the one whose share
            // of the edge the ray crosses.
            float crossing[3];
            Lerp(crossing, startPos, endPos, along);
            NavPolyRef neighbour = 0;
            for (uint32_t k = polygon->firstLink; k != kNavNullLink; k = tile->links[k].next)
                if (tile->links[k].edge == j && LinkCoversPoint(tile->links[k], vj, vi, crossing))
                {
                    neighbour = tile->links[k].target;
                    break;
                }
            // A ray through a vertex can cross two edges at the same distance. The tie goes to an
            // edge with a neighbour, so that the ray does not stop at a corner it could pass.
            if (along < exit || (along == exit && exitNeighbour == 0))
            {
                exit = along;
                exitNeighbour = neighbour;
                // The edge turned by a right angle, facing against the ray. It is normalised after
                // the loop, for the last edge chosen.
                edgeX = vi[2] - vj[2];
                edgeZ = vj[0] - vi[0];
            }
        }
        // Charges the length covered inside this polygon at its area's rate. Areas from 32 up do
        // not index the cost table and are charged FLT_MAX.
        cost += length * (exit - t) * (polygon->Area() < 32 ? filter->costs[polygon->Area()] : FLT_MAX);
        // A crossing this close to the end counts as arrival, and hit is set to exactly 1 because
        // the normal below is chosen by comparing with that value.
        if (exit > 0.9999f)
        {
            hit = 1.0f;
            hitMask = polygon->flags;
            break;
        }
        // A start slightly outside its polygon can put the exit behind it; clamping keeps the next
        // stretch from starting before the ray does.
        t = exit < 0.0f ? 0.0f : exit;
        if (exitNeighbour == 0)
        {
            hit = t;
            hitMask = 0;
            break;
        }
        current = exitNeighbour;
    }

    *hitT = hit;
    *mask = hitMask;
    if (hitNormal != nullptr)
    {
        const float edgeLength = std::sqrt(edgeX * edgeX + edgeZ * edgeZ);
        // A ray that arrived, or was refused in its first polygon before any edge was chosen, has
        // no wall to report and gets a zero normal.
        const bool none = hit == 1.0f || edgeLength == 0.0f;
        hitNormal[0] = none ? 0.0f : edgeX / edgeLength;
        hitNormal[1] = 0.0f;
        hitNormal[2] = none ? 0.0f : edgeZ / edgeLength;
    }
    if (pathCost != nullptr)
        *pathCost = cost;
    if (height != nullptr)
    {
        // current is the polygon where the walk stopped, which can be the one the filter refused.
        // If no height is found there, *height keeps the caller's value.
        float point[3];
        Lerp(point, startPos, endPos, hit);
        float h;
        if (!NavStatusFailed(polygonHeight(current, point, &h)))
            *height = h;
    }
    return kNavSuccess;
}

// Unlike castRay, this clips the segment against each whole polygon and records the polygons
// passed. hitT is FLT_MAX when the end is reached without a wall. hitPos is written only at a
// wall, so callers must look at hitT first. The filter is applied to the polygons entered through
// links, not to startRef.
NavStatus nmNavMeshQuery::castRayVisited(NavPolyRef startRef, const float* startPos, const float* endPos,
                                         const nmQueryFilter* filter, float* hitT, float* hitPos, float* hitNormal,
                                         NavPolyRef* visited, int* visitedCount, int maxVisited) const
{
    *hitT = 0.0f;
    hitNormal[0] = hitNormal[1] = hitNormal[2] = 0.0f;
    if (visitedCount != nullptr)
        *visitedCount = 0;
    if (startRef == 0 || !m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    NavStatus status = kNavSuccess;
    int count = 0;
    float t = 0.0f;
    NavPolyRef current = startRef;
    for (int step = 0; step < kMaxRayPolygons; ++step)
    {
        const nmMeshTile* tile = nullptr;
        const NavPolygon* polygon = nullptr;
        m_Mesh->GetTileAndPolyByRefUnchecked(current, &tile, &polygon);
        float vertices[kNavMaxPolygonVertices * 3];
        const int n = PolygonVertices(tile, polygon, vertices);
        float tmin, tmax;
        int entering, leaving;
        // A segment that misses the polygon ends the walk with success, and hitT stays at the
        // distance reached so far.
        if (!IntersectSegmentPolygon2D(startPos, endPos, vertices, n, &tmin, &tmax, &entering, &leaving))
            break;
        if (tmax > t)
            t = tmax;
        // A full buffer does not stop the cast: the walk goes on so that hitT is still found, and
        // the status says that the list is cut short.
        if (count < maxVisited)
            visited[count++] = current;
        else
            status |= kNavBufferTooSmall;
        // No edge shortened the segment, so endPos lies in this polygon.
        if (leaving == -1)
        {
            t = FLT_MAX;
            break;
        }

        // IntersectSegmentPolygon2D names an edge by its first vertex, so edge n - 1 runs from the
        // last vertex back to vertex 0.
        const float* a = &vertices[leaving * 3];
        const float* b = &vertices[((leaving + 1) % n) * 3];
        float crossing[3];
        Lerp(crossing, startPos, endPos, tmax);
        NavPolyRef next = 0;
        for (uint32_t k = polygon->firstLink; k != kNavNullLink; k = tile->links[k].next)
        {
            const NavLink& link = tile->links[k];
            if (link.edge != leaving)
                continue;
            const nmMeshTile* nextTile = nullptr;
            const NavPolygon* nextPolygon = nullptr;
            m_Mesh->GetTileAndPolyByRefUnchecked(link.target, &nextTile, &nextPolygon);
            // Refused polygons are passed over here, before the crossing, so their border acts as
            // a wall. Off-mesh connections are skipped because the ray has to stay on the surface.
            if (nextPolygon->Type() == kNavPolygonOffMesh || (nextPolygon->flags & filter->includeMask) == 0)
                continue;
            if (LinkCoversPoint(link, a, b, crossing))
            {
                next = link.target;
                break;
            }
        }
        if (next == 0)
        {
            const float dx = b[0] - a[0], dz = b[2] - a[2];
            const float edgeLength = std::sqrt(dx * dx + dz * dz);
            hitNormal[0] = edgeLength > 0.0f ? dz / edgeLength : 0.0f;
            hitNormal[2] = edgeLength > 0.0f ? -dx / edgeLength : 0.0f;
            Lerp(hitPos, startPos, endPos, t);
            // The height Lerp gave lies on the straight segment, not on the mesh, so it is
            // replaced by the edge's own. On an edge of x-z length 4 rising from 0 to 2, a hit 1
            // from a gets 0.5.
            const float along = std::sqrt(NavDistSqr2D(hitPos, a));
            hitPos[1] = edgeLength > 0.0f ? a[1] + (b[1] - a[1]) * along / edgeLength : a[1];
            break;
        }
        current = next;
    }
    *hitT = t;
    if (visitedCount != nullptr)
        *visitedCount = count;
    return status;
}

// Searches breadth first from startRef for the polygon that holds endPos. If none is found, the
// result is the nearest point on the edges examined, which gives the sliding along walls. visited
// receives the chain of polygons to the one chosen. It clears and refills m_SmallPool, as
// collectLocalPolygons does, so nodes from an earlier call do not survive. On failure resultPos is
// left unwritten.
NavStatus nmNavMeshQuery::slideAlongSurface(NavPolyRef startRef, const float* startPos, const float* endPos,
                                            const nmQueryFilter* filter, float* resultPos, NavPolyRef* visited,
                                            int* visitedCount, int maxVisited)
{
    *visitedCount = 0;
    if (startRef == 0 || !m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    if (!passesFilter(startRef, filter))
        return kNavFailure;

    m_SmallPool->Clear();
    SearchNode* start = m_SmallPool->Get(startRef);
    // Plain assignment, so this also resets the parent bits: the start has no parent, and the
    // chain ends here.
    start->parentAndState = SearchNode::kClosed;
    start->cost = start->total = 0.0f;
    SearchNode* queue[kLocalQueueSize];
    int head = 0, tail = 0;
    queue[tail++] = start;

    float bestPos[3];
    NavCopy(bestPos, startPos);
    float bestDistance = FLT_MAX;
    SearchNode* bestNode = nullptr;
    float centre[3];
    for (int k = 0; k < 3; ++k)
        centre[k] = (startPos[k] + endPos[k]) * 0.5f;
    // The search is held to a circle around the middle of the move that just covers both ends: a
    // move of 6 gives a radius of 3.001. The small margin keeps edges that touch either end from
    // being lost to rounding.
    const float radius = NavDist(startPos, endPos) * 0.5f + 0.001f;
    const float radiusSqr = radius * radius;

    while (head < tail)
    {
        SearchNode* current = queue[head++];
        const nmMeshTile* tile = nullptr;
        const NavPolygon* polygon = nullptr;
        m_Mesh->GetTileAndPolyByRefUnchecked(current->reference, &tile, &polygon);
        float vertices[kNavMaxPolygonVertices * 3];
        const int n = PolygonVertices(tile, polygon, vertices);
        // The end is on the surface in x-z, so the search stops. The result keeps the height of
        // endPos itself, whereas a point on an edge takes the edge's height.
        if (PointInConvexPolygon2D(endPos, vertices, n))
        {
            bestNode = current;
            NavCopy(bestPos, endPos);
            break;
        }
        const NavPolyRef base = m_Mesh->GetTileRef(tile);
        for (int i = 0, j = n - 1; i < n; j = i++)
        {
            NavPolyRef neighbours[kMaxEdgeNeighbours];
            int neighbourCount = 0;
            // 0 marks a wall, a value with kNavExternalLink set sends the search to the link list,
            // and any other value is a polygon index in this tile plus one: 5 means polygon 4.
            const uint16_t code = polygon->neighbours[j];
            if ((code & kNavExternalLink) != 0)
            {
                for (uint32_t k = polygon->firstLink; k != kNavNullLink; k = tile->links[k].next)
                {
                    const NavLink& link = tile->links[k];
                    if (link.edge != j || link.target == 0 || neighbourCount >= kMaxEdgeNeighbours)
                        continue;
                    if (passesFilter(link.target, filter))
                        neighbours[neighbourCount++] = link.target;
                }
            }
            else if (code != 0)
            {
                const NavPolyRef reference = base | NavPolyRef(code - 1);
                if (passesFilter(reference, filter))
                    neighbours[neighbourCount++] = reference;
            }

            const float* vj = &vertices[j * 3];
            const float* vi = &vertices[i * 3];
            float along;
            const float distance = DistancePointSegmentSqr2D(endPos, vj, vi, &along);
            // Open edges compete as well as walls, so there is a usable result even when the
            // circle or the queue stops the search before a wall is met.
            if (distance < bestDistance)
            {
                Lerp(bestPos, vj, vi, along);
                bestDistance = distance;
                bestNode = current;
            }
            for (int k = 0; k < neighbourCount; ++k)
            {
                SearchNode* node = m_SmallPool->Get(neighbours[k]);
                if (node == nullptr || (node->parentAndState & SearchNode::kClosed) != 0)
                    continue;
                float unused;
                // A neighbour that fails here is not closed, so it may still be reached over
                // another edge.
                if (DistancePointSegmentSqr2D(centre, vj, vi, &unused) <= radiusSqr && tail < kLocalQueueSize)
                {
                    node->SetParent(m_SmallPool->IndexOf(current));
                    node->parentAndState |= SearchNode::kClosed;
                    queue[tail++] = node;
                }
            }
        }
    }

    NavCopy(resultPos, bestPos);
    NavStatus details = 0;
    if (bestNode != nullptr)
        *visitedCount = writeChain(*m_SmallPool, bestNode, visited, maxVisited, &details);
    return kNavSuccess | details;
}

// A best-first search for the closest boundary. Polygons are ordered by the straight distance from
// centre to the edge they were entered through, not by a summed path. Reference 0 stands for what
// lies behind a wall, so the first node popped that is 0 or is refused by the filter gives the
// answer. mask is 0 for a wall, else the refused polygon's flags.
NavStatus nmNavMeshQuery::findNearestEdge(NavPolyRef startRef, const float* centre, const nmQueryFilter* filter,
                                          uint32_t* mask, float* normal, float* position)
{
    if (!m_Mesh->IsValidPolyRef(startRef) || m_NodePool == nullptr || !passesFilter(startRef, filter))
        return kNavFailure;
    m_NodePool->Clear();
    m_OpenList->Clear();
    m_OpenList->PushOrImprove(*m_NodePool, startRef, 0.0f, 0, -1);

    SearchNode* result = nullptr;
    uint32_t resultMask = 0;
    while (!m_OpenList->Empty())
    {
        SearchNode* node = m_OpenList->Pop();
        node->parentAndState &= ~SearchNode::kOpen;
        node->parentAndState |= SearchNode::kClosed;
        if (node->reference == 0)
        {
            result = node;
            break;
        }
        const nmMeshTile* tile = nullptr;
        const NavPolygon* polygon = nullptr;
        m_Mesh->GetTileAndPolyByRefUnchecked(node->reference, &tile, &polygon);
        if ((polygon->flags & filter->includeMask) == 0)
        {
            result = node;
            resultMask = polygon->flags;
            break;
        }
        const int n = polygon->vertexCount;
        for (int j = 0; j < n; ++j)
        {
            NavPolyRef neighbour = 0;
            for (uint32_t k = polygon->firstLink; k != kNavNullLink; k = tile->links[k].next)
                if (tile->links[k].edge < n && tile->links[k].edge == j)
                    neighbour = tile->links[k].target;
            // A closed polygon has been expanded already; without this skip, the search would go
            // back and forth between neighbours.
            const SearchNode* existing = m_NodePool->Find(neighbour);
            if (existing != nullptr && (existing->parentAndState & SearchNode::kClosed) != 0)
                continue;
            const float* a = &tile->vertices[polygon->vertices[j] * 3];
            const float* b = &tile->vertices[polygon->vertices[(j + 1) % n] * 3];
            float point[3];
            Lerp(point, a, b, EdgeParameter(centre, a, b));
            m_OpenList->PushOrImprove(*m_NodePool, neighbour, NavDist(centre, point), m_NodePool->IndexOf(node), j);
        }
    }
    // The search ran out without meeting a boundary. This returns success too, with mask, normal
    // and position untouched.
    if (result == nullptr)
        return kNavSuccess;

    // The boundary is an edge of the polygon the search came from, so the edge is read from the
    // parent; the result node carries its index in position[0].
    const SearchNode* parent = m_NodePool->NodeAt(result->Parent());
    float a[3], b[3];
    if (parent == nullptr || !polygonEdge(parent->reference, int(result->position[0]), a, b))
        return kNavFailure;
    Lerp(position, a, b, EdgeParameter(centre, a, b));
    // The edge turned by a right angle, which for the vertex order PointInConvexPolygon2D expects
    // points back into the parent polygon.
    const float nx = b[2] - a[2], nz = a[0] - b[0];
    const float length = std::sqrt(nx * nx + nz * nz);
    normal[0] = length > 0.0f ? nx / length : 0.0f;
    normal[1] = 0.0f;
    normal[2] = length > 0.0f ? nz / length : 0.0f;
    *mask = resultMask;
    return kNavSuccess;
}

// Collects the polygons connected to startRef whose portals touch the circle, leaving out those
// that overlap one already collected in x-z, such as another floor. The caller can therefore treat
// the result as a flat patch. startRef comes first, with parent 0, and is tested against neither
// the filter nor the radius. parents is optional.
NavStatus nmNavMeshQuery::collectLocalPolygons(NavPolyRef startRef, const float* centre, float radius,
                                               const nmQueryFilter* filter, NavPolyRef* refs, NavPolyRef* parents,
                                               int* count, int maxCount)
{
    *count = 0;
    if (startRef == 0 || !m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    m_SmallPool->Clear();
    SearchNode* start = m_SmallPool->Get(startRef);
    start->parentAndState = SearchNode::kClosed;
    SearchNode* queue[kLocalQueueSize];
    int head = 0, tail = 0;
    queue[tail++] = start;

    NavStatus status = kNavSuccess;
    int found = 0;
    if (maxCount >= 1)
    {
        refs[found] = startRef;
        if (parents != nullptr)
            parents[found] = 0;
        ++found;
    }
    else
        status |= kNavBufferTooSmall;
    const float radiusSqr = radius * radius;

    while (head < tail)
    {
        SearchNode* current = queue[head++];
        const nmMeshTile* tile = nullptr;
        const NavPolygon* polygon = nullptr;
        m_Mesh->GetTileAndPolyByRefUnchecked(current->reference, &tile, &polygon);
        for (uint32_t k = polygon->firstLink; k != kNavNullLink; k = tile->links[k].next)
        {
            const NavPolyRef neighbourRef = tile->links[k].target;
            if (neighbourRef == 0)
                continue;
            SearchNode* node = m_SmallPool->Get(neighbourRef);
            if (node == nullptr || (node->parentAndState & SearchNode::kClosed) != 0)
                continue;
            const nmMeshTile* neighbourTile = nullptr;
            const NavPolygon* neighbour = nullptr;
            m_Mesh->GetTileAndPolyByRefUnchecked(neighbourRef, &neighbourTile, &neighbour);
            if (neighbour->Type() == kNavPolygonOffMesh || (neighbour->flags & filter->includeMask) == 0)
                continue;
            float left[3], right[3];
            uint8_t fromType, toType;
            if (NavStatusFailed(portalBetween(current->reference, neighbourRef, left, right, &fromType, &toType)))
                continue;
            float unused;
            // The distance is taken to the shared portal, not to the polygon. A neighbour out of
            // range through this portal stays open and can still be found through another.
            if (DistancePointSegmentSqr2D(centre, left, right, &unused) > radiusSqr)
                continue;
            // Closed before the overlap test, so a polygon rejected for overlapping is not tried
            // again from another side.
            node->parentAndState |= SearchNode::kClosed;
            node->SetParent(m_SmallPool->IndexOf(current));

            float outline[kNavMaxPolygonVertices * 3];
            const int n = PolygonVertices(neighbourTile, neighbour, outline);
            bool overlaps = false;
            for (int r = 0; r < found && !overlaps; ++r)
            {
                bool connected = false;
                // Collected polygons linked directly to the current one are exempt, as they lie
                // around it on the same surface and may overlap the neighbour slightly.
                for (uint32_t l = polygon->firstLink; l != kNavNullLink; l = tile->links[l].next)
                    if (tile->links[l].target == refs[r])
                    {
                        connected = true;
                        break;
                    }
                if (connected)
                    continue;
                const nmMeshTile* pastTile = nullptr;
                const NavPolygon* past = nullptr;
                m_Mesh->GetTileAndPolyByRefUnchecked(refs[r], &pastTile, &past);
                float pastOutline[kNavMaxPolygonVertices * 3];
                const int m = PolygonVertices(pastTile, past, pastOutline);
                overlaps = OverlapPolygons2D(outline, n, pastOutline, m);
            }
            // An overlapping polygon is not queued either, so the search does not continue through
            // it.
            if (overlaps)
                continue;
            if (found < maxCount)
            {
                refs[found] = neighbourRef;
                if (parents != nullptr)
                    parents[found] = current->reference;
                ++found;
            }
            else
                status |= kNavBufferTooSmall;
            // With the queue full the polygon stays in the result, but nothing is collected from
            // beyond it.
            if (tail < kLocalQueueSize)
                queue[tail++] = node;
        }
    }
    *count = found;
    return status;
}

// Writes the edges of one polygon as segments of six floats, start then end. Passing segmentRefs
// also asks for the stretches that lead to neighbours, with their references; walls get 0. Without
// it only walls are written. A border edge is cut at the shares of its accepted links, so one edge
// can give several segments.
NavStatus nmNavMeshQuery::collectWallSegments(NavPolyRef reference, const nmQueryFilter* filter, float* segments,
                                              NavPolyRef* segmentRefs, int* count, int maxCount) const
{
    *count = 0;
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(reference, &tile, &polygon)))
        return kNavFailure | kNavInvalidParam;
    NavStatus status = kNavSuccess;
    int written = 0;
    auto store = [&](const float* a, const float* b, NavPolyRef segmentRef) {
        if (written < maxCount)
        {
            NavCopy(&segments[written * 6], a);
            NavCopy(&segments[written * 6 + 3], b);
            if (segmentRefs != nullptr)
                segmentRefs[written] = segmentRef;
            ++written;
        }
        else
            status |= kNavBufferTooSmall;
    };
    const NavPolyRef base = m_Mesh->GetTileRef(tile);
    const int n = polygon->vertexCount;
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vj = &tile->vertices[polygon->vertices[j] * 3];
        const float* vi = &tile->vertices[polygon->vertices[i] * 3];
        const uint16_t code = polygon->neighbours[j];
        if ((code & kNavExternalLink) == 0)
        {
            const NavPolyRef neighbour = code != 0 ? (base | NavPolyRef(code - 1)) : 0;
            if (segmentRefs != nullptr)
                store(vj, vi, neighbour);
            else if (neighbour == 0 || !passesFilter(neighbour, filter))
                store(vj, vi, 0);
            continue;
        }
        EdgeInterval intervals[kMaxEdgeIntervals];
        int intervalCount = 0;
        for (uint32_t k = polygon->firstLink; k != kNavNullLink; k = tile->links[k].next)
        {
            const NavLink& link = tile->links[k];
            if (link.edge != j || link.target == 0 || !passesFilter(link.target, filter))
                continue;
            InsertInterval(intervals, &intervalCount, link.target, link.portalMin, link.portalMax);
        }
        // The sentinels close both ends of the edge, so the gaps between neighbouring intervals
        // are exactly the walls. With one link at 64..128 the list is -1..0, 64..128, 255..256,
        // which gives walls 0..64 and 128..255; with no link the whole edge is a wall.
        InsertInterval(intervals, &intervalCount, 0, -1, 0);
        InsertInterval(intervals, &intervalCount, 0, 255, 256);
        for (int k = 1; k < intervalCount; ++k)
        {
            if (segmentRefs != nullptr && intervals[k].reference != 0)
            {
                float a[3], b[3];
                Lerp(a, vj, vi, intervals[k].start / 255.0f);
                Lerp(b, vj, vi, intervals[k].end / 255.0f);
                store(a, b, intervals[k].reference);
            }
            const int16_t wallStart = intervals[k - 1].end, wallEnd = intervals[k].start;
            // Shares that meet leave no gap, and skipping them avoids segments of zero length.
            if (wallStart != wallEnd)
            {
                float a[3], b[3];
                Lerp(a, vj, vi, wallStart / 255.0f);
                Lerp(b, vj, vi, wallEnd / 255.0f);
                store(a, b, 0);
            }
        }
    }
    *count = written;
    return status;
}

// Edge i runs from vertex i to the next one, wrapping at the end. A stale reference or an index
// out of range returns false and leaves start and end unwritten.
bool nmNavMeshQuery::polygonEdge(NavPolyRef reference, int edge, float* start, float* end) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(reference, &tile, &polygon)) || edge < 0 ||
        edge >= polygon->vertexCount)
        return false;
    NavCopy(start, &tile->vertices[polygon->vertices[edge] * 3]);
    NavCopy(end, &tile->vertices[polygon->vertices[(edge + 1) % polygon->vertexCount] * 3]);
    return true;
}

// A reference that cannot be resolved yields 0xFFFF, with the low 16 bits all set, so it passes
// any test for one of those flags.
uint32_t nmNavMeshQuery::polygonFlags(NavPolyRef reference) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(reference, &tile, &polygon)))
        return 0xFFFF;
    return polygon->flags;
}
