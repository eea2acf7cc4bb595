#pragma once
#include <cstddef>
#include <cstdint>

#include "Runtime/navigation/core/NavStatus.h"
#include "Runtime/navigation/core/NavTileFormat.h"

/// One tile slot: the tile's header and its section views into the data,
/// or a free slot (header null) on the free-slot list.
struct nmMeshTile
{
    uint32_t salt;
    uint32_t freeLinkHead;
    TileHeader* header;
    NavPolygon* polygons;
    float* vertices;
    NavLink* links;
    DetailSubMesh* detailMeshes;
    float* detailVertices;
    DetailTriangle* detailTriangles;
    BoundsNode* nodes;
    StaticOffMeshLink* offMeshLinks;
    unsigned char* data;
    int32_t dataSize;
    uint32_t flags;
    nmMeshTile* next;
};

/// A link made at run time between two world points; kept beside the
/// tiles, in the start tile's slot.
struct RuntimeOffMeshLink
{
    /// Start, end, radius (the start tile's agent radius), cost override,
    /// polygon 0, the bidirectional flag, the end tile's side, user ID: as
    /// a baked link has them.
    StaticOffMeshLink link;
    int32_t firstLink;
    float startVertex[3];
    float endVertex[3];
    uint16_t linkKind;
    uint32_t polygonFlags;
    uint8_t area;
    int32_t next;
};

/// Records threaded through their next field; grows by doubling (4 first)
/// and never shrinks.
template <class Record>
struct IndexPool
{
    int32_t freeHead;
    int32_t capacity;
    Record* data;
};

/// The run-time link storage of one slot: per-polygon chains of links into
/// runtime links, the link and record pools, and the live records.
struct TileRuntimeLinks
{
    int32_t polygonCount;
    int32_t* firstLinks;
    IndexPool<NavLink> links;
    IndexPool<RuntimeOffMeshLink> records;
    int32_t liveHead;
};

/// Receives the polygons a box search finds, at most 32 of one tile a call.
class nmQueryCallback
{
public:
    virtual ~nmQueryCallback() = default;
    virtual void ProcessPolygons(const nmMeshTile* tile, const NavPolyRef* references, const NavPolygon** polygons,
                                 int count) = 0;
};

/// The run-time navigation mesh: tiles in a fixed number of slots, found
/// through a hash of their grid cells, linked to each other when added.
/// It takes no locks: changes and queries are made one at a time.
class nmNavMesh
{
public:
    static constexpr int kMaxTilesPerCell = 32;

    NavStatus Init(const TileGridParams& params, int slotCount);
    /// Reads a whole tile set of size bytes; entries are checked against
    /// the blob's end and each tile's data before the mesh touches it.
    NavStatus InitFromTileSet(const void* set, size_t size);
    /// Restores the tile that the set stored under slot n.
    NavStatus LoadTileFromSet(const void* set, size_t size, int n);
    NavStatus AddTile(unsigned char* data, int dataSize, uint32_t flags, NavPolyRef lastReference,
                      NavPolyRef* outReference);
    NavStatus RemoveTile(NavPolyRef reference, unsigned char** outData, int* outDataSize);

    NavPolyRef GetTileRef(const nmMeshTile* tile) const;
    const nmMeshTile* GetTile(int slot) const { return &m_Slots[slot]; }
    nmMeshTile* GetTile(int slot) { return &m_Slots[slot]; }
    const nmMeshTile* GetTileAt(int x, int y, int layer) const;
    int GetTilesAt(int x, int y, const nmMeshTile** tiles, int capacity) const;
    int GetNeighbourTilesAt(int x, int y, int direction, const nmMeshTile** tiles, int capacity) const;
    const nmMeshTile* GetTileByRef(NavPolyRef reference) const;
    NavStatus GetTileAndPolyByRef(NavPolyRef reference, const nmMeshTile** tile, const NavPolygon** polygon) const
    {
        if (reference == 0)
            return kNavFailure;
        const uint32_t slot = DecodeSlot(reference);
        const uint32_t index = DecodePolygon(reference);
        if (slot >= uint32_t(m_SlotCount))
            return kNavFailure | kNavInvalidParam;
        const nmMeshTile& found = m_Slots[slot];
        if (found.salt != DecodeSalt(reference) || found.header == nullptr ||
            index >= uint32_t(found.header->polygonCount))
            return kNavFailure | kNavInvalidParam;
        *tile = &found;
        *polygon = &found.polygons[index];
        return kNavSuccess;
    }
    void GetTileAndPolyByRefUnchecked(NavPolyRef reference, const nmMeshTile** tile,
                                      const NavPolygon** polygon) const;
    bool IsValidPolyRef(NavPolyRef reference) const;

    // Polygon search.
    NavStatus QueryPolygons(const float* centre, const float* extents, nmQueryCallback& callback) const;
    void QueryPolygonsInTile(const nmMeshTile* tile, const float* centre, const float* extents,
                             nmQueryCallback& callback) const;
    NavPolyRef findNearestPolyInTile(const nmMeshTile* tile, const float* centre, const float* extents,
                                     float* nearestPoint) const;
    bool ClosestPointOnPolyInTile(const nmMeshTile* tile, unsigned polygonIndex, const float* position,
                                  float* closest) const;
    NavStatus GetOffMeshLinkEndPoints(NavPolyRef previous, NavPolyRef link, float* start, float* end) const;

    // Runtime off-mesh links and the accessors of off-mesh links of both kinds.
    NavPolyRef AddRuntimeOffMeshLink(const float* start, const float* end, uint32_t userId, bool bidirectional,
                                     uint8_t area);
    /// Refuses (false, nothing touched) a reference that names no live link.
    bool RemoveRuntimeOffMeshLink(NavPolyRef reference);
    void ResetRuntimeLinks();
    const RuntimeOffMeshLink* GetRuntimeOffMeshLink(NavPolyRef reference) const;
    bool DecodeRuntimeLinkRef(NavPolyRef reference, int* slot, int* record) const;
    bool GetStaticOffMeshLink(NavPolyRef reference, const StaticOffMeshLink** record,
                              const NavPolygon** polygon) const;
    const NavLink* GetFirstRuntimeLink(const nmMeshTile* tile, NavPolyRef reference) const;
    const NavLink* GetNextRuntimeLink(const nmMeshTile* tile, const NavLink* link) const;
    bool IsRuntimeLinkReachable(NavPolyRef polygon, NavPolyRef link) const;
    NavStatus SetOffMeshLinkUserId(NavPolyRef reference, uint32_t userId);
    NavStatus GetOffMeshLinkUserId(NavPolyRef reference, uint32_t* userId) const;
    NavStatus SetOffMeshLinkCostOverride(NavPolyRef reference, float cost);
    NavStatus SetOffMeshLinkActive(NavPolyRef reference, bool active);
    bool GetOffMeshLinkInfo(NavPolyRef reference, uint32_t* userId, uint16_t* linkKind, bool* activated) const;
    int GetOffMeshLinkIndex(NavPolyRef reference) const;
    NavPolyRef GetOffMeshLinkRef(int slot, int index) const;

    /// The grid cell of a world position; cells past the int range, or of
    /// a grid without size, saturate instead of overflowing.
    void CellOf(float x, float z, int* column, int* row) const;

    // References.
    NavPolyRef EncodePolyRef(uint32_t salt, uint32_t slot, uint32_t polygon) const;
    uint32_t DecodeSalt(NavPolyRef reference) const { return (reference >> m_SaltShift) & m_SaltMask; }
    uint32_t DecodeSlot(NavPolyRef reference) const { return (reference >> m_SlotShift) & m_SlotMask; }
    uint32_t DecodePolygon(NavPolyRef reference) const { return reference & m_PolyMask; }

    int SlotCount() const { return m_SlotCount; }
    int TileCount() const { return m_TileCount; }
    int HashSize() const { return m_HashSize; }
    uint32_t ChangeStamp() const { return m_ChangeStamp; }
    /// A number no other state of any mesh has had, taken anew whenever a
    /// tile is added or removed or the change stamp advances: what was read
    /// from the tiles (a corridor's portals) holds while it stays.
    uint64_t GeometryStamp() const { return m_GeometryStamp; }
    const float* Origin() const { return m_Origin; }
    float TileWidth() const { return m_TileWidth; }
    float TileHeight() const { return m_TileHeight; }
    int SaltBits() const { return m_SaltBits; }
    int TileBits() const { return m_TileBits; }
    int PolyBits() const { return m_PolyBits; }

    friend nmNavMesh* CreateTiledNavMesh();
    friend void DestroyTiledNavMesh(nmNavMesh* mesh);

private:
    // Link building, in the order adding a tile runs it.
    void LinkInternalEdges(nmMeshTile* tile);
    void LinkOwnOffMeshLinks(nmMeshTile* tile);
    void LinkBorderEdges(nmMeshTile* tile, nmMeshTile* target, int direction);
    void LinkIncomingOffMeshLinks(nmMeshTile* tile, nmMeshTile* target, int side);
    void UnlinkBorderEdges(nmMeshTile* tile, const nmMeshTile* removed);
    int FindBorderPolys(const float* va, const float* vb, const nmMeshTile* target, int side,
                        NavPolyRef* references, float* ranges, int capacity) const;

    int GetTilesAtMutable(int x, int y, nmMeshTile** tiles, int capacity);
    int NeighbourTilesMutable(int x, int y, int direction, nmMeshTile** tiles, int capacity);
    int BucketOf(int x, int y) const;
    void AdvanceChangeStamp();
    void RenewGeometryStamp();
    RuntimeOffMeshLink* LiveRecord(NavPolyRef reference);
    void PrepareRuntimeLinks(int slot, int polygonCount);
    void ClearRuntimeLinks(int slot);
    void DropRuntimeLinksBySide(int slot, uint8_t side);
    void DropRuntimeLinksTo(int slot, uint32_t polygon, NavPolyRef target);
    uint32_t SaltMask() const;

    TileRuntimeLinks* m_RuntimeLinks;
    float m_Origin[3];
    float m_TileWidth;
    float m_TileHeight;
    int32_t m_SlotCount;
    int32_t m_HashSize;
    int32_t m_HashMask;
    int32_t m_TileCount;
    nmMeshTile** m_Buckets;
    nmMeshTile* m_FreeSlot;
    nmMeshTile* m_Slots;
    int32_t m_SaltBits;
    int32_t m_TileBits;
    int32_t m_PolyBits;
    // The bit widths as shifts below 32 and masks, so that a reference
    // decodes in two operations; a field shifted out entirely decodes as 0.
    uint32_t m_SaltShift;
    uint32_t m_SlotShift;
    uint32_t m_SaltMask;
    uint32_t m_SlotMask;
    uint32_t m_PolyMask;
    uint32_t m_ChangeStamp;
    uint64_t m_GeometryStamp;
};

/// The three corners of a polygon's detail triangle: indices below the
/// polygon's vertex count name its own vertices, the rest its detail ones.
inline void DetailTriangleCorners(const nmMeshTile* tile, const NavPolygon& polygon, const DetailSubMesh& mesh,
                                  const DetailTriangle& triangle, const float* corners[3])
{
    for (int k = 0; k < 3; ++k)
    {
        const uint16_t index = triangle.vertices[k];
        corners[k] = index < polygon.vertexCount
                         ? &tile->vertices[polygon.vertices[index] * 3]
                         : &tile->detailVertices[(mesh.firstVertex + index - polygon.vertexCount) * 3];
    }
}

/// Finds the polygon whose closest point is nearest a centre among those a
/// box search hands over; with an include mask, only polygons whose flags
/// share a bit with it.
class NearestPolygonQuery : public nmQueryCallback
{
public:
    NearestPolygonQuery(const nmNavMesh& mesh, const float* centre, const uint32_t* includeMask)
        : m_Mesh(mesh), m_Centre(centre), m_IncludeMask(includeMask)
    {
    }
    void ProcessPolygons(const nmMeshTile* tile, const NavPolyRef* references, const NavPolygon** polygons,
                         int count) override;

    NavPolyRef nearest = 0;
    float nearestDistance = 3.4028235e38f;
    float nearestPoint[3] = {0.0f, 0.0f, 0.0f};

private:
    const nmNavMesh& m_Mesh;
    const float* m_Centre;
    const uint32_t* m_IncludeMask;
};

/// A zeroed mesh with change stamp 1, or null without memory.
nmNavMesh* CreateTiledNavMesh();
void DestroyTiledNavMesh(nmNavMesh* mesh);
