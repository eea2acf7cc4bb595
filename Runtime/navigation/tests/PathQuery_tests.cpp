/*
 * Checks nmNavMeshQuery's path search and straight path on baked scenes, mostly by comparing two
 * ways to one result: sliced against whole searches, cached against uncached portals. A test calls
 * Load first, which fills the mesh and the query that the fixture's helpers share. Corridor then
 * takes polygon centres as end points and drives begin, advance and end in that order. The
 * remaining tests pin down status bits, buffer limits, a tile removed in mid-search and the
 * navigation allocation count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/navigation/core/NavMemory.h"
#include "Runtime/navigation/core/NavTileFormat.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

namespace
{
using navtest::DefaultFilter;
using navtest::LoadedMesh;
using navtest::PolygonRef;
using navtest::ReadScene;

// A query over one scene, destroyed with the fixture.
class NavPathQuery : public ::testing::Test
{
protected:
    // The node count is the size of the query's search pool; a small one makes the search run out.
    void Load(const char* scene, int nodes = 4096)
    {
        m_Set = ReadScene(scene);
        m_Mesh = std::make_unique<LoadedMesh>(m_Set);
        ASSERT_EQ(m_Mesh->status, kNavSuccess);
        m_Query = nmNavMeshQuery::create(m_Mesh->mesh, nodes);
        ASSERT_NE(m_Query, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the query goes before the mesh it was
    // created on.
    void TearDown() override { nmNavMeshQuery::destroy(m_Query); }

    // The centre of a polygon of the tile at (x, y).
    std::vector<float> Centre(NavPolyRef reference) const
    {
        const nmMeshTile* tile = nullptr;
        const NavPolygon* polygon = nullptr;
        EXPECT_EQ(m_Mesh->mesh->GetTileAndPolyByRef(reference, &tile, &polygon), kNavSuccess);
        std::vector<float> centre(3, 0.0f);
        // The mean of the vertices: x values 0, 3 and 6 give 3.
        for (int j = 0; j < polygon->vertexCount; ++j)
            for (int k = 0; k < 3; ++k)
                centre[k] += tile->vertices[polygon->vertices[j] * 3 + k] / float(polygon->vertexCount);
        return centre;
    }

    // Runs one search to its end and returns the status of endPathSearch, with path cut to the
    // polygons found. The slice is the step budget of each advance; maxPath limits only what is
    // copied out.
    NavStatus Corridor(NavPolyRef from, NavPolyRef to, std::vector<NavPolyRef>& path, int maxPath = 4096,
                       int slice = 65535)
    {
        const std::vector<float> a = Centre(from), b = Centre(to);
        NavStatus status = m_Query->beginPathSearch(from, to, a.data(), b.data(), &m_Filter);
        // A search that fails or finishes in beginPathSearch skips the loop, and endPathSearch
        // still collects its result.
        while (NavStatusInProgress(status))
            status = m_Query->advancePathSearch(slice, nullptr);
        path.assign(size_t(maxPath), 0);
        int count = 0;
        status = m_Query->endPathSearch(path.data(), &count, maxPath);
        path.resize(size_t(count));
        return status;
    }

    std::vector<unsigned char> m_Set;
    std::unique_ptr<LoadedMesh> m_Mesh;
    nmNavMeshQuery* m_Query = nullptr;
    nmQueryFilter m_Filter = DefaultFilter();
};

// The search in one large slice is the reference; where the work is interrupted must change
// neither the status nor the polygons.
TEST_F(NavPathQuery, SlicedSearchGivesTheSameCorridor)
{
    Load("maze.navtiles");
    const NavPolyRef from = PolygonRef(*m_Mesh->mesh, 0, 0, 0);
    const NavPolyRef to = PolygonRef(*m_Mesh->mesh, 2, 1, 5);
    ASSERT_NE(from, 0u);
    ASSERT_NE(to, 0u);
    std::vector<NavPolyRef> whole;
    ASSERT_EQ(Corridor(from, to, whole), kNavSuccess);
    // A long corridor ensures that the small slices really stop in the middle of the search.
    ASSERT_GT(whole.size(), 10u);
    for (int slice : {1, 2, 7, 33, 100})
    {
        std::vector<NavPolyRef> sliced;
        EXPECT_EQ(Corridor(from, to, sliced, 4096, slice), kNavSuccess) << slice;
        EXPECT_EQ(sliced, whole) << "slices of " << slice;
    }
}

TEST_F(NavPathQuery, SlicesGiveTheWholeSearchOnManyPairs)
{
    Load("field.navtiles");
    const nmNavMesh& mesh = *m_Mesh->mesh;
    int compared = 0;
    for (int i = 0; i < 40; ++i)
    {
        // The multipliers spread the pairs over the 8 by 8 tiles without a random source: i = 9
        // goes from tile (3, 5), polygon 23, to tile (0, 4), polygon 19.
        const NavPolyRef from = PolygonRef(mesh, (i * 3) % 8, (i * 5) % 8, (i * 7) % 40);
        const NavPolyRef to = PolygonRef(mesh, (i * 5 + 3) % 8, (i * 3 + 1) % 8, (i * 11) % 40);
        // A tile may have fewer polygons than the index asks for. Such pairs are skipped, and the
        // count at the end ensures that enough were left.
        if (!mesh.IsValidPolyRef(from) || !mesh.IsValidPolyRef(to))
            continue;
        std::vector<NavPolyRef> whole, sliced;
        const NavStatus status = Corridor(from, to, whole);
        // Slice sizes run from 1 to 100 and are never 0: i = 3 gives 1 + 291 % 100 = 92. The
        // status is compared with the whole search's, not with success, so a pair without a full
        // route is a valid case too.
        EXPECT_EQ(Corridor(from, to, sliced, 4096, 1 + i * 97 % 100), status) << i;
        EXPECT_EQ(sliced, whole) << i;
        ++compared;
    }
    EXPECT_GT(compared, 30);
}

TEST_F(NavPathQuery, CorridorLimitsAndDegenerateSearches)
{
    Load("maze.navtiles");
    const nmNavMesh& mesh = *m_Mesh->mesh;
    const NavPolyRef from = PolygonRef(mesh, 0, 0, 0);
    const NavPolyRef to = PolygonRef(mesh, 2, 1, 5);
    std::vector<NavPolyRef> whole;
    ASSERT_EQ(Corridor(from, to, whole), kNavSuccess);
    const int length = int(whole.size());

    std::vector<NavPolyRef> path;
    // One spare entry is needed for a plain success. For a corridor of 20, a limit of 21 is
    // unflagged, while 20 returns all 20 polygons with the flag.
    EXPECT_EQ(Corridor(from, to, path, length + 1), kNavSuccess);
    EXPECT_EQ(Corridor(from, to, path, length), kNavSuccess | kNavBufferTooSmall) << "an exact fit is flagged";
    EXPECT_EQ(int(path.size()), length);
    EXPECT_EQ(Corridor(from, to, path, 3), kNavSuccess | kNavBufferTooSmall);
    // A corridor cut short keeps its beginning, so it can still be walked from the start.
    EXPECT_EQ(path, std::vector<NavPolyRef>(whole.begin(), whole.begin() + 3));

    EXPECT_EQ(Corridor(from, from, path), kNavSuccess);
    EXPECT_EQ(path, std::vector<NavPolyRef>{from});

    const float origin[3] = {1, 0, 1};
    EXPECT_EQ(m_Query->beginPathSearch(0, to, origin, origin, &m_Filter), kNavFailure | kNavInvalidParam);
    // The start has index 0, so setting the six low bits asks for polygon 63 of the same tile.
    EXPECT_EQ(m_Query->beginPathSearch(from | 0x3F, to, origin, origin, &m_Filter), kNavFailure | kNavInvalidParam)
        << "a polygon index past the tile's polygons";
    nmQueryFilter none = m_Filter;
    // With no flag included no polygon passes the filter. The references are valid, so the failure
    // carries no invalid-parameter bit.
    none.includeMask = 0;
    EXPECT_EQ(m_Query->beginPathSearch(from, to, origin, origin, &none), kNavFailure);
    // Starts at a value other than 0 to show that endPathSearch writes the count even when it
    // fails.
    int count = 7;
    EXPECT_EQ(m_Query->endPathSearch(path.data(), &count, 4), kNavFailure);
    EXPECT_EQ(count, 0);
}

TEST_F(NavPathQuery, RemovingATileDuringASlicedSearchFailsIt)
{
    Load("maze.navtiles");
    nmNavMesh& mesh = *m_Mesh->mesh;
    const NavPolyRef from = PolygonRef(mesh, 0, 0, 0);
    const NavPolyRef to = PolygonRef(mesh, 2, 1, 5);
    // Taken before the removal, because Centre reads the tile's vertices.
    const std::vector<float> a = Centre(from), b = Centre(to);
    ASSERT_EQ(m_Query->beginPathSearch(from, to, a.data(), b.data(), &m_Filter), kNavInProgress);
    // Three steps leave the search unfinished, so it is still open when its goal tile goes.
    ASSERT_EQ(m_Query->advancePathSearch(3, nullptr), kNavInProgress);
    ASSERT_EQ(mesh.RemoveTile(mesh.GetTileRef(mesh.GetTileAt(2, 1, 0)), nullptr, nullptr), kNavSuccess);
    // The failure stays with the query: advancing reports it, and so does ending.
    EXPECT_EQ(m_Query->advancePathSearch(100, nullptr), kNavFailure);
    NavPolyRef path[8];
    int count = 0;
    EXPECT_EQ(m_Query->endPathSearch(path, &count, 8), kNavFailure);
}

TEST_F(NavPathQuery, ASmallPoolEndsPartialAndOutOfNodes)
{
    Load("maze.navtiles", 8);
    const NavPolyRef from = PolygonRef(*m_Mesh->mesh, 0, 0, 0);
    const NavPolyRef to = PolygonRef(*m_Mesh->mesh, 2, 1, 5);
    std::vector<NavPolyRef> path;
    const NavStatus status = Corridor(from, to, path);
    // Running out of nodes still counts as success; the two detail bits tell the caller that the
    // corridor stops short and why.
    EXPECT_EQ(status, kNavSuccess | kNavOutOfNodes | kNavPartialResult);
    EXPECT_FALSE(path.empty());
    EXPECT_EQ(path.front(), from);
}

TEST_F(NavPathQuery, StraightPathEdgeCases)
{
    Load("maze.navtiles");
    const NavPolyRef from = PolygonRef(*m_Mesh->mesh, 0, 0, 0);
    const std::vector<float> a = Centre(from);
    const float nearby[3] = {a[0] + 0.3f, a[1], a[2] - 0.2f};
    float corners[3 * 4];
    uint8_t flags[4];
    NavPolyRef refs[4];
    // Set to -1 so that the 0 below is known to come from the call.
    int count = -1;
    // Room for a single corner cannot hold both a start and an end, so the call is refused.
    EXPECT_EQ(m_Query->makeStraightPath(a.data(), nearby, &from, 1, corners, flags, refs, &count, 1),
              kNavFailure | kNavInvalidParam);
    EXPECT_EQ(count, 0);

    ASSERT_EQ(m_Query->makeStraightPath(a.data(), nearby, &from, 1, corners, flags, refs, &count, 4), kNavSuccess);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(flags[0], kStraightPathStart);
    EXPECT_EQ(refs[0], from);
    EXPECT_EQ(flags[1], kStraightPathEnd);
    // A corner's reference names the polygon entered there; the end enters none and has 0.
    EXPECT_EQ(refs[1], 0u);
    // Corners are three floats each, so index 3 is the x of the second.
    EXPECT_EQ(corners[3], nearby[0]);

    ASSERT_EQ(m_Query->makeStraightPath(a.data(), a.data(), &from, 1, corners, flags, refs, &count, 4), kNavSuccess);
    ASSERT_EQ(count, 1) << "the start corner is dropped when the end is the same point";
    EXPECT_EQ(flags[0], kStraightPathEnd);

    const NavPolyRef none = 0;
    EXPECT_EQ(m_Query->makeStraightPath(a.data(), a.data(), &none, 1, corners, flags, refs, &count, 4),
              kNavFailure | kNavInvalidParam);
}

// A kept portal answers for its two polygons under one state of the mesh:
// the corners through a cache are the mesh's own as the path changes under
// it, and after a tile is put back raised in its slot, under the same
// references (as carving puts a tile back).
TEST_F(NavPathQuery, KeptPortalsGiveTheCornersTheMeshGives)
{
    Load("maze.navtiles");
    nmNavMesh& mesh = *m_Mesh->mesh;
    std::vector<NavPolyRef> way, other;
    ASSERT_EQ(Corridor(PolygonRef(mesh, 0, 0, 0), PolygonRef(mesh, 2, 1, 5), way), kNavSuccess);
    ASSERT_EQ(Corridor(PolygonRef(mesh, 0, 0, 0), PolygonRef(mesh, 1, 0, 0), other), kNavSuccess);
    ASSERT_GT(way.size(), 10u);
    // The cache works on this storage without owning it, so the vector must outlive the cache and
    // keep its size.
    std::vector<NavPortal> storage(32);
    NavPortalCache cache{storage.data(), int32_t(storage.size()), 0};
    // Ends as the index of the last polygon both paths have in common: A B C and A B D give 1.
    // Both paths start at the same polygon, so 0 is a valid first value.
    size_t shared = 0;
    while (shared + 1 < way.size() && shared + 1 < other.size() && way[shared + 1] == other[shared + 1])
        ++shared;
    ASSERT_LT(shared + 1, std::min(other.size(), storage.size()))
        << "the other path leaves the first from a polygon of both, within the cache";
    // Returns everything makeStraightPath writes, cut to the count, so that one comparison covers
    // status, points, flags and references.
    const auto corners = [&](const std::vector<NavPolyRef>& path, NavPortalCache* portals) {
        const std::vector<float> a = Centre(path.front()), b = Centre(path.back());
        std::vector<float> points(3 * 16);
        std::vector<uint8_t> flags(16);
        std::vector<NavPolyRef> refs(16);
        int count = 0;
        const NavStatus status = m_Query->makeStraightPath(a.data(), b.data(), path.data(), int(path.size()),
                                                           points.data(), flags.data(), refs.data(), &count, 16,
                                                           portals);
        points.resize(size_t(3 * count));
        flags.resize(size_t(count));
        refs.resize(size_t(count));
        return std::make_tuple(status, points, flags, refs);
    };
    // Replaces a tile by a copy 0.5 higher. The reference and the data are taken before
    // RemoveTile, since neither can be counted on once the tile is gone.
    const auto raiseTile = [&](NavPolyRef polygon) {
        const nmMeshTile* tile = mesh.GetTileByRef(polygon);
        ASSERT_NE(tile, nullptr);
        const NavPolyRef reference = mesh.GetTileRef(tile);
        // Allocated with NavAlloc because kNavOwnsTileData hands the buffer over to the mesh; it
        // must not be freed here.
        auto* data = static_cast<unsigned char*>(NavAlloc(size_t(tile->dataSize)));
        const int size = tile->dataSize;
        std::memcpy(data, tile->data, size_t(size));
        auto* header = reinterpret_cast<TileHeader*>(data);
        // The vertices follow the header directly as x, y, z triples; only y is raised.
        auto* vertices = reinterpret_cast<float*>(data + sizeof(TileHeader));
        for (int v = 0; v < header->vertexCount; ++v)
            vertices[3 * v + 1] += 0.5f;
        // The bounds have to rise with the vertices, or the tile would reach above its own box.
        header->boundsMax[1] += 0.5f;
        ASSERT_EQ(mesh.RemoveTile(reference, nullptr, nullptr), kNavSuccess);
        NavPolyRef added = 0;
        ASSERT_EQ(mesh.AddTile(data, size, kNavOwnsTileData, reference, &added), kNavSuccess);
        ASSERT_EQ(added, reference) << "the tile's polygons keep their references";
    };
    const std::vector<float> before = std::get<1>(corners(way, nullptr));
    struct Case
    {
        const char* what;
        const std::vector<NavPolyRef>* path;
        bool raiseFirst;
    };
    // The order matters: one cache serves all the cases, so each starts with the portals the case
    // before it left there.
    const Case cases[] = {
        {"read into the cache", &way, false},
        {"read from the cache", &way, false},
        {"a path that leaves it at a shared polygon", &other, false},
        {"the first path again", &way, false},
        {"a tile of the path put back raised", &way, true},
        {"read from the cache after it", &way, false},
    };
    for (const Case& c : cases)
    {
        // A polygon from the middle of the path, so that the raised tile is one the path crosses.
        if (c.raiseFirst)
            raiseTile(way[way.size() / 2]);
        EXPECT_EQ(corners(*c.path, &cache), corners(*c.path, nullptr)) << c.what;
    }
    // Without this, the comparisons after the raise could pass on corners that never changed.
    EXPECT_NE(std::get<1>(corners(way, nullptr)), before) << "the raised tile moved a corner";
}

TEST_F(NavPathQuery, QueriesMakeNoHeapCalls)
{
    Load("field.navtiles");
    const nmNavMesh& mesh = *m_Mesh->mesh;
    // Made before the count is read. The count covers this thread's allocations under the
    // navigation label only.
    std::vector<NavPolyRef> path(4096);
    float corners[3 * 64];
    const uint64_t before = ThreadAllocationCounts::Get(kMemNavigation);
    for (int i = 0; i < 20; ++i)
    {
        const NavPolyRef from = PolygonRef(mesh, i % 8, 0, 3);
        // Runs from the first row of tiles to the last with x mirrored: i = 10 goes from tile (2,
        // 0) to tile (5, 7).
        const NavPolyRef to = PolygonRef(mesh, 7 - i % 8, 7, 9);
        const std::vector<float> a = Centre(from), b = Centre(to);
        m_Query->beginPathSearch(from, to, a.data(), b.data(), &m_Filter);
        m_Query->advancePathSearch(65535, nullptr);
        int count = 0;
        m_Query->endPathSearch(path.data(), &count, int(path.size()));
        int cornerCount = 0;
        m_Query->makeStraightPath(a.data(), b.data(), path.data(), count, corners, nullptr, nullptr, &cornerCount, 64);
        const float extents[3] = {2, 2, 2};
        NavPolyRef nearest = 0;
        m_Query->findNearestPoly(b.data(), extents, &m_Filter, &nearest, nullptr);
        // The centre of a polygon must find that same polygon, which shows that the queries did
        // real work.
        EXPECT_EQ(nearest, to);
    }
    EXPECT_EQ(ThreadAllocationCounts::Get(kMemNavigation), before);
}
} // namespace
