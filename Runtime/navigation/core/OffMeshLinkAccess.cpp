// Reading and changing one off-mesh link of either kind: baked (an
// off-mesh polygon of a tile) or made at run time.
#include "Runtime/navigation/core/TiledNavMesh.h"

// Finds a baked link's record from its polygon's place in the tile. On failure, for a ground
// polygon or a runtime link for instance, the outputs are left as they were.
bool nmNavMesh::GetStaticOffMeshLink(NavPolyRef reference, const StaticOffMeshLink** record,
                                     const NavPolygon** polygon) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* found = nullptr;
    if (NavStatusFailed(GetTileAndPolyByRef(reference, &tile, &found)) || found->Type() != kNavPolygonOffMesh)
        return false;
    const int index = int(found - tile->polygons) - tile->header->offMeshBase;
    if (index < 0 || index >= tile->header->offMeshLinkCount)
        return false;
    *record = &tile->offMeshLinks[index];
    *polygon = found;
    return true;
}

// Only baked links can be renamed here. The change stamp stays as it is, since the id plays no
// part in filtering or cost.
NavStatus nmNavMesh::SetOffMeshLinkUserId(NavPolyRef reference, uint32_t userId)
{
    const StaticOffMeshLink* record = nullptr;
    const NavPolygon* polygon = nullptr;
    if (!GetStaticOffMeshLink(reference, &record, &polygon))
        return kNavFailure;
    const_cast<StaticOffMeshLink*>(record)->userId = userId;
    return kNavSuccess;
}

NavStatus nmNavMesh::GetOffMeshLinkUserId(NavPolyRef reference, uint32_t* userId) const
{
    // Runtime links are tried first; any other reference has to be a baked link.
    if (const RuntimeOffMeshLink* runtime = GetRuntimeOffMeshLink(reference))
    {
        *userId = runtime->link.userId;
        return kNavSuccess;
    }
    const StaticOffMeshLink* record = nullptr;
    const NavPolygon* polygon = nullptr;
    if (!GetStaticOffMeshLink(reference, &record, &polygon))
        return kNavFailure;
    *userId = record->userId;
    return kNavSuccess;
}

NavStatus nmNavMesh::SetOffMeshLinkCostOverride(NavPolyRef reference, float cost)
{
    // Every negative cost becomes exactly -1, the value the cost functions compare with. So -0.5
    // removes the override, while 0 is kept and makes the link free to cross.
    const float stored = cost < 0.0f ? -1.0f : cost;
    if (RuntimeOffMeshLink* runtime = LiveRecord(reference))
        runtime->link.costOverride = stored;
    else
    {
        const StaticOffMeshLink* record = nullptr;
        const NavPolygon* polygon = nullptr;
        if (!GetStaticOffMeshLink(reference, &record, &polygon))
            return kNavFailure;
        const_cast<StaticOffMeshLink*>(record)->costOverride = stored;
    }
    // Reached only after a write, so a reference that names no link leaves the stamp alone.
    AdvanceChangeStamp();
    return kNavSuccess;
}

// Switches a baked link through its polygon's flags, which the filter's include mask is tested
// against. Active on layer 3 stores 8; inactive stores 0, which no mask can match.
NavStatus nmNavMesh::SetOffMeshLinkActive(NavPolyRef reference, bool active)
{
    const StaticOffMeshLink* record = nullptr;
    const NavPolygon* polygon = nullptr;
    if (!GetStaticOffMeshLink(reference, &record, &polygon))
        return kNavFailure;
    const unsigned area = polygon->Area();
    // Layers of 32 and up have no bit in the mask, so such a link stays off even when asked to be
    // active. The range check also keeps the shift defined.
    const_cast<NavPolygon*>(polygon)->flags = active && area < 32 ? (1u << area) : 0u;
    AdvanceChangeStamp();
    return kNavSuccess;
}

// A runtime link always reports as activated. For a baked link the state is read back from the
// flags that SetOffMeshLinkActive writes, and the kind from the polygon's last vertex slot.
bool nmNavMesh::GetOffMeshLinkInfo(NavPolyRef reference, uint32_t* userId, uint16_t* linkKind, bool* activated) const
{
    if (const RuntimeOffMeshLink* runtime = GetRuntimeOffMeshLink(reference))
    {
        *userId = runtime->link.userId;
        *linkKind = runtime->linkKind;
        *activated = true;
        return true;
    }
    const StaticOffMeshLink* record = nullptr;
    const NavPolygon* polygon = nullptr;
    if (!GetStaticOffMeshLink(reference, &record, &polygon))
        return false;
    *userId = record->userId;
    *linkKind = polygon->vertices[5];
    *activated = polygon->flags != 0;
    return true;
}

// Index of a baked link among its tile's off-mesh records, or -1. GetOffMeshLinkRef goes the other
// way.
int nmNavMesh::GetOffMeshLinkIndex(NavPolyRef reference) const
{
    const StaticOffMeshLink* record = nullptr;
    const NavPolygon* polygon = nullptr;
    if (!GetStaticOffMeshLink(reference, &record, &polygon))
        return -1;
    const nmMeshTile* tile = GetTileByRef(reference);
    return int(polygon - tile->polygons) - tile->header->offMeshBase;
}

// The slot must hold a tile and the index must be below its offMeshLinkCount. With a base of 40,
// index 2 names polygon 42.
NavPolyRef nmNavMesh::GetOffMeshLinkRef(int slot, int index) const
{
    const nmMeshTile& tile = m_Slots[slot];
    return EncodePolyRef(tile.salt, uint32_t(slot), uint32_t(tile.header->offMeshBase + index));
}
