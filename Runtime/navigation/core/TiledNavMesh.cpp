/*
 * Keeps navigation tiles in a fixed array of slots and finds them by grid cell through hash
 * buckets, or by references that pack salt, slot and polygon into 32 bits. Init sizes the arrays
 * and bit fields; InitFromTileSet and LoadTileFromSet then copy tiles out of a stored blob and
 * hand them to AddTile, which points a slot into the tile's data and links it with its cell and
 * the eight cells around it. RemoveTile undoes this and changes the slot's salt, so references to
 * the removed tile stop matching. A slot is either on the free list or in one bucket chain, and
 * both use the same next field.
 */
#include "Runtime/navigation/core/TiledNavMesh.h"

#include <atomic>
#include <cstring>
#include <new>

#include "Runtime/navigation/core/NavMemory.h"
#include "Runtime/navigation/core/TileDataCheck.h"

namespace
{
// Gives 1 for 0, 8 for 5 and 8 for 8. The loop stops at the top bit because one more shift would
// make power 0 and never end; a value above 0x80000000 therefore gives 0, which callers must
// expect.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t power = 1;
    while (power < value && power != 0x80000000u)
        power <<= 1;
    return power < value ? 0 : power;
}

// The 64-bit shift keeps the comparison defined up to 32 bits. 128 gives 7; 0 and 1 both give 0.
int Log2OfPowerOfTwo(uint32_t value)
{
    int bits = 0;
    while ((1ull << bits) < value)
        ++bits;
    return bits;
}

// Shifts of 32 or more give 0 rather than the undefined result.
uint32_t ShiftLeft(uint32_t value, int shift) { return shift >= 32 ? 0 : value << shift; }
uint32_t LowMask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

// One entry of a set at offset (entries are not aligned: read by copy);
// false when the entry or its data runs past the blob.
bool EntryAt(const unsigned char* set, size_t size, size_t offset, NavTileSetEntry* entry,
             const unsigned char** data)
{
    // Each subtraction follows a test that it cannot go below zero. Written as offset + size sums,
    // the tests could wrap and let a huge entry pass.
    if (offset > size || size - offset < sizeof(NavTileSetEntry))
        return false;
    std::memcpy(entry, set + offset, sizeof(NavTileSetEntry));
    if (size - offset - sizeof(NavTileSetEntry) < entry->dataSize)
        return false;
    *data = set + offset + sizeof(NavTileSetEntry);
    return true;
}

// The header is copied out rather than cast, so the blob needs no alignment. With 20 bytes after
// the header and 8-byte entry heads, a count of 2 passes and 3 is refused.
NavStatus CheckSetHeader(const void* set, size_t size, NavTileSetHeader* header)
{
    if (set == nullptr || size < sizeof(NavTileSetHeader))
        return kNavFailure | kNavInvalidParam;
    std::memcpy(header, set, sizeof(NavTileSetHeader));
    if (header->magic != kNavTileSetMagic)
        return kNavFailure | kNavWrongMagic;
    if (header->version != kNavTileSetVersion)
        return kNavFailure | kNavWrongVersion;
    // Every entry takes at least its 8-byte head: a count the blob cannot
    // hold would size the slot arrays from garbage.
    if (header->tileCount < 0 || uint64_t(header->tileCount) > (size - sizeof(NavTileSetHeader)) / sizeof(NavTileSetEntry))
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

// Copies one entry's bytes into a block the mesh will own and adds it.
NavStatus AddEntryCopy(nmNavMesh& mesh, const unsigned char* bytes, uint32_t size, NavPolyRef lastReference)
{
    // The mesh takes the block over only when AddTile succeeds. AddTile's failing returns all come
    // before it stores the pointer, so on failure the block is still owned here and is freed. A
    // size above the int range turns negative in the cast and AddTile refuses it.
    auto* copy = static_cast<unsigned char*>(NavAlloc(size));
    if (copy == nullptr)
        return kNavFailure | kNavOutOfMemory;
    std::memcpy(copy, bytes, size);
    const NavStatus status = mesh.AddTile(copy, int(size), kNavOwnsTileData, lastReference, nullptr);
    if (NavStatusFailed(status))
        NavFree(copy);
    return status;
}
} // namespace

nmNavMesh* CreateTiledNavMesh()
{
    void* memory = NavAlloc(sizeof(nmNavMesh));
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(nmNavMesh));
    // Built in place in NavAlloc memory, so the mesh must end through DestroyTiledNavMesh, which
    // runs the destructor and then NavFree, and not through delete.
    auto* mesh = new (memory) nmNavMesh;
    mesh->m_ChangeStamp = 1;
    mesh->RenewGeometryStamp();
    return mesh;
}

void DestroyTiledNavMesh(nmNavMesh* mesh)
{
    if (mesh == nullptr)
        return;
    for (int i = 0; mesh->m_RuntimeLinks != nullptr && i < mesh->m_SlotCount; ++i)
    {
        TileRuntimeLinks& storage = mesh->m_RuntimeLinks[i];
        NavFree(storage.firstLinks);
        NavFree(storage.links.data);
        NavFree(storage.records.data);
    }
    NavFree(mesh->m_RuntimeLinks);
    // Only blocks added with kNavOwnsTileData belong to the mesh; other tile data stays with
    // whoever passed it in. RemoveTile zeroes a slot's flags, so data it has already freed is not
    // freed again here.
    for (int i = 0; mesh->m_Slots != nullptr && i < mesh->m_SlotCount; ++i)
        if ((mesh->m_Slots[i].flags & kNavOwnsTileData) != 0)
            NavFree(mesh->m_Slots[i].data);
    NavFree(mesh->m_Slots);
    NavFree(mesh->m_Buckets);
    mesh->~nmNavMesh();
    NavFree(mesh);
}

NavStatus nmNavMesh::Init(const TileGridParams& params, int slotCount)
{
    RenewGeometryStamp();
    std::memcpy(m_Origin, params.origin, sizeof(m_Origin));
    m_TileWidth = params.tileWidth;
    m_TileHeight = params.tileHeight;
    m_SlotCount = slotCount;
    // About four slots share a bucket: 100 slots give 25, rounded up to 32 buckets. The size must
    // be a power of two because BucketOf masks the hash instead of dividing.
    m_HashSize = int32_t(NextPowerOfTwo(uint32_t(slotCount / 4)));
    if (m_HashSize < 1)
        m_HashSize = 1;
    m_HashMask = m_HashSize - 1;

    m_RuntimeLinks = static_cast<TileRuntimeLinks*>(NavAlloc(sizeof(TileRuntimeLinks) * size_t(slotCount)));
    if (m_RuntimeLinks == nullptr)
        return kNavFailure | kNavOutOfMemory;
    // The chains hold indices, where 0 is a real entry, so -1 marks an empty one.
    for (int i = 0; i < slotCount; ++i)
        m_RuntimeLinks[i] = {0, nullptr, {-1, 0, nullptr}, {-1, 0, nullptr}, -1};
    m_Slots = static_cast<nmMeshTile*>(NavAlloc(sizeof(nmMeshTile) * size_t(slotCount)));
    m_Buckets = static_cast<nmMeshTile**>(NavAlloc(sizeof(nmMeshTile*) * size_t(m_HashSize)));
    if (m_Slots == nullptr || m_Buckets == nullptr)
        return kNavFailure | kNavOutOfMemory;
    std::memset(m_Slots, 0, sizeof(nmMeshTile) * size_t(slotCount));
    std::memset(m_Buckets, 0, sizeof(nmMeshTile*) * size_t(m_HashSize));
    m_FreeSlot = nullptr;
    // Filled from the last slot down, so the free list hands out slot 0 first. Salts start at 1
    // because slot 0 with salt 0 would encode as reference 0, which means no tile.
    for (int i = slotCount - 1; i >= 0; --i)
    {
        m_Slots[i].salt = 1;
        m_Slots[i].next = m_FreeSlot;
        m_FreeSlot = &m_Slots[i];
    }

    // The 32 bits of a reference are shared out here. With 100 tiles and 4096 polygons, the tile
    // part takes 7 bits (128), the polygon part 12 and the salt the other 13. Salt 1, slot 3,
    // polygon 5 is then 1 << 19 | 3 << 12 | 5 = 536581.
    m_TileBits = Log2OfPowerOfTwo(NextPowerOfTwo(uint32_t(params.maxTiles < 1 ? 1 : params.maxTiles)));
    m_PolyBits = Log2OfPowerOfTwo(NextPowerOfTwo(uint32_t(params.maxPolygons < 1 ? 1 : params.maxPolygons)));
    m_SaltBits = 32 - m_TileBits - m_PolyBits;
    if (m_SaltBits > 31)
        m_SaltBits = 31;
    // A shift by 32 or more is undefined, so a field with no room left gets shift 0 and mask 0 and
    // decodes as 0.
    const bool saltShiftedOut = m_PolyBits + m_TileBits >= 32, slotShiftedOut = m_PolyBits >= 32;
    m_SaltShift = saltShiftedOut ? 0 : uint32_t(m_PolyBits + m_TileBits);
    m_SaltMask = saltShiftedOut ? 0 : LowMask(m_SaltBits);
    m_SlotShift = slotShiftedOut ? 0 : uint32_t(m_PolyBits);
    m_SlotMask = slotShiftedOut ? 0 : LowMask(m_TileBits);
    m_PolyMask = LowMask(m_PolyBits);
    // Fewer than 10 salt bits would make a slot's salts repeat too soon: 12 tile bits and 11
    // polygon bits leave 9 and fail, while 12 and 10 just pass. The arrays allocated above stay
    // with the mesh until DestroyTiledNavMesh.
    if (m_SaltBits < 10)
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

NavStatus nmNavMesh::InitFromTileSet(const void* set, size_t size)
{
    NavTileSetHeader header;
    const NavStatus headerStatus = CheckSetHeader(set, size, &header);
    if (NavStatusFailed(headerStatus))
        return headerStatus;
    // An empty set succeeds without Init, so there are no slots or buckets; that is why the cell
    // lookups test m_Buckets for null.
    if (header.tileCount == 0)
    {
        m_TileCount = 0;
        return kNavSuccess;
    }
    // There are exactly as many slots as entries, empty entries included. A stored reference whose
    // slot is tileCount or higher makes AddTile fail, which ends the load with the earlier tiles
    // still in the mesh.
    const NavStatus initStatus = Init(header.params, header.tileCount);
    if (NavStatusFailed(initStatus))
        return initStatus;

    const auto* bytes = static_cast<const unsigned char*>(set);
    size_t offset = sizeof(NavTileSetHeader);
    for (int i = 0; i < header.tileCount; ++i)
    {
        const unsigned char* data = nullptr;
        NavTileSetEntry fields;
        if (!EntryAt(bytes, size, offset, &fields, &data))
            return kNavFailure | kNavInvalidParam;
        if (fields.tileRef != 0 && fields.dataSize != 0)
        {
            const NavStatus status = AddEntryCopy(*this, data, fields.dataSize, fields.tileRef);
            if (NavStatusFailed(status))
                return status;
        }
        // Skipped entries still take up their head and data, so the offset moves on for them too:
        // with an 8-byte head and 100 bytes of data, by 108. EntryAt has already shown that this
        // stays within the blob.
        offset += sizeof(NavTileSetEntry) + fields.dataSize;
    }
    return kNavSuccess;
}

NavStatus nmNavMesh::LoadTileFromSet(const void* set, size_t size, int n)
{
    NavTileSetHeader header;
    const NavStatus headerStatus = CheckSetHeader(set, size, &header);
    if (NavStatusFailed(headerStatus))
        return headerStatus;
    if (n < 0 || n >= header.tileCount || n >= m_SlotCount)
        return kNavFailure;

    // Entries are stored under their references, in any order: the one to
    // restore is the entry whose reference names slot n.
    const auto* bytes = static_cast<const unsigned char*>(set);
    size_t offset = sizeof(NavTileSetHeader);
    const unsigned char* found = nullptr;
    NavTileSetEntry fields = {0, 0};
    for (int i = 0; i < header.tileCount; ++i)
    {
        const unsigned char* data = nullptr;
        if (!EntryAt(bytes, size, offset, &fields, &data))
            return kNavFailure | kNavInvalidParam;
        // The stored reference is split with this mesh's bit widths, not with the params in the
        // set's header.
        if (fields.tileRef != 0 && fields.dataSize != 0 && DecodeSlot(fields.tileRef) == uint32_t(n))
        {
            found = data;
            break;
        }
        offset += sizeof(NavTileSetEntry) + fields.dataSize;
    }
    if (found == nullptr)
        return kNavFailure;

    nmMeshTile& slot = m_Slots[n];
    // AddTile refuses a cell and layer already in use and can only take a slot from the free list,
    // so the present tile has to go first. Removing it also advances slot.salt, which is read
    // again below.
    if (slot.header != nullptr)
    {
        const NavStatus removed = RemoveTile(GetTileRef(&slot), nullptr, nullptr);
        if (NavStatusFailed(removed))
            return removed;
    }
    // The slot's current salt, so the restored tile lands in slot n with the
    // next salt whatever else is on the free list.
    return AddEntryCopy(*this, found, fields.dataSize, EncodePolyRef(slot.salt, uint32_t(n), 0));
}

void nmNavMesh::RenewGeometryStamp()
{
    // Shared by every mesh, so that a mesh made where another was freed
    // never repeats its stamps.
    static std::atomic<uint64_t> s_LastStamp{0};
    // fetch_add returns the old value, so the first stamp is 1. Relaxed order is enough because
    // only uniqueness matters; the counter guards no other memory.
    m_GeometryStamp = s_LastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

NavStatus nmNavMesh::AddTile(unsigned char* data, int dataSize, uint32_t flags, NavPolyRef lastReference,
                             NavPolyRef* outReference)
{
    if (dataSize < 0)
        return kNavFailure | kNavInvalidParam;
    // The limit is one more than the highest polygon index a reference can hold, 4096 for 12
    // polygon bits. The check must come first, since the header's counts are used below without
    // further tests.
    const NavStatus checked = CheckTileData(data, size_t(dataSize), LowMask(m_PolyBits) + 1u);
    if (NavStatusFailed(checked))
        return checked;
    auto* header = reinterpret_cast<TileHeader*>(data);
    // A cell may hold several tiles, but only one for each layer.
    if (GetTileAt(header->x, header->y, header->layer) != nullptr)
        return kNavFailure;
    // Renewed before a slot is found, so the stamp can change even when the call then fails. A new
    // stamp does not prove that a tile was added.
    RenewGeometryStamp();

    nmMeshTile* tile = nullptr;
    if (lastReference != 0)
    {
        const uint32_t slot = DecodeSlot(lastReference);
        const uint32_t salt = DecodeSalt(lastReference);
        // Salt 0 is never given out: in slot 0 it would make the tile's reference equal to the
        // null reference.
        if (salt == 0)
            return kNavFailure | kNavInvalidParam;
        if (slot >= uint32_t(m_SlotCount))
            return kNavFailure | kNavOutOfMemory;
        nmMeshTile* previous = nullptr;
        // Walks the free list to find the wanted slot together with its predecessor, which is
        // needed to unhook it. A slot in use is not on the list, so the walk ends with tile null
        // and the call fails.
        for (nmMeshTile* candidate = m_FreeSlot; candidate != nullptr; candidate = candidate->next)
        {
            if (candidate == &m_Slots[slot])
            {
                tile = candidate;
                break;
            }
            previous = candidate;
        }
        if (tile == nullptr)
            return kNavFailure | kNavOutOfMemory;
        (previous != nullptr ? previous->next : m_FreeSlot) = tile->next;
        tile->next = nullptr;
        // Taking over the old salt makes references saved before the tile was unloaded match
        // again.
        tile->salt = salt;
    }
    else
    {
        if (m_FreeSlot == nullptr)
            return kNavFailure | kNavOutOfMemory;
        // Without a reference, the slot most recently freed is used, with the salt RemoveTile left
        // in it.
        tile = m_FreeSlot;
        m_FreeSlot = tile->next;
        tile->next = nullptr;
    }

    // The free list has let go of next by now, so it can carry the bucket chain. New tiles go in
    // at the head.
    const int bucket = BucketOf(header->x, header->y);
    tile->next = m_Buckets[bucket];
    m_Buckets[bucket] = tile;

    // The sections follow each other without gaps, in this order, and each start depends on the
    // sizes before it. Nothing is copied: the slot points into data, which must stay in place
    // until the tile is removed.
    unsigned char* cursor = data + sizeof(TileHeader);
    tile->vertices = reinterpret_cast<float*>(cursor);
    cursor += 12 * size_t(header->vertexCount);
    tile->polygons = reinterpret_cast<NavPolygon*>(cursor);
    cursor += sizeof(NavPolygon) * size_t(header->polygonCount);
    tile->links = reinterpret_cast<NavLink*>(cursor);
    cursor += sizeof(NavLink) * size_t(header->linkCapacity);
    tile->detailMeshes = reinterpret_cast<DetailSubMesh*>(cursor);
    cursor += sizeof(DetailSubMesh) * size_t(header->detailMeshCount);
    tile->detailVertices = reinterpret_cast<float*>(cursor);
    cursor += 12 * size_t(header->detailVertexCount);
    tile->detailTriangles = reinterpret_cast<DetailTriangle*>(cursor);
    cursor += sizeof(DetailTriangle) * size_t(header->detailTriangleCount);
    tile->nodes = header->nodeCount > 0 ? reinterpret_cast<BoundsNode*>(cursor) : nullptr;
    cursor += sizeof(BoundsNode) * size_t(header->nodeCount);
    tile->offMeshLinks = reinterpret_cast<StaticOffMeshLink*>(cursor);

    // The links live in the tile's own data, so adding a tile writes to that block and whatever
    // next values it held are lost. With a capacity of 3 the chain is 0, 1, 2, end; with none the
    // head is kNavNullLink at once.
    tile->freeLinkHead = header->linkCapacity > 0 ? 0 : kNavNullLink;
    for (int k = 0; k < header->linkCapacity; ++k)
        tile->links[k].next = k + 1 < header->linkCapacity ? uint32_t(k + 1) : kNavNullLink;

    // From here on the slot counts as occupied. The cell lookups pass over slots with a null
    // header, even when they are in a bucket.
    tile->header = header;
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;

    LinkInternalEdges(tile);
    LinkOwnOffMeshLinks(tile);
    // Neighbours are linked both ways, because a link is stored in the tile it starts from. Side
    // -1 stands for tiles of the same cell.
    nmMeshTile* others[kMaxTilesPerCell];
    const int sameCell = GetTilesAtMutable(header->x, header->y, others, kMaxTilesPerCell);
    for (int i = 0; i < sameCell; ++i)
    {
        if (others[i] == tile)
            continue;
        LinkBorderEdges(tile, others[i], -1);
        LinkBorderEdges(others[i], tile, -1);
        LinkIncomingOffMeshLinks(tile, others[i], -1);
        LinkIncomingOffMeshLinks(others[i], tile, -1);
    }
    for (int d = 0; d < 8; ++d)
    {
        const int count = NeighbourTilesMutable(header->x, header->y, d, others, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
        {
            LinkBorderEdges(tile, others[i], d);
            // Directions run round the cell, so adding 4 gives the opposite one: direction 1 steps
            // by (1, 1) and direction 5 by (-1, -1).
            LinkBorderEdges(others[i], tile, (d + 4) % 8);
            LinkIncomingOffMeshLinks(tile, others[i], d);
            LinkIncomingOffMeshLinks(others[i], tile, (d + 4) % 8);
        }
    }

    if (outReference != nullptr)
        *outReference = GetTileRef(tile);
    PrepareRuntimeLinks(int(tile - m_Slots), header->polygonCount);
    ++m_TileCount;
    return kNavSuccess;
}

NavStatus nmNavMesh::RemoveTile(NavPolyRef reference, unsigned char** outData, int* outDataSize)
{
    if (reference == 0)
        return kNavFailure | kNavInvalidParam;
    const uint32_t slot = DecodeSlot(reference);
    if (slot >= uint32_t(m_SlotCount))
        return kNavFailure | kNavInvalidParam;
    nmMeshTile* tile = &m_Slots[slot];
    RenewGeometryStamp();
    // An empty slot whose salt matches is refused before anything changes.
    if (tile->salt != DecodeSalt(reference) || tile->header == nullptr)
        return kNavFailure | kNavInvalidParam;

    // Back links of runtime links that start in this tile go with it.
    nmMeshTile* others[kMaxTilesPerCell];
    // This has to run while the header is still set, since the cell comes from it. The neighbour
    // in direction d sees this tile on side (d + 4) % 8.
    for (int d = 0; d < 8; ++d)
    {
        const int count = NeighbourTilesMutable(tile->header->x, tile->header->y, d, others, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
            DropRuntimeLinksBySide(int(others[i] - m_Slots), uint8_t((d + 4) % 8));
    }
    ClearRuntimeLinks(int(slot));

    // Leaves the bucket before next is reused for the free list; otherwise the chain would run on
    // into free slots.
    const int bucket = BucketOf(tile->header->x, tile->header->y);
    nmMeshTile* previous = nullptr;
    for (nmMeshTile* current = m_Buckets[bucket]; current != nullptr; current = current->next)
    {
        if (current == tile)
        {
            (previous != nullptr ? previous->next : m_Buckets[bucket]) = tile->next;
            break;
        }
        previous = current;
    }

    const int sameCell = GetTilesAtMutable(tile->header->x, tile->header->y, others, kMaxTilesPerCell);
    for (int i = 0; i < sameCell; ++i)
        if (others[i] != tile)
            UnlinkBorderEdges(others[i], tile);
    for (int d = 0; d < 8; ++d)
    {
        const int count = NeighbourTilesMutable(tile->header->x, tile->header->y, d, others, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
            UnlinkBorderEdges(others[i], tile);
    }

    // Data the mesh owns is freed and the caller gets null and size 0. Data it does not own is
    // handed back through outData, and the caller is responsible for it again.
    if ((tile->flags & kNavOwnsTileData) != 0)
    {
        NavFree(tile->data);
        tile->data = nullptr;
        tile->dataSize = 0;
    }
    if (outData != nullptr)
        *outData = tile->data;
    if (outDataSize != nullptr)
        *outDataSize = tile->dataSize;

    // A null header is what marks a slot as free, so it is cleared only after the last use of the
    // cell coordinates above.
    tile->header = nullptr;
    tile->flags = 0;
    tile->freeLinkHead = 0;
    tile->polygons = nullptr;
    tile->vertices = nullptr;
    tile->links = nullptr;
    tile->detailMeshes = nullptr;
    tile->detailVertices = nullptr;
    tile->detailTriangles = nullptr;
    tile->nodes = nullptr;
    tile->offMeshLinks = nullptr;
    tile->data = nullptr;
    tile->dataSize = 0;

    // The new salt makes references to the removed tile fail. It wraps within its bits and skips
    // 0: with 10 bits, 1023 + 1 masks to 0 and becomes 1, so a very old reference can match again
    // after 1023 removals.
    tile->salt = (tile->salt + 1) & SaltMask();
    if (tile->salt == 0)
        tile->salt = 1;
    tile->next = m_FreeSlot;
    m_FreeSlot = tile;
    --m_TileCount;
    return kNavSuccess;
}

int nmNavMesh::BucketOf(int x, int y) const
{
    // Unsigned arithmetic makes negative cells and overflow wrap in a defined way. With 32
    // buckets, cell (1, 0) falls in bucket 3 and (0, 1) in bucket 1. Different cells can share a
    // bucket, so lookups must still compare x and y.
    const uint32_t hash = uint32_t(x) * 0x8DA6B343u + uint32_t(y) * 0xD8163841u;
    return int(hash & uint32_t(m_HashMask));
}

uint32_t nmNavMesh::SaltMask() const { return LowMask(m_SaltBits); }

NavPolyRef nmNavMesh::EncodePolyRef(uint32_t salt, uint32_t slot, uint32_t polygon) const
{
    // The parts are not masked here: one wider than its field would spill into the next, so
    // callers must pass values within the widths set by Init.
    return ShiftLeft(salt, m_PolyBits + m_TileBits) | ShiftLeft(slot, m_PolyBits) | polygon;
}

NavPolyRef nmNavMesh::GetTileRef(const nmMeshTile* tile) const
{
    if (tile == nullptr)
        return 0;
    return EncodePolyRef(tile->salt, uint32_t(tile - m_Slots), 0);
}

int nmNavMesh::GetTilesAt(int x, int y, const nmMeshTile** tiles, int capacity) const
{
    if (m_Buckets == nullptr)
        return 0;
    // Tiles beyond capacity are left out without a sign, so a result equal to capacity may mean
    // there are more.
    int count = 0;
    for (const nmMeshTile* tile = m_Buckets[BucketOf(x, y)]; tile != nullptr; tile = tile->next)
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && count < capacity)
            tiles[count++] = tile;
    return count;
}

int nmNavMesh::GetTilesAtMutable(int x, int y, nmMeshTile** tiles, int capacity)
{
    // The cast only takes back the const that GetTilesAt adds; the pointers lead to this mesh's
    // own slots, which a non-const method may change.
    return GetTilesAt(x, y, const_cast<const nmMeshTile**>(tiles), capacity);
}

const nmMeshTile* nmNavMesh::GetTileAt(int x, int y, int layer) const
{
    if (m_Buckets == nullptr)
        return nullptr;
    for (const nmMeshTile* tile = m_Buckets[BucketOf(x, y)]; tile != nullptr; tile = tile->next)
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && tile->header->layer == layer)
            return tile;
    return nullptr;
}

int nmNavMesh::GetNeighbourTilesAt(int x, int y, int direction, const nmMeshTile** tiles, int capacity) const
{
    static const int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kStepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    // Grid cells wrap at the ends of the int range rather than overflow.
    if (direction >= 0 && direction < 8)
    {
        x = int(uint32_t(x) + uint32_t(kStepX[direction]));
        y = int(uint32_t(y) + uint32_t(kStepY[direction]));
    }
    return GetTilesAt(x, y, tiles, capacity);
}

int nmNavMesh::NeighbourTilesMutable(int x, int y, int direction, nmMeshTile** tiles, int capacity)
{
    return GetNeighbourTilesAt(x, y, direction, const_cast<const nmMeshTile**>(tiles), capacity);
}

const nmMeshTile* nmNavMesh::GetTileByRef(NavPolyRef reference) const
{
    if (reference == 0)
        return nullptr;
    const uint32_t slot = DecodeSlot(reference);
    // Only slot and salt are compared and the polygon part is ignored. A free slot whose salt
    // matches is returned too, so callers must test header before using the tile's sections.
    if (slot >= uint32_t(m_SlotCount) || m_Slots[slot].salt != DecodeSalt(reference))
        return nullptr;
    return &m_Slots[slot];
}

void nmNavMesh::GetTileAndPolyByRefUnchecked(NavPolyRef reference, const nmMeshTile** tile,
                                             const NavPolygon** polygon) const
{
    // For references already known to be valid, with no tile removed since. Neither slot, salt nor
    // polygon index is tested here.
    const nmMeshTile& found = m_Slots[DecodeSlot(reference)];
    *tile = &found;
    *polygon = &found.polygons[DecodePolygon(reference)];
}

// Accepts a reference only while its salt is current, its slot holds a tile and its index is below
// the polygon count. A plain tile reference passes as well, as polygon 0, when the tile has
// polygons.
bool nmNavMesh::IsValidPolyRef(NavPolyRef reference) const
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    return !NavStatusFailed(GetTileAndPolyByRef(reference, &tile, &polygon));
}
