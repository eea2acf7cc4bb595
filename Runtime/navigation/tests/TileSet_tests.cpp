/*
 * Loads stored tile sets into a navigation mesh and checks what the mesh accepts, refuses and
 * reports. One group of tests edits bytes of a set at fixed offsets and compares the load status.
 * The other drives a mesh directly through Init, AddTile, RemoveTile and LoadTileFromSet, watching
 * how references, salts and links change. The offset helpers walk the set's own size fields, so a
 * test has to find its offsets before it damages those fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "Runtime/navigation/core/NavMemory.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

namespace
{
using navtest::GetU32;
using navtest::LoadedMesh;
using navtest::PutU32;
using navtest::ReadScene;

// The set header fills bytes 0 to 39: magic, version and tile count, then the grid parameters from
// 12 on, which end with the tile limit at 32 and the polygon limit at 36.
constexpr size_t kFirstEntry = 40;
// An entry is a 4-byte reference and a 4-byte data size, followed by the tile's data.
constexpr size_t kFirstTile = kFirstEntry + 8;

int BitsFor(uint32_t count)
{
    // The smallest width whose range covers count values: 1 needs 0 bits, 9 needs 4 and 1024 needs
    // exactly 10.
    int bits = 0;
    while ((1u << bits) < count)
        ++bits;
    return bits;
}

// The low bits of a stored reference: polygon and slot fields.
int FieldBits(const std::vector<unsigned char>& set, int* polyBits)
{
    *polyBits = BitsFor(GetU32(set, 36));
    return *polyBits + BitsFor(GetU32(set, 32));
}

// Tiles differ in size, so entry n is reached only by stepping over the n before it. The sizes are
// followed unchecked, which needs an undamaged set and n no greater than the tile count.
size_t EntryOffset(const std::vector<unsigned char>& set, int n)
{
    size_t offset = kFirstEntry;
    for (int i = 0; i < n; ++i)
        offset += 8 + GetU32(set, offset + 4);
    return offset;
}

// The first tile holding an off-mesh link, and its off-mesh polygon's
// vertex indices, for damaging the links' layout.
size_t LinkedTile(const std::vector<unsigned char>& set)
{
    for (uint32_t n = 0; n < GetU32(set, 8); ++n)
    {
        const size_t tile = EntryOffset(set, int(n)) + 8;
        if (GetU32(set, tile + 52) > 0)
            return tile;
    }
    // Offset 0 is the set's own magic and can't be a tile, so it serves as "none found".
    return 0;
}

// Skips the 104-byte tile header, 12 bytes a vertex and 36 bytes a polygon, then the 4 bytes ahead
// of a polygon's vertex indices. With 10 vertices, polygon 2 has its indices at 104 + 120 + 72 + 4
// = 300 from the tile.
size_t PolygonVertices(const std::vector<unsigned char>& set, size_t tile, uint32_t polygon)
{
    return tile + 104 + 12 * size_t(GetU32(set, tile + 28)) + 36 * size_t(polygon) + 4;
}

void PutU16(std::vector<unsigned char>& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = uint8_t(value);
    bytes[offset + 1] = uint8_t(value >> 8);
}

// The tile's link's two ends moved to vertices a and b.
void MoveLinkEnds(std::vector<unsigned char>& s, uint32_t a, uint32_t b)
{
    const size_t tile = LinkedTile(s);
    // The tile header holds the index of its first off-mesh polygon at 56; that polygon's first
    // two vertex indices are the link's ends.
    const size_t ends = PolygonVertices(s, tile, GetU32(s, tile + 56));
    PutU16(s, ends, a);
    PutU16(s, ends + 2, b);
}

struct MalformedSet
{
    const char* what;
    std::function<void(std::vector<unsigned char>&)> damage;
    // Compared as a whole value, so a set refused for another reason than the intended one still
    // fails the test.
    NavStatus expected;
};

TEST(NavTileSet, MalformedSetsAreRefusedWithTheirStatus)
{
    const std::vector<unsigned char> maze = ReadScene("maze.navtiles");
    // The cases write into the first tile's header without checking bounds, so the set must reach
    // at least to that header's end.
    ASSERT_GT(maze.size(), kFirstTile + 104);
    const MalformedSet cases[] = {
        {"set magic", [](auto& s) { PutU32(s, 0, 0x12345678); }, 0x80000001},
        {"set version", [](auto& s) { PutU32(s, 4, 2); }, 0x80000002},
        {"tile magic", [](auto& s) { PutU32(s, kFirstTile, 0x444E4157); }, 0x80000001},
        {"tile version", [](auto& s) { PutU32(s, kFirstTile + 4, 12); }, 0x80000002},
        {"a second tile in the first one's cell",
         [](auto& s) {
             // The tile's cell is stored as x at 8 and y at 12 of its header; copying both puts
             // two tiles in one cell.
             const size_t second = EntryOffset(s, 1) + 8;
             PutU32(s, second + 8, GetU32(s, kFirstTile + 8));
             PutU32(s, second + 12, GetU32(s, kFirstTile + 12));
         },
         0x80000000},
        {"a stored slot past the slot count",
         [](auto& s) {
             // Nine slots in four slot bits: slot 12 is out of range.
             int polyBits = 0;
             FieldBits(s, &polyBits);
             // OR can only add bits, so whatever slot was stored, the field ends up at 12 or more.
             PutU32(s, kFirstEntry, GetU32(s, kFirstEntry) | (12u << polyBits));
         },
         0x80000004},
        {"a stored reference with salt 0",
         [](auto& s) {
             // Slot 1's: slot 0's would be reference 0, an empty entry.
             int polyBits = 0;
             const size_t second = EntryOffset(s, 1);
             // Keeps the polygon and slot fields and clears the salt above them. With 7 polygon
             // bits and 4 slot bits the mask would be 0x7FF.
             PutU32(s, second, GetU32(s, second) & ((1u << FieldBits(s, &polyBits)) - 1));
         },
         0x80000008},
        {"a tile count the blob cannot hold", [](auto& s) { PutU32(s, 8, 0x7FFFFFFF); }, 0x80000008},
        {"the last entry cut short", [](auto& s) { s.resize(s.size() - 5); }, 0x80000008},
        {"an entry running past the blob", [](auto& s) { PutU32(s, kFirstEntry + 4, 0x7FFFFFFF); }, 0x80000008},
        {"a polygon count beyond the data", [](auto& s) { PutU32(s, kFirstTile + 24, 0x7000); }, 0x80000008},
        {"a negative vertex count", [](auto& s) { PutU32(s, kFirstTile + 28, 0xFFFFFFFF); }, 0x80000008},
        {"a vertex index past the vertices",
         [](auto& s) {
             const size_t polygons = kFirstTile + 104 + 12 * GetU32(s, kFirstTile + 28);
             // Indices are stored low byte first, so this makes the first vertex index 0x7FFF.
             s[polygons + 4] = 0xFF;
             s[polygons + 5] = 0x7F;
         },
         0x80000008},
        {"a neighbour past the polygons",
         [](auto& s) {
             const size_t polygons = kFirstTile + 104 + 12 * GetU32(s, kFirstTile + 28);
             // Neighbours follow the six 2-byte vertex indices, at 16. 0x70FF leaves the top bit
             // clear, so it is read as a polygon of this tile and not as a portal.
             s[polygons + 16] = 0xFF;
             s[polygons + 17] = 0x70;
         },
         0x80000008},
        {"a portal to a diagonal direction",
         [](auto& s) {
             const size_t polygons = kFirstTile + 104 + 12 * GetU32(s, kFirstTile + 28);
             // Gives 0x8001: the top bit marks a portal, and the low bits name direction 1, a
             // diagonal.
             s[polygons + 16] = 0x01;
             s[polygons + 17] = 0x80;
         },
         0x80000008},
        {"a bounds node escaping past the tree",
         [](auto& s) {
             const uint32_t nodes = GetU32(s, kFirstTile + 48);
             const size_t end = kFirstTile + GetU32(s, kFirstEntry + 4);
             const size_t links = 40 * GetU32(s, kFirstTile + 52);
             // The 16-byte bounds nodes lie just before the 40-byte links that end the tile, so
             // the first node is found from the back. Its last field, when negative, is an escape
             // distance: with 5 nodes this writes -6, one step further than the tree's end.
             PutU32(s, end - links - 16 * nodes + 12, uint32_t(-int32_t(nodes + 1)));
         },
         0x80000008},
        // Carving takes a tile's link ends from its last vertices, two a link.
        {"a link's ends among the ground vertices", [](auto& s) { MoveLinkEnds(s, 0, 1); }, 0x80000008},
        {"a link's ends one vertex before the last two",
         [](auto& s) {
             // With 20 vertices the link should own 18 and 19; this moves its ends to 17 and 18,
             // which overlaps the right range by one and so tests its exact start.
             const uint32_t v = GetU32(s, LinkedTile(s) + 28);
             MoveLinkEnds(s, v - 3, v - 2);
         },
         0x80000008},
        {"a ground polygon on a link's end",
         [](auto& s) {
             const size_t tile = LinkedTile(s);
             // The last vertex belongs to the link, so ground polygon 0 must not use it.
             PutU16(s, PolygonVertices(s, tile, 0), GetU32(s, tile + 28) - 1);
         },
         0x80000008},
    };
    // Without a linked tile the offset would be 0, and the link cases would write through the
    // set's header instead of a tile.
    ASSERT_NE(LinkedTile(maze), 0u);
    for (const MalformedSet& c : cases)
    {
        // Each case damages its own copy, so no damage carries over to the next.
        std::vector<unsigned char> set = maze;
        c.damage(set);
        LoadedMesh loaded(set);
        EXPECT_EQ(loaded.status, c.expected) << c.what;
    }
}

TEST(NavTileSet, EmptyAndSkippedEntries)
{
    std::vector<unsigned char> set = ReadScene("maze.navtiles");
    {
        LoadedMesh loaded(set);
        ASSERT_EQ(loaded.status, kNavSuccess);
        EXPECT_EQ(loaded.mesh->TileCount(), 9);
    }
    // An entry with reference 0 holds no tile; the next is still found after it.
    PutU32(set, kFirstEntry, 0);
    {
        LoadedMesh loaded(set);
        EXPECT_EQ(loaded.status, kNavSuccess);
        EXPECT_EQ(loaded.mesh->TileCount(), 8);
        EXPECT_EQ(loaded.mesh->GetTileAt(0, 0, 0), nullptr);
        EXPECT_NE(loaded.mesh->GetTileAt(1, 0, 0), nullptr);
    }
    // Only the 40-byte header is left, with its count set to 0 to match: a set without tiles is
    // valid and gives an empty mesh.
    std::vector<unsigned char> empty(set.begin(), set.begin() + 40);
    PutU32(empty, 8, 0);
    LoadedMesh loaded(empty);
    EXPECT_EQ(loaded.status, kNavSuccess);
    EXPECT_EQ(loaded.mesh->TileCount(), 0);
}

TEST(NavTileSet, TilesAtTheEndsOfTheGridRangeLoad)
{
    // Their neighbour cells wrap instead of overflowing.
    std::vector<unsigned char> set = ReadScene("halves.navtiles");
    // Puts x at the largest and y at the smallest 32-bit signed value, so x + 1 and y - 1 both
    // leave the range.
    PutU32(set, kFirstTile + 8, 0x7FFFFFFF);
    PutU32(set, kFirstTile + 12, 0x80000000);
    LoadedMesh loaded(set);
    EXPECT_EQ(loaded.status, kNavSuccess);
    EXPECT_NE(loaded.mesh->GetTileAt(0x7FFFFFFF, int(0x80000000), 0), nullptr);
}

// A reference has 32 bits. The polygon and slot fields take what their limits need and the salt
// gets the rest, up to 31 bits: 9 tiles and 100 polygons take 4 + 7, which leaves 21.
TEST(NavTileSet, ReferenceFieldWidths)
{
    struct Case
    {
        int maxTiles, maxPolygons;
        int tileBits, polyBits, saltBits;
        NavStatus status;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 31, kNavSuccess},
        {9, 100, 4, 7, 21, kNavSuccess},
        {1024, 4096, 10, 12, 10, kNavSuccess},
        {2048, 4096, 11, 12, 9, kNavFailure | kNavInvalidParam},
    };
    for (const Case& c : cases)
    {
        nmNavMesh* mesh = CreateTiledNavMesh();
        TileGridParams params = {{0, 0, 0}, 16, 16, c.maxTiles, c.maxPolygons};
        EXPECT_EQ(mesh->Init(params, 3), c.status) << c.maxTiles << " x " << c.maxPolygons;
        // The widths are checked after a refused Init too, so Init has to store them before it
        // returns the failure.
        EXPECT_EQ(mesh->TileBits(), c.tileBits);
        EXPECT_EQ(mesh->PolyBits(), c.polyBits);
        EXPECT_EQ(mesh->SaltBits(), c.saltBits);
        DestroyTiledNavMesh(mesh);
    }
}

TEST(NavTileSet, RestoringEverySlotGivesBackTheSameMesh)
{
    // The layered set stores its entries in reverse slot order: the entry
    // restored into slot n is the one stored under slot n, not entry n.
    const std::vector<unsigned char> set = ReadScene("layered.navtiles");
    LoadedMesh loaded(set);
    ASSERT_EQ(loaded.status, kNavSuccess);
    const auto before = navtest::Triangulation(*loaded.mesh);
    ASSERT_FALSE(before.empty());
    for (int n = 0; n < loaded.mesh->SlotCount(); ++n)
    {
        // Read before the restore, which replaces the slot's tile and so makes this reference
        // stale.
        const NavPolyRef old = loaded.mesh->GetTileRef(loaded.mesh->GetTile(n));
        ASSERT_EQ(loaded.mesh->LoadTileFromSet(set.data(), set.size(), n), kNavSuccess) << n;
        const NavPolyRef now = loaded.mesh->GetTileRef(loaded.mesh->GetTile(n));
        EXPECT_NE(old, now) << "the restored tile has the next salt";
        EXPECT_FALSE(loaded.mesh->IsValidPolyRef(old));
        EXPECT_TRUE(loaded.mesh->IsValidPolyRef(now));
    }
    EXPECT_EQ(navtest::Triangulation(*loaded.mesh), before);
    // Slots run from 0 to SlotCount() - 1, so the count itself is the first slot refused.
    EXPECT_EQ(loaded.mesh->LoadTileFromSet(set.data(), set.size(), loaded.mesh->SlotCount()), kNavFailure);
}

TEST(NavTileSet, RemovingRefusesStaleAndEmptySlots)
{
    const std::vector<unsigned char> set = ReadScene("layered.navtiles");
    LoadedMesh loaded(set);
    ASSERT_EQ(loaded.status, kNavSuccess);
    nmNavMesh& mesh = *loaded.mesh;
    const NavPolyRef reference = mesh.GetTileRef(mesh.GetTile(0));
    // Neither starting value is one RemoveTile should give back, so the null and 0 below prove
    // that it wrote both outputs.
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    int size = -1;
    ASSERT_EQ(mesh.RemoveTile(reference, &data, &size), kNavSuccess);
    EXPECT_EQ(data, nullptr) << "the mesh owned and freed the data";
    EXPECT_EQ(size, 0);
    const int tiles = mesh.TileCount();
    EXPECT_EQ(mesh.RemoveTile(reference, nullptr, nullptr), kNavFailure | kNavInvalidParam) << "stale salt";
    // Carries the salt the slot has now, after the removal. The salt matches, so the refusal can
    // only come from the slot being empty.
    const NavPolyRef emptyWithSalt = mesh.EncodePolyRef(mesh.GetTile(0)->salt, 0, 0);
    EXPECT_EQ(mesh.RemoveTile(emptyWithSalt, nullptr, nullptr), kNavFailure | kNavInvalidParam) << "empty slot";
    EXPECT_EQ(mesh.RemoveTile(0, nullptr, nullptr), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(mesh.TileCount(), tiles);
}

TEST(NavTileSet, SaltWrapsToOneNeverZeroAndCarvingKeepsTheReference)
{
    const std::vector<unsigned char> set = ReadScene("halves.navtiles");
    const size_t size = GetU32(set, kFirstEntry + 4);
    nmNavMesh* mesh = CreateTiledNavMesh();
    TileGridParams params = {{0, 0, 0}, 8, 8, 1024, 4096};
    ASSERT_EQ(mesh->Init(params, 2), kNavSuccess);
    // 1024 tiles take 10 bits and 4096 polygons 12, leaving 10 for the salt: the shortest cycle
    // Init allows, which keeps the loop below small.
    ASSERT_EQ(mesh->SaltBits(), 10);
    // Each add needs a fresh block from NavAlloc, because kNavOwnsTileData hands it to the mesh,
    // which frees it on removal. Passing 0 as the last reference leaves the choice of reference to
    // the mesh.
    auto add = [&](NavPolyRef last) {
        auto* copy = static_cast<unsigned char*>(NavAlloc(size));
        std::memcpy(copy, set.data() + kFirstTile, size);
        NavPolyRef reference = 0;
        EXPECT_EQ(mesh->AddTile(copy, int(size), kNavOwnsTileData, last, &reference), kNavSuccess);
        return reference;
    };
    const NavPolyRef first = add(0);
    NavPolyRef current = first;
    // The salt starts at 1. 1022 removals take it to 1023, and the last one would give 1024, which
    // is 0 in ten bits; it becomes 1 instead, since salt 0 in slot 0 would make a null reference.
    for (int i = 0; i < 1023; ++i)
    {
        ASSERT_EQ(mesh->RemoveTile(current, nullptr, nullptr), kNavSuccess);
        current = add(0);
        ASSERT_NE(mesh->DecodeSalt(current), 0u);
    }
    EXPECT_EQ(current, first) << "2^10 - 1 removals bring the salt back to 1";
    // This removal moves the salt on to 2, so getting the same reference back below shows that the
    // add put it back to 1.
    ASSERT_EQ(mesh->RemoveTile(current, nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(add(current), current) << "an add with the last reference restores its salt";
    DestroyTiledNavMesh(mesh);
}

TEST(NavTileSet, HashSizeFollowsTheSlotCount)
{
    // The expected sizes fit a quarter of the slots, rounded down, then raised to a power of two
    // and at least 1: 40 gives 10, then 16; 9 gives 2.
    const std::pair<int, int> cases[] = {{1, 1}, {3, 1}, {40, 16}, {9, 2}};
    for (const auto& [slots, buckets] : cases)
    {
        nmNavMesh* mesh = CreateTiledNavMesh();
        TileGridParams params = {{0, 0, 0}, 8, 8, 64, 64};
        ASSERT_EQ(mesh->Init(params, slots), kNavSuccess);
        EXPECT_EQ(mesh->HashSize(), buckets) << slots;
        DestroyTiledNavMesh(mesh);
    }
}
} // namespace

namespace
{
TEST(NavTileSet, AJumpLandsInTheOtherLayerOfItsCell)
{
    // The maze's tile with the jump, added again as layer 1 of the same
    // cell: the jump ends in this cell, so the same-cell pass lands its end
    // on the other layer too.
    const std::vector<unsigned char> set = ReadScene("maze.navtiles");
    nmNavMesh* mesh = CreateTiledNavMesh();
    TileGridParams params;
    // The grid parameters are stored in the set header just as the struct lays them out, so they
    // are copied whole.
    std::memcpy(&params, set.data() + 12, sizeof(params));
    params.maxTiles = 16;
    // Ten slots: one for each of the maze's nine tiles and one for the added layer. The raised
    // limit of 16 still fits four slot bits.
    ASSERT_EQ(mesh->Init(params, 10), kNavSuccess);
    std::vector<unsigned char> jumpTile;
    const int count = int(GetU32(set, 8));
    for (int n = 0; n < count; ++n)
    {
        const size_t entry = EntryOffset(set, n);
        const uint32_t size = GetU32(set, entry + 4);
        std::vector<unsigned char> data(set.begin() + long(entry + 8), set.begin() + long(entry + 8 + size));
        // The jump is in cell (2, 2). Its data is kept aside because the block given to the mesh
        // is no longer the test's to change.
        if (GetU32(data, 8) == 2 && GetU32(data, 12) == 2)
            jumpTile = data;
        auto* copy = static_cast<unsigned char*>(NavAlloc(size));
        std::memcpy(copy, data.data(), size);
        ASSERT_EQ(mesh->AddTile(copy, int(size), kNavOwnsTileData, 0, nullptr), kNavSuccess);
    }
    ASSERT_FALSE(jumpTile.empty());
    // The tile header stores the layer at 16; cell and geometry stay the same.
    PutU32(jumpTile, 16, 1);
    auto* upper = static_cast<unsigned char*>(NavAlloc(jumpTile.size()));
    std::memcpy(upper, jumpTile.data(), jumpTile.size());
    NavPolyRef upperRef = 0;
    ASSERT_EQ(mesh->AddTile(upper, int(jumpTile.size()), kNavOwnsTileData, 0, &upperRef), kNavSuccess);

    const nmMeshTile* lower = mesh->GetTileAt(2, 2, 0);
    ASSERT_NE(lower, nullptr);
    const NavPolygon& jump = lower->polygons[lower->header->offMeshBase];
    int endsBelow = 0, endsAbove = 0;
    // A polygon's links form a list by index through next, ended by kNavNullLink.
    for (uint32_t k = jump.firstLink; k != kNavNullLink; k = lower->links[k].next)
    {
        const NavLink& link = lower->links[k];
        // Edge 1 is the jump's far end; links of its start are left out of the count.
        if (link.edge != 1)
            continue;
        EXPECT_EQ(link.side, kNavSideNone);
        (mesh->DecodeSlot(link.target) == mesh->DecodeSlot(upperRef) ? endsAbove : endsBelow) += 1;
    }
    EXPECT_EQ(endsBelow, 1) << "its own layer";
    EXPECT_EQ(endsAbove, 1) << "the other layer of the cell";
    DestroyTiledNavMesh(mesh);
}
} // namespace
