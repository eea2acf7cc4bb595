// Off-mesh links made at run time from two world points, kept in per-slot
// pools beside the tiles, with their link chains.
#include <cmath>
#include <cstring>

#include "Runtime/navigation/core/NavGeometry.h"
#include "Runtime/navigation/core/NavMemory.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

namespace
{
constexpr int32_t kNone = -1;

// Link records keep next as an unsigned number and the pools work with signed indices. The casts
// in this pair let -1 survive the round trip as the end mark.
template <class Record>
void SetNext(Record& record, int32_t next)
{
    record.next = static_cast<decltype(record.next)>(next);
}

template <class Record>
int32_t NextOf(const Record& record)
{
    return static_cast<int32_t>(record.next);
}

template <class Record>
void ChainFree(IndexPool<Record>& pool, int32_t from)
{
    for (int32_t i = from; i < pool.capacity; ++i)
        SetNext(pool.data[i], i + 1 < pool.capacity ? i + 1 : pool.freeHead);
    pool.freeHead = from < pool.capacity ? from : pool.freeHead;
}

// Pops the free head, growing the pool first when it is empty; -1 when
// the memory cannot be had.
template <class Record>
int32_t TakeRecord(IndexPool<Record>& pool)
{
    if (pool.freeHead == kNone)
    {
        const int32_t grown = pool.capacity > 0 ? pool.capacity * 2 : 4;
        void* data = NavRealloc(pool.data, sizeof(Record) * size_t(grown));
        if (data == nullptr)
            return kNone;
        pool.data = static_cast<Record*>(data);
        const int32_t first = pool.capacity;
        // Just the added records are zeroed. A reused one keeps its former contents apart from
        // next, so the caller has to fill in every field it relies on.
        std::memset(&pool.data[first], 0, sizeof(Record) * size_t(grown - first));
        pool.capacity = grown;
        ChainFree(pool, first);
    }
    const int32_t index = pool.freeHead;
    pool.freeHead = NextOf(pool.data[index]);
    // Zero is a valid index, not the end mark, so the caller must set next before the record joins
    // a chain.
    SetNext(pool.data[index], 0);
    return index;
}

template <class Record>
void ReleaseRecord(IndexPool<Record>& pool, int32_t index)
{
    // The record goes to the front, so the last one released is the first taken again. This
    // overwrites next: whoever walks a chain must read it beforehand.
    SetNext(pool.data[index], pool.freeHead);
    pool.freeHead = index;
}

template <class Record>
void ResetPool(IndexPool<Record>& pool)
{
    if (pool.capacity == 0)
        return;
    // The free head is cleared first so that the rebuilt list ends in -1 instead of running into
    // the old one. The memory stays with the pool for reuse.
    pool.freeHead = kNone;
    ChainFree(pool, 0);
}

template <class Record>
void FreePool(IndexPool<Record>& pool)
{
    NavFree(pool.data);
    pool = {kNone, 0, nullptr};
}

// Returns to the slot's pool every link of a chain that the test picks.
template <class Test>
void DropFromChain(TileRuntimeLinks& storage, int32_t* head, Test picks)
{
    // Points at the index that leads to the current link, whether that is the head or the previous
    // link's next, so removing the first link needs no special case. Nothing in the loop grows the
    // pool, so the pointer stays valid.
    int32_t* at = head;
    while (*at != kNone)
    {
        NavLink& link = storage.links.data[*at];
        const int32_t index = *at;
        if (picks(link))
        {
            *at = int32_t(link.next);
            ReleaseRecord(storage.links, index);
        }
        else
            at = reinterpret_cast<int32_t*>(&link.next);
    }
}

// A link from the slot's pool at the front of a chain; false when none.
bool PrependRuntimeLink(TileRuntimeLinks& storage, int32_t* head, NavPolyRef target, uint8_t edge, uint8_t side)
{
    // Taking a record may move the link pool, so head must lie outside it. The callers pass heads
    // held in firstLinks or in a link record, which belong to other allocations.
    const int32_t index = TakeRecord(storage.links);
    if (index == kNone)
        return false;
    NavLink& link = storage.links.data[index];
    link.target = target;
    link.edge = edge;
    link.side = side;
    link.portalMin = link.portalMax = 0;
    link.next = uint32_t(*head);
    *head = index;
    return true;
}
} // namespace

void nmNavMesh::AdvanceChangeStamp()
{
    // Zero is skipped when the counter wraps round, so the stamp is never 0 after a change.
    if (++m_ChangeStamp == 0)
        m_ChangeStamp = 1;
    RenewGeometryStamp();
}

// Gives a slot one empty chain head per polygon and forgets its earlier run-time links. If the
// allocation fails, polygonCount becomes 0, and the range checks before firstLinks is read then
// treat the slot as having no chains.
void nmNavMesh::PrepareRuntimeLinks(int slot, int polygonCount)
{
    TileRuntimeLinks& storage = m_RuntimeLinks[slot];
    NavFree(storage.firstLinks);
    // At least one element is requested, so a tile without polygons does not look like a failed
    // allocation.
    storage.firstLinks = static_cast<int32_t*>(NavAlloc(sizeof(int32_t) * size_t(polygonCount > 0 ? polygonCount : 1)));
    storage.polygonCount = storage.firstLinks != nullptr ? polygonCount : 0;
    for (int i = 0; i < storage.polygonCount; ++i)
        storage.firstLinks[i] = kNone;
    ResetPool(storage.links);
    ResetPool(storage.records);
    storage.liveHead = kNone;
}

// Empties the slot but keeps the memory of both pools. The heads and the pools have to be reset
// together, or a head would lead into records already on the free list.
void nmNavMesh::ClearRuntimeLinks(int slot)
{
    TileRuntimeLinks& storage = m_RuntimeLinks[slot];
    storage.polygonCount = 0;
    NavFree(storage.firstLinks);
    storage.firstLinks = nullptr;
    storage.liveHead = kNone;
    ResetPool(storage.links);
    ResetPool(storage.records);
}

void nmNavMesh::DropRuntimeLinksBySide(int slot, uint8_t side)
{
    TileRuntimeLinks& storage = m_RuntimeLinks[slot];
    // Walks the polygons' chains alone; the chains that belong to the link records themselves are
    // not touched.
    for (int p = 0; p < storage.polygonCount; ++p)
        DropFromChain(storage, &storage.firstLinks[p], [side](const NavLink& link) { return link.side == side; });
}

void nmNavMesh::DropRuntimeLinksTo(int slot, uint32_t polygon, NavPolyRef target)
{
    TileRuntimeLinks& storage = m_RuntimeLinks[slot];
    // The unsigned comparison also turns away any number beyond the tile's polygons, such as that
    // of a run-time link.
    if (polygon < uint32_t(storage.polygonCount))
        DropFromChain(storage, &storage.firstLinks[polygon],
                      [target](const NavLink& link) { return link.target == target; });
}

// Finds a polygon near both points, stores a record in the start tile's slot and connects it to
// the polygons' chains. All tests on the points come before anything is taken from a pool, so a
// rejected link returns 0 and leaves the mesh as it was.
NavPolyRef nmNavMesh::AddRuntimeOffMeshLink(const float* start, const float* end, uint32_t userId, bool bidirectional,
                                            uint8_t area)
{
    if (m_TileCount == 0 || m_RuntimeLinks == nullptr || !std::isfinite(start[0]) || !std::isfinite(start[2]))
        return 0;
    int x, y;
    CellOf(start[0], start[2], &x, &y);
    nmMeshTile* startTile = const_cast<nmMeshTile*>(GetTileAt(x, y, 0));
    if (startTile == nullptr)
        return 0;
    const TileHeader& header = *startTile->header;
    // Tells whether the end point lies within the start tile or beyond one of its sides. In the
    // second case the end tile is the first neighbour on that side whose layer is 0.
    const uint8_t side = ClassifyOffMeshPoint(end, header.boundsMin, header.boundsMax);
    const nmMeshTile* endTile = startTile;
    if (side != kNavSideNone)
    {
        endTile = nullptr;
        const nmMeshTile* neighbours[kMaxTilesPerCell];
        const int count = GetNeighbourTilesAt(x, y, side, neighbours, kMaxTilesPerCell);
        for (int i = 0; i < count && endTile == nullptr; ++i)
            if (neighbours[i]->header->layer == 0)
                endTile = neighbours[i];
        if (endTile == nullptr)
            return 0;
    }

    const float radius = header.agentRadius, climb = header.agentClimb;
    const float extents[3] = {radius, climb, radius};
    float startPoint[3], endPoint[3];
    const NavPolyRef startPolygon = findNearestPolyInTile(startTile, start, extents, startPoint);
    const NavPolyRef endPolygon = findNearestPolyInTile(endTile, end, extents, endPoint);
    if (startPolygon == 0 || endPolygon == 0)
        return 0;
    // The search box only picks candidates by their bounds, so the real distances are checked
    // here: both points must lie within the agent radius horizontally and the climb height
    // vertically. The start tile's values apply to both ends.
    if (NavDistSqr2D(start, startPoint) > radius * radius || std::fabs(start[1] - startPoint[1]) > climb ||
        NavDistSqr2D(end, endPoint) > radius * radius || std::fabs(end[1] - endPoint[1]) > climb)
        return 0;

    const int startSlot = int(startTile - m_Slots);
    const int endSlot = int(endTile - m_Slots);
    TileRuntimeLinks& storage = m_RuntimeLinks[startSlot];
    const int32_t index = TakeRecord(storage.records);
    if (index == kNone)
        return 0;
    // A link's reference numbers it after the tile's polygons; past the
    // reference's polygon bits it would name another slot's polygon.
    if (uint64_t(header.polygonCount) + uint64_t(index) > uint64_t(m_PolyMask))
    {
        ReleaseRecord(storage.records, index);
        return 0;
    }
    // This reference stays valid to the end of the method, because the calls below grow link pools
    // and not the record pool.
    RuntimeOffMeshLink& record = storage.records.data[index];
    std::memset(&record, 0, sizeof(record));
    NavCopy(record.link.start, start);
    NavCopy(record.link.end, end);
    record.link.radius = radius;
    record.link.costOverride = -1.0f;
    record.link.flags = bidirectional ? kNavOffMeshBidirectional : 0;
    record.link.side = side;
    record.link.userId = userId;
    record.firstLink = kNone;
    NavCopy(record.startVertex, startPoint);
    NavCopy(record.endVertex, endPoint);
    // The area becomes a single flag bit, area 3 giving 8. From 32 on there is no such bit and the
    // shift would be undefined, so the flags are 0.
    record.polygonFlags = area < 32 ? (1u << area) : 0u;
    record.area = area;
    record.next = storage.liveHead;
    storage.liveHead = index;

    // In a tile with 10 polygons, record 2 gets polygon number 12. DecodeRuntimeLinkRef reverses
    // this by subtracting the polygon count.
    const NavPolyRef reference = GetTileRef(startTile) | NavPolyRef(header.polygonCount + index);
    // The record's own chain names both polygons, edge 0 for the start and edge 1 for the end,
    // even for a one-way link. GetOffMeshLinkEndPoints reads the direction from it, and removal
    // uses it to find the polygons to disconnect.
    PrependRuntimeLink(storage, &record.firstLink, startPolygon, 0, kNavSideNone);
    PrependRuntimeLink(storage, &record.firstLink, endPolygon, 1, kNavSideNone);
    const uint32_t startIndex = DecodePolygon(startPolygon);
    if (startIndex < uint32_t(storage.polygonCount))
        PrependRuntimeLink(storage, &storage.firstLinks[startIndex], reference, 0, kNavSideNone);
    // A one-way link leaves no entry of its own in the end polygon's chain, and that absence is
    // what IsRuntimeLinkReachable detects.
    if (bidirectional)
    {
        // Inside one tile the back link is a same-tile link, side "none".
        TileRuntimeLinks& endStorage = m_RuntimeLinks[endSlot];
        const uint32_t endIndex = DecodePolygon(endPolygon);
        // The back link carries the opposite side, four steps round the eight: 2 becomes 6, and 6
        // becomes 10 % 8 = 2.
        const uint8_t backSide = side == kNavSideNone ? kNavSideNone : uint8_t((side + 4) % 8);
        if (endIndex < uint32_t(endStorage.polygonCount))
            PrependRuntimeLink(endStorage, &endStorage.firstLinks[endIndex], reference, 1, backSide);
    }
    AdvanceChangeStamp();
    return reference;
}

RuntimeOffMeshLink* nmNavMesh::LiveRecord(NavPolyRef reference)
{
    int slot = 0, index = 0;
    if (GetTileByRef(reference) == nullptr || !DecodeRuntimeLinkRef(reference, &slot, &index))
        return nullptr;
    TileRuntimeLinks& storage = m_RuntimeLinks[slot];
    // A decoded index proves just that the record exists in the pool, and it may be a free one.
    // Walking the live list settles that, at a cost that grows with the slot's number of links.
    for (int32_t i = storage.liveHead; i != kNone; i = storage.records.data[i].next)
        if (i == index)
            return &storage.records.data[i];
    return nullptr;
}

const RuntimeOffMeshLink* nmNavMesh::GetRuntimeOffMeshLink(NavPolyRef reference) const
{
    return const_cast<nmNavMesh*>(this)->LiveRecord(reference);
}

// Disconnects the link from the polygons at both ends, then frees its chain, then the record
// itself. An unknown or already removed reference changes nothing and returns false.
bool nmNavMesh::RemoveRuntimeOffMeshLink(NavPolyRef reference)
{
    RuntimeOffMeshLink* record = LiveRecord(reference);
    if (record == nullptr)
        return false;
    const int slot = int(DecodeSlot(reference));
    TileRuntimeLinks& storage = m_RuntimeLinks[slot];
    for (int32_t i = record->firstLink; i != kNone;)
    {
        const NavLink& link = storage.links.data[i];
        // Read before the release below, which reuses next for the free list.
        const int32_t next = int32_t(link.next);
        // The target's tile may be gone by now, and then there is no chain to clean. A one-way
        // link's end polygon has no matching entry, so the call finds nothing to drop.
        if (GetTileByRef(link.target) != nullptr)
            DropRuntimeLinksTo(int(DecodeSlot(link.target)), DecodePolygon(link.target), reference);
        ReleaseRecord(storage.links, i);
        i = next;
    }
    record->firstLink = kNone;
    const int32_t index = int32_t(record - storage.records.data);
    // Takes the record off the live list while its next still holds the following live record;
    // releasing it first would divert the list into the free records.
    for (int32_t* at = &storage.liveHead; *at != kNone; at = &storage.records.data[*at].next)
        if (*at == index)
        {
            *at = record->next;
            break;
        }
    ReleaseRecord(storage.records, index);
    AdvanceChangeStamp();
    return true;
}

void nmNavMesh::ResetRuntimeLinks()
{
    for (int slot = 0; m_RuntimeLinks != nullptr && slot < m_SlotCount; ++slot)
    {
        TileRuntimeLinks& storage = m_RuntimeLinks[slot];
        ResetPool(storage.links);
        ResetPool(storage.records);
        storage.liveHead = kNone;
        // The heads must be emptied along with the pools, since their old indices now belong to
        // free links.
        for (int p = 0; p < storage.polygonCount; ++p)
            storage.firstLinks[p] = kNone;
    }
}

bool nmNavMesh::DecodeRuntimeLinkRef(NavPolyRef reference, int* slot, int* record) const
{
    const uint32_t s = DecodeSlot(reference);
    if (s >= uint32_t(m_SlotCount) || m_Slots[s].header == nullptr)
        return false;
    const uint32_t polygon = DecodePolygon(reference);
    const uint32_t count = uint32_t(m_Slots[s].header->polygonCount);
    // The first test keeps the unsigned subtraction from wrapping. With 10 polygons and a capacity
    // of 4, numbers 10 to 13 pass, whether or not those records are in use; LiveRecord checks that
    // afterwards.
    if (polygon < count || int64_t(polygon - count) >= m_RuntimeLinks[s].records.capacity)
        return false;
    *slot = int(s);
    *record = int(polygon - count);
    return true;
}

// The same call serves both kinds of reference: a number below the polygon count yields that
// polygon's chain, a higher one the chain of the run-time link it names. Null means an empty chain
// or an unknown reference.
const NavLink* nmNavMesh::GetFirstRuntimeLink(const nmMeshTile* tile, NavPolyRef reference) const
{
    if (m_RuntimeLinks == nullptr || tile == nullptr || tile->header == nullptr)
        return nullptr;
    const TileRuntimeLinks& storage = m_RuntimeLinks[tile - m_Slots];
    const uint32_t polygon = DecodePolygon(reference);
    int32_t first = kNone;
    if (polygon < uint32_t(tile->header->polygonCount))
        first = polygon < uint32_t(storage.polygonCount) ? storage.firstLinks[polygon] : kNone;
    else if (const RuntimeOffMeshLink* record = GetRuntimeOffMeshLink(reference))
        first = record->firstLink;
    return first != kNone ? &storage.links.data[first] : nullptr;
}

const NavLink* nmNavMesh::GetNextRuntimeLink(const nmMeshTile* tile, const NavLink* link) const
{
    if (m_RuntimeLinks == nullptr || link == nullptr || int32_t(link->next) == kNone)
        return nullptr;
    // Indices count within one slot's pool, so the tile must be the one given to
    // GetFirstRuntimeLink. The pointer returned lasts until that pool grows.
    return &m_RuntimeLinks[tile - m_Slots].links.data[link->next];
}

bool nmNavMesh::IsRuntimeLinkReachable(NavPolyRef polygon, NavPolyRef link) const
{
    // The chain test applies to a step from an ordinary polygon onto a run-time link. When the
    // target is no such link, or the step leaves from one, the answer is true without a search.
    if (GetRuntimeOffMeshLink(link) == nullptr || GetRuntimeOffMeshLink(polygon) != nullptr)
        return true;
    const nmMeshTile* tile = GetTileByRef(polygon);
    for (const NavLink* l = GetFirstRuntimeLink(tile, polygon); l != nullptr; l = GetNextRuntimeLink(tile, l))
        if (l->target == link)
            return true;
    return false;
}
