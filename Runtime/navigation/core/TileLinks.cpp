// Building and dropping the links between polygons: inside a tile, across
// tile borders and through baked off-mesh links.
#include <cmath>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

namespace
{
// The most links one border edge gets towards one neighbouring tile; further matches are dropped.
constexpr int kMaxBorderPolys = 4;

// Pops the tile's free-link head; kNavNullLink when the records ran out
// (the link is then simply not made).
uint32_t TakeLink(nmMeshTile* tile)
{
    const uint32_t index = tile->freeLinkHead;
    if (index != kNavNullLink)
        tile->freeLinkHead = tile->links[index].next;
    return index;
}

// The record must already be out of its polygon's chain, because its next field is reused for the
// free list.
void ReturnLink(nmMeshTile* tile, uint32_t index)
{
    tile->links[index].next = tile->freeLinkHead;
    tile->freeLinkHead = index;
}

// Makes a link at the front of the polygon's chain, when a record is free.
NavLink* PrependLink(nmMeshTile* tile, NavPolygon& polygon, NavPolyRef target, uint8_t edge, uint8_t side)
{
    const uint32_t index = TakeLink(tile);
    if (index == kNavNullLink)
        return nullptr;
    NavLink& link = tile->links[index];
    link.target = target;
    link.edge = edge;
    link.side = side;
    // An empty range until LinkBorderEdges fills it in. For links of side "none" it is not read as
    // a range.
    link.portalMin = 0;
    link.portalMax = 0;
    link.next = polygon.firstLink;
    polygon.firstLink = index;
    return &link;
}

// The edge's extent along a border as two (u, y) points ordered by u.
void CalcBorderSpan(const float* va, const float* vb, int side, float* spanMin, float* spanMax)
{
    // Borders 2 and 6 run along x, borders 0 and 4 along z. Any other side gives a span of no
    // width, which SpansOverlap rejects.
    int axis = -1;
    if (side == 2 || side == 6)
        axis = 0;
    else if (side == 0 || side == 4)
        axis = 2;
    if (axis < 0)
    {
        spanMin[0] = spanMin[1] = spanMax[0] = spanMax[1] = 0.0f;
        return;
    }
    // Edges of two facing polygons can run in opposite directions, so both are put in rising order
    // before being compared.
    const bool ordered = va[axis] < vb[axis];
    const float* low = ordered ? va : vb;
    const float* high = ordered ? vb : va;
    spanMin[0] = low[axis];
    spanMin[1] = low[1];
    spanMax[0] = high[axis];
    spanMax[1] = high[1];
}

// The coordinate that stays constant along the border, the opposite axis to the one CalcBorderSpan
// measures.
float BorderCoordinate(const float* v, int side)
{
    if (side == 2 || side == 6)
        return v[2];
    if (side == 0 || side == 4)
        return v[0];
    return 0.0f;
}

float SpanHeightAt(const float* spanMin, const float* spanMax, float u)
{
    // Needs a span with some width. SpansOverlap calls this only after its shrunken spans still
    // overlap, which takes a width of about 0.02 or more.
    const float slope = (spanMax[1] - spanMin[1]) / (spanMax[0] - spanMin[0]);
    return spanMin[1] + slope * (u - spanMin[0]);
}

bool SpansOverlap(const float* aMin, const float* aMax, const float* bMin, const float* bMax, float climb)
{
    // Each end is pulled in by 0.01 so that edges meeting only at a corner do not connect: spans 0
    // to 4 and 4 to 8 give 4.01 and 3.99, hence no overlap.
    const float minU = std::fmax(aMin[0] + 0.01f, bMin[0] + 0.01f);
    const float maxU = std::fmin(aMax[0] - 0.01f, bMax[0] - 0.01f);
    if (minU > maxU)
        return false;
    const float dMin = SpanHeightAt(bMin, bMax, minU) - SpanHeightAt(aMin, aMax, minU);
    const float dMax = SpanHeightAt(bMin, bMax, maxU) - SpanHeightAt(aMin, aMax, maxU);
    const float threshold = (2.0f * climb) * (2.0f * climb);
    // The heights match if the edges cross within the overlap or differ by at most twice the climb
    // at either end. With a climb of 0.5, a difference of 0.9 passes and 1.1 does not, unless the
    // other end fits or the edges cross.
    return dMin * dMax < 0.0f || dMin * dMin <= threshold || dMax * dMax <= threshold;
}

uint8_t PortalLimit(float t)
{
    // Clamping comes before the cast, since converting an out-of-range float to an 8-bit integer
    // is undefined. The negated test sends not-a-number to 0. The cast truncates, so 0.5 becomes
    // 127.
    if (!(t >= 0.0f))
        return 0;
    if (t > 1.0f)
        return 255;
    return uint8_t(t * 255.0f);
}

float* PolygonVertex(nmMeshTile* tile, const NavPolygon& polygon, int j)
{
    return &tile->vertices[polygon.vertices[j] * 3];
}
} // namespace

void nmNavMesh::LinkInternalEdges(nmMeshTile* tile)
{
    const NavPolyRef base = GetTileRef(tile);
    for (int i = 0; i < tile->header->polygonCount; ++i)
    {
        NavPolygon& polygon = tile->polygons[i];
        // Starts every chain afresh, off-mesh polygons included, so this has to run before the
        // other linking methods. Links made earlier would drop out of the chain without returning
        // to the free list.
        polygon.firstLink = kNavNullLink;
        if (polygon.Type() == kNavPolygonOffMesh)
            continue;
        // Links are put at the front of the chain, so going backwards leaves them in rising edge
        // order.
        for (int j = polygon.vertexCount - 1; j >= 0; --j)
        {
            const uint16_t code = polygon.neighbours[j];
            if (code == 0 || (code & kNavExternalLink) != 0)
                continue;
            // The code is the neighbour's index + 1: code 5 links to polygon 4 of this tile.
            PrependLink(tile, polygon, base | NavPolyRef(code - 1), uint8_t(j), kNavSideNone);
        }
    }
}

void nmNavMesh::LinkOwnOffMeshLinks(nmMeshTile* tile)
{
    const NavPolyRef base = GetTileRef(tile);
    for (int k = 0; k < tile->header->offMeshLinkCount; ++k)
    {
        StaticOffMeshLink& link = tile->offMeshLinks[k];
        NavPolygon& offMesh = tile->polygons[link.polygon];
        for (int end = 0; end < 2; ++end)
        {
            // An end with a side lies in another tile and is connected by LinkIncomingOffMeshLinks
            // instead.
            if (end == 1 && link.side != kNavSideNone)
                continue;
            const float* point = end == 0 ? link.start : link.end;
            const float extents[3] = {link.radius, tile->header->agentClimb, link.radius};
            float nearest[3];
            const NavPolyRef landing = findNearestPolyInTile(tile, point, extents, nearest);
            if (landing == 0)
                continue;
            // The search area is a box, whose corners reach beyond the radius. With radius 1, a
            // point off by 0.8 on both axes has a squared distance of 1.28 and is refused.
            if (NavDistSqr2D(point, nearest) > link.radius * link.radius)
                continue;
            // Moves the link's end onto the mesh. This writes into the tile's shared vertex array,
            // so no ground polygon may use that vertex.
            NavCopy(PolygonVertex(tile, offMesh, end), nearest);
            PrependLink(tile, offMesh, landing, uint8_t(end), kNavSideNone);
            // The way into the off-mesh polygon exists at the start in any case, but at the end
            // only for two-way links. Edge 0xFF says that it leaves the ground polygon through no
            // particular edge.
            if (end == 0 || (link.flags & kNavOffMeshBidirectional) != 0)
                PrependLink(tile, tile->polygons[DecodePolygon(landing)], base | link.polygon, 0xFF, kNavSideNone);
        }
    }
}

// Links in one direction only, from tile to target; the way back takes a second call with the
// tiles swapped. A direction of -1 takes border edges of every side.
void nmNavMesh::LinkBorderEdges(nmMeshTile* tile, nmMeshTile* target, int direction)
{
    for (int i = 0; i < tile->header->polygonCount; ++i)
    {
        NavPolygon& polygon = tile->polygons[i];
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            const uint16_t code = polygon.neighbours[j];
            if ((code & kNavExternalLink) == 0)
                continue;
            const int side = code & 0xFF;
            if (direction != -1 && side != direction)
                continue;
            const float* va = PolygonVertex(tile, polygon, j);
            const float* vb = PolygonVertex(tile, polygon, (j + 1) % polygon.vertexCount);
            NavPolyRef found[kMaxBorderPolys];
            float ranges[kMaxBorderPolys * 2];
            // The target's matching edges lie on the opposite border: side 2 faces side 6, and
            // side 6 faces side 2.
            const int count = FindBorderPolys(va, vb, target, (side + 4) % 8, found, ranges, kMaxBorderPolys);
            for (int k = 0; k < count; ++k)
            {
                NavLink* link = PrependLink(tile, polygon, found[k], uint8_t(j), uint8_t(side));
                if (link == nullptr)
                    continue;
                const int axis = (side == 0 || side == 4) ? 2 : (side == 2 || side == 6) ? 0 : -1;
                if (axis < 0)
                    continue;
                // Turns the shared stretch into fractions of this edge. An edge running from z =
                // 10 to z = 0 with a stretch of 2 to 5 gives 0.8 and 0.5, which are swapped and
                // stored as 127 and 204. The divisor is not zero, because an edge of no width
                // finds no match.
                float tmin = (ranges[k * 2] - va[axis]) / (vb[axis] - va[axis]);
                float tmax = (ranges[k * 2 + 1] - va[axis]) / (vb[axis] - va[axis]);
                if (tmin > tmax)
                {
                    const float swap = tmin;
                    tmin = tmax;
                    tmax = swap;
                }
                link->portalMin = PortalLimit(tmin);
                link->portalMax = PortalLimit(tmax);
            }
        }
    }
}

int nmNavMesh::FindBorderPolys(const float* va, const float* vb, const nmMeshTile* target, int side,
                               NavPolyRef* references, float* ranges, int capacity) const
{
    float aMin[2], aMax[2];
    CalcBorderSpan(va, vb, side, aMin, aMax);
    const float aPosition = BorderCoordinate(va, side);
    // Compared with the whole neighbour code, so only border edges facing exactly this side
    // qualify.
    const uint16_t wanted = uint16_t(kNavExternalLink | side);
    const NavPolyRef base = GetTileRef(target);
    int count = 0;
    for (int i = 0; i < target->header->polygonCount; ++i)
    {
        const NavPolygon& polygon = target->polygons[i];
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            if (polygon.neighbours[j] != wanted)
                continue;
            const float* vc = &target->vertices[polygon.vertices[j] * 3];
            const float* vd = &target->vertices[polygon.vertices[(j + 1) % polygon.vertexCount] * 3];
            // Both edges have to lie on the same border line, within 0.01, before their spans are
            // worth comparing.
            if (std::fabs(aPosition - BorderCoordinate(vc, side)) > 0.01f)
                continue;
            float bMin[2], bMax[2];
            CalcBorderSpan(vc, vd, side, bMin, bMax);
            if (!SpansOverlap(aMin, aMax, bMin, bMax, target->header->agentClimb))
                continue;
            if (count < capacity)
            {
                // Reports the full shared stretch, without the 0.01 margin that SpansOverlap takes
                // off for its test.
                ranges[count * 2] = std::fmax(aMin[0], bMin[0]);
                ranges[count * 2 + 1] = std::fmin(aMax[0], bMax[0]);
                references[count++] = base | NavPolyRef(i);
            }
        }
    }
    return count;
}

void nmNavMesh::LinkIncomingOffMeshLinks(nmMeshTile* tile, nmMeshTile* target, int side)
{
    // A link of the same cell's other layer ends in this cell: its side is
    // "none", not a direction.
    const uint8_t wanted = side == -1 ? kNavSideNone : uint8_t((side + 4) % 8);
    const uint8_t backSide = side == -1 ? kNavSideNone : uint8_t(side);
    const NavPolyRef targetBase = GetTileRef(target);
    for (int k = 0; k < target->header->offMeshLinkCount; ++k)
    {
        // The links belong to target and their far ends land in tile, so the moved vertex and the
        // forward link go into target, while the way back goes into tile.
        StaticOffMeshLink& link = target->offMeshLinks[k];
        if (link.side != wanted)
            continue;
        const float extents[3] = {link.radius, target->header->agentClimb, link.radius};
        float nearest[3];
        // Searches around the link's stored end, not its vertex, which an earlier connection may
        // have moved.
        const NavPolyRef landing = findNearestPolyInTile(tile, link.end, extents, nearest);
        if (landing == 0)
            continue;
        if (NavDistSqr2D(link.end, nearest) > link.radius * link.radius)
            continue;
        NavPolygon& offMesh = target->polygons[link.polygon];
        NavCopy(PolygonVertex(target, offMesh, 1), nearest);
        PrependLink(target, offMesh, landing, 1, wanted);
        // A one-way link gets no entry from the landing polygon, so a search cannot take it
        // backwards.
        if ((link.flags & kNavOffMeshBidirectional) != 0)
            PrependLink(tile, tile->polygons[DecodePolygon(landing)], targetBase | link.polygon, 0xFF, backSide);
    }
}

void nmNavMesh::UnlinkBorderEdges(nmMeshTile* tile, const nmMeshTile* removed)
{
    // Links are matched by the slot number in their target reference, so removed has to be an
    // element of m_Slots.
    const uint32_t removedSlot = uint32_t(removed - m_Slots);
    for (int i = 0; i < tile->header->polygonCount; ++i)
    {
        NavPolygon& polygon = tile->polygons[i];
        uint32_t previous = kNavNullLink;
        uint32_t index = polygon.firstLink;
        while (index != kNavNullLink)
        {
            NavLink& link = tile->links[index];
            // Read before ReturnLink, which overwrites the record's next field with the free-list
            // head.
            const uint32_t next = link.next;
            if (link.side != kNavSideNone && DecodeSlot(link.target) == removedSlot)
            {
                // Closes the gap in the chain. After a removal, previous stays on the last kept
                // link, so several removals in a row work: in A, B, C with B and C dropped, A is
                // first joined to C and then ends the chain.
                if (previous == kNavNullLink)
                    polygon.firstLink = next;
                else
                    tile->links[previous].next = next;
                ReturnLink(tile, index);
            }
            else
                previous = index;
            index = next;
        }
    }
}
