// Portals between adjacent polygons and the funnel that pulls a corridor
// into its corners.
#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/NavMeshQuery.h"

namespace
{
// Two points closer than 1/16384 are the same corner.
bool SamePoint(const float* a, const float* b) { return NavDistSqr(a, b) < (1.0f / 16384.0f) * (1.0f / 16384.0f); }

// Walks the polygon's chain of link records and returns the first one that leads to the target; an
// empty chain gives null.
const NavLink* FindLinkTo(const nmMeshTile* tile, const NavPolygon* polygon, NavPolyRef target)
{
    for (uint32_t i = polygon->firstLink; i != kNavNullLink; i = tile->links[i].next)
        if (tile->links[i].target == target)
            return &tile->links[i];
    return nullptr;
}

// Appends one corner; false when the path is full.
struct CornerWriter
{
    float* corners;
    uint8_t* flags;
    NavPolyRef* refs;
    int* count;
    int max;

    // Does not test for room: callers make sure that the count is below the maximum first. The
    // flag and reference arrays are optional, the corner array is not.
    void Append(const float* position, uint8_t flag, NavPolyRef reference)
    {
        NavCopy(&corners[*count * 3], position);
        if (flags != nullptr)
            flags[*count] = flag;
        if (refs != nullptr)
            refs[*count] = reference;
        ++*count;
    }
    // Changes what the last corner means without moving it. Like Last, it needs at least one
    // corner, which the start point provides.
    void Retag(uint8_t flag, NavPolyRef reference)
    {
        if (flags != nullptr)
            flags[*count - 1] = flag;
        if (refs != nullptr)
            refs[*count - 1] = reference;
    }
    const float* Last() const { return &corners[(*count - 1) * 3]; }
};
} // namespace

NavStatus nmNavMeshQuery::portalBetween(NavPolyRef from, NavPolyRef to, float* left, float* right, uint8_t* fromType,
                                        uint8_t* toType) const
{
    const nmMeshTile* fromTile = nullptr;
    const NavPolygon* fromPolygon = nullptr;
    const nmMeshTile* toTile = nullptr;
    const NavPolygon* toPolygon = nullptr;
    const bool fromIsPolygon = !NavStatusFailed(m_Mesh->GetTileAndPolyByRef(from, &fromTile, &fromPolygon));
    const bool toIsPolygon = !NavStatusFailed(m_Mesh->GetTileAndPolyByRef(to, &toTile, &toPolygon));
    // A reference that resolves to no polygon may still name a tile; it is then treated as a
    // runtime off-mesh link and reported with the off-mesh type.
    if (!fromIsPolygon)
        fromTile = m_Mesh->GetTileByRef(from);
    if (!toIsPolygon)
        toTile = m_Mesh->GetTileByRef(to);
    if (fromTile == nullptr || toTile == nullptr)
        return kNavFailure | kNavInvalidParam;
    *fromType = fromIsPolygon ? fromPolygon->Type() : uint8_t(kNavPolygonOffMesh);
    *toType = toIsPolygon ? toPolygon->Type() : uint8_t(kNavPolygonOffMesh);
    if (!fromIsPolygon || !toIsPolygon)
    {
        // A runtime link: its own end point on the polygon's side.
        const NavLink* link = nullptr;
        // The chain hangs on the tile and reference being left, whichever of the two sides is the
        // runtime link.
        for (const NavLink* l = m_Mesh->GetFirstRuntimeLink(fromTile, from); l != nullptr;
             l = m_Mesh->GetNextRuntimeLink(fromTile, l))
            if (l->target == to)
            {
                link = l;
                break;
            }
        const RuntimeOffMeshLink* record = m_Mesh->GetRuntimeOffMeshLink(fromIsPolygon ? to : from);
        if (link == nullptr || record == nullptr)
            return kNavFailure;
        // The link's edge field selects the end here: 0 is the start vertex, anything else the end
        // vertex. Left and right get the same point, which makes a portal of no width.
        const float* point = link->edge == 0 ? record->startVertex : record->endVertex;
        NavCopy(left, point);
        NavCopy(right, point);
        return kNavSuccess;
    }

    const NavLink* link = FindLinkTo(fromTile, fromPolygon, to);
    if (link == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (fromPolygon->Type() == kNavPolygonOffMesh)
    {
        // Links made from a baked off-mesh polygon store the end, 0 or 1, as their edge, so it
        // indexes the polygon's two vertices directly.
        const float* v = &fromTile->vertices[fromPolygon->vertices[link->edge] * 3];
        NavCopy(left, v);
        NavCopy(right, v);
        return kNavSuccess;
    }
    if (toPolygon->Type() == kNavPolygonOffMesh)
    {
        // The ground polygon's link to an off-mesh polygon carries edge 0xFF, which names no
        // vertex. The end is therefore read from the link going the other way, and the edge test
        // keeps an index beyond the vertices from being followed.
        const NavLink* back = FindLinkTo(toTile, toPolygon, from);
        if (back == nullptr || back->edge >= toPolygon->vertexCount)
            return kNavFailure | kNavInvalidParam;
        const float* v = &toTile->vertices[toPolygon->vertices[back->edge] * 3];
        NavCopy(left, v);
        NavCopy(right, v);
        return kNavSuccess;
    }
    groundPortal(fromTile, fromPolygon, *link, left, right);
    return kNavSuccess;
}

void nmNavMeshQuery::groundPortal(const nmMeshTile* tile, const NavPolygon* polygon, const NavLink& link, float* left,
                                  float* right)
{
    const float* edgeStart = &tile->vertices[polygon->vertices[link.edge] * 3];
    // The modulo closes the polygon: on a polygon of 5 vertices, edge 4 runs from vertex 4 back to
    // vertex 0.
    const float* edgeEnd = &tile->vertices[polygon->vertices[(link.edge + 1) % polygon->vertexCount] * 3];
    NavCopy(left, edgeStart);
    NavCopy(right, edgeEnd);
    // Links inside a tile have side "none" and both limits at 0, so scaling them would shrink the
    // portal to the edge's start. A full 0 to 255 range also stays here and keeps the exact
    // vertices.
    if (link.side == kNavSideNone || (link.portalMin == 0 && link.portalMax == 255))
        return;
    const float scale = 1.0f / 255.0f;
    // The limits are fractions of the edge in 255ths. On an edge from x = 0 to x = 10, limits 51
    // and 204 give 0.2 and 0.8, so left lands at x = 2 and right at x = 8.
    float tmin = link.portalMin * scale, tmax = link.portalMax * scale;
    tmin = tmin < 0.0f ? 0.0f : tmin;
    tmax = tmax > 1.0f ? 1.0f : tmax;
    for (int k = 0; k < 3; ++k)
    {
        left[k] = edgeStart[k] + (edgeEnd[k] - edgeStart[k]) * tmin;
        right[k] = edgeStart[k] + (edgeEnd[k] - edgeStart[k]) * tmax;
    }
}

void NavPortalCache::clear()
{
    // Zeroing the reference pair is what marks an entry empty; its points may stay stale, as they
    // are read only after both references match.
    for (int i = 0; i < capacity; ++i)
        portals[i].from = portals[i].to = 0;
}

NavStatus nmNavMeshQuery::makeStraightPath(const float* startPos, const float* endPos, const NavPolyRef* path,
                                           int pathCount, float* corners, uint8_t* cornerFlags,
                                           NavPolyRef* cornerRefs, int* cornerCount, int maxCorners,
                                           NavPortalCache* portals) const
{
    *cornerCount = 0;
    // Two slots are the least that can hold a start and an end.
    if (maxCorners < 2 || pathCount < 1 || path == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (path[0] == 0)
        return kNavFailure | kNavInvalidParam;
    CornerWriter out{corners, cornerFlags, cornerRefs, cornerCount, maxCorners};
    out.Append(startPos, kStraightPathStart, path[0]);

    // Kept points are valid for one state of the mesh geometry. The new stamp is stored along with
    // the clearing, otherwise the next call would empty the cache again.
    if (portals != nullptr && portals->geometryStamp != m_Mesh->GeometryStamp())
    {
        portals->clear();
        portals->geometryStamp = m_Mesh->GeometryStamp();
    }
    // The portal from path[i] to path[i + 1]; a failed lookup is not kept.
    auto portal = [&](int i, float* left, float* right, uint8_t* fromType, uint8_t* toType) {
        // Entry i serves step i of whatever path is asked for, so both references are compared
        // before use. Steps beyond the cache's capacity are looked up afresh.
        NavPortal* kept = portals != nullptr && i < portals->capacity ? &portals->portals[i] : nullptr;
        if (kept != nullptr && kept->from == path[i] && kept->to == path[i + 1])
        {
            NavCopy(left, kept->left);
            NavCopy(right, kept->right);
            *fromType = kept->fromType;
            *toType = kept->toType;
            return NavStatus(kNavSuccess);
        }
        const NavStatus status = portalBetween(path[i], path[i + 1], left, right, fromType, toType);
        if (kept != nullptr && !NavStatusFailed(status))
        {
            *kept = NavPortal{path[i], path[i + 1], {}, {}, *fromType, *toType};
            NavCopy(kept->left, left);
            NavCopy(kept->right, right);
        }
        return status;
    };

    // The funnel starts closed, with both sides on the apex. Each side remembers the step it came
    // from, the reference entered there and that polygon's type, because a side may become a
    // corner many steps later.
    float apex[3], funnelLeft[3], funnelRight[3];
    NavCopy(apex, startPos);
    NavCopy(funnelLeft, startPos);
    NavCopy(funnelRight, startPos);
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    NavPolyRef leftRef = path[0], rightRef = path[0];
    uint8_t leftType = kNavPolygonGround, rightType = kNavPolygonGround;

    // Makes the funnel's far side a corner; true when the path is done.
    auto turn = [&](const float* side, int sideIndex, NavPolyRef sideRef, uint8_t sideType, int* restart) {
        NavCopy(apex, side);
        apexIndex = sideIndex;
        // A zero reference is given to a side only by the last step, so it identifies the end
        // point.
        const uint8_t flag = sideRef == 0 ? kStraightPathEnd
                             : sideType == kNavPolygonOffMesh ? kStraightPathOffMesh
                                                              : 0;
        // A corner on top of the previous one replaces its flag and reference instead of being
        // written twice.
        if (SamePoint(apex, out.Last()))
            out.Retag(flag, sideRef);
        else
        {
            out.Append(apex, flag, sideRef);
            if (flag == kStraightPathEnd || *cornerCount >= maxCorners)
                return true;
        }
        // The funnel closes onto the new apex and the walk resumes just after it: if the side came
        // from step 2 while the loop was at step 7, i goes back to 2 and the loop's increment
        // continues at 3.
        NavCopy(funnelLeft, apex);
        NavCopy(funnelRight, apex);
        leftIndex = rightIndex = apexIndex;
        *restart = apexIndex;
        return false;
    };

    // Each turn rewinds to its apex; on sane corridors the turns are bounded
    // by the corners written, but degenerate polygons (points on top of
    // each other, not-a-number vertices) can retag one corner for ever.
    int64_t budget = int64_t(pathCount) * (2 * int64_t(maxCorners) + 4) + 64;
    if (pathCount > 1)
    {
        // For 3 polygons and 4 corners the budget is 3 * 12 + 64 = 100, which allows 99 rounds.
        // When it runs out, the end point is still appended below.
        for (int i = 0; i < pathCount && --budget > 0; ++i)
        {
            float left[3], right[3];
            uint8_t fromType = 0, toType = kNavPolygonGround;
            if (i + 1 < pathCount)
            {
                // The corridor is broken after path[i]. The path then finishes at the point of
                // that polygon's boundary nearest to the goal and is reported as partial.
                if (NavStatusFailed(portal(i, left, right, &fromType, &toType)))
                {
                    float closest[3];
                    if (NavStatusFailed(nearestPointOnPolygonBoundary(path[i], endPos, closest)))
                        return kNavFailure | kNavInvalidParam;
                    if (*cornerCount < maxCorners)
                        out.Append(closest, 0, path[i]);
                    return kNavSuccess | kNavPartialResult | (*cornerCount >= maxCorners ? kNavBufferTooSmall : 0);
                }
                float t;
                // A start lying on the first portal gives triangles with almost no area, whose
                // signs say nothing about left and right, so that portal is skipped.
                if (i == 0 && DistancePointSegmentSqr2D(apex, left, right, &t) < 0.001f * 0.001f)
                    continue;
            }
            else
            {
                // The goal acts as a last portal of no width, which forces any corner still needed
                // before it.
                NavCopy(left, endPos);
                NavCopy(right, endPos);
                toType = kNavPolygonGround;
            }
            const NavPolyRef nextRef = i + 1 < pathCount ? path[i + 1] : 0;

            // Passes when the new right point does not widen the funnel; a widening point is
            // ignored and the old side stays.
            if (NavTriArea2D(apex, funnelRight, right) <= 0.0f)
            {
                // The side is tightened while the funnel is still closed on this side, or while
                // the new point has not crossed the left side. Once it has crossed, the left point
                // is the corner to turn around.
                if (SamePoint(apex, funnelRight) || NavTriArea2D(apex, funnelLeft, right) > 0.0f)
                {
                    NavCopy(funnelRight, right);
                    rightRef = nextRef;
                    rightType = toType;
                    rightIndex = i;
                }
                else
                {
                    int restart = i;
                    if (turn(funnelLeft, leftIndex, leftRef, leftType, &restart))
                        return kNavSuccess | (*cornerCount >= maxCorners ? kNavBufferTooSmall : 0);
                    i = restart;
                    continue;
                }
            }

            // The mirror image of the right side, with the signs reversed. It is reached only if
            // the right side caused no turn, since a turn restarts the walk.
            if (NavTriArea2D(apex, funnelLeft, left) >= 0.0f)
            {
                if (SamePoint(apex, funnelLeft) || NavTriArea2D(apex, funnelRight, left) < 0.0f)
                {
                    NavCopy(funnelLeft, left);
                    leftRef = nextRef;
                    leftType = toType;
                    leftIndex = i;
                }
                else
                {
                    int restart = i;
                    if (turn(funnelRight, rightIndex, rightRef, rightType, &restart))
                        return kNavSuccess | (*cornerCount >= maxCorners ? kNavBufferTooSmall : 0);
                    i = restart;
                    continue;
                }
            }
        }
    }

    // A last corner already at the goal is dropped and written again, so that it carries the end
    // flag and reference 0. A start on top of the goal in a single polygon thus yields one corner,
    // flagged as the end.
    if (SamePoint(out.Last(), endPos))
        --*cornerCount;
    if (*cornerCount < maxCorners)
        out.Append(endPos, kStraightPathEnd, 0);
    // The too-small bit means that no slot is left, so it is also set when the end point took the
    // last one.
    return kNavSuccess | (*cornerCount >= maxCorners ? kNavBufferTooSmall : 0);
}
