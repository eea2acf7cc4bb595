// The mesh's polygons, links, corridors and corners, dumped for the Python
// oracle, which finds them again from the baker's plain polygon listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "Runtime/navigation/tests/NavOracleDump.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

namespace
{
using nlohmann::json;
using navtest::CheckAgainstOracle;
using navtest::DumpMesh;
using navtest::DumpPoint;
using navtest::PolygonId;
using navtest::RandomPoint;

// Draws pairs of points on the mesh, searches a corridor for each and reduces it to corners. The
// same seed on the same mesh gives the same pairs. filterName has no effect on the search; it only
// labels each entry, so that paths made with different costs can share one array.
json DumpPaths(const nmNavMesh& mesh, const nmQueryFilter& filter, const char* filterName, int pairs,
               uint32_t seed)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(&mesh, 8192);
    std::mt19937 random(seed);
    json paths = json::array();
    std::vector<NavPolyRef> corridor(4096);
    // Sized for the longest corridor: makeStraightPath below may return count + 2 corners, so 4096
    // polygons need 4098 entries, with three floats and one flag each.
    std::vector<float> corners(3 * 4098);
    std::vector<uint8_t> flags(4098);
    for (int i = 0; i < pairs; ++i)
    {
        float start[3], end[3];
        const NavPolyRef startRef = RandomPoint(mesh, random, start);
        const NavPolyRef endRef = RandomPoint(mesh, random, end);
        query->beginPathSearch(startRef, endRef, start, end, &filter);
        query->advancePathSearch(65535, nullptr);
        int count = 0;
        // Statuses are dumped, not asserted, so a search that fails or stops short still gives an
        // entry.
        const NavStatus status = query->endPathSearch(corridor.data(), &count, int(corridor.size()));
        json ids = json::array();
        for (int k = 0; k < count; ++k)
            ids.push_back(PolygonId(mesh, corridor[k]));
        int cornerCount = 0;
        const NavStatus straight = query->makeStraightPath(start, end, corridor.data(), count, corners.data(),
                                                           flags.data(), nullptr, &cornerCount, count + 2);
        json cornerList = json::array();
        for (int k = 0; k < cornerCount; ++k)
            cornerList.push_back({corners[k * 3], corners[k * 3 + 1], corners[k * 3 + 2], flags[k]});
        paths.push_back({{"filter", filterName}, {"start", PolygonId(mesh, startRef)}, {"start_pos", DumpPoint(start)},
                         {"end", PolygonId(mesh, endRef)}, {"end_pos", DumpPoint(end)}, {"status", status},
                         {"corridor", ids}, {"straight_status", straight}, {"corners", cornerList}});
    }
    nmNavMeshQuery::destroy(query);
    return paths;
}

// Seeded local queries around points on the mesh: the nearest polygon to a
// point off it, a ray cast, the nearest wall and a slide.
json DumpLocalQueries(const nmNavMesh& mesh, int count, uint32_t seed)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(&mesh, 2048);
    const nmQueryFilter filter = navtest::DefaultFilter();
    std::mt19937 random(seed);
    // Gives a value from -range to range: a draw of 15000 becomes 1.5 - 1 = 0.5, which is 1.5 for
    // a range of 3. Plain arithmetic on the generator keeps the sequence the same with every
    // standard library, which the standard distributions do not promise.
    auto offset = [&random](float range) { return (float(random() % 20001) / 10000.0f - 1.0f) * range; };
    json locals = json::array();
    for (int i = 0; i < count; ++i)
    {
        float start[3];
        const NavPolyRef startRef = RandomPoint(mesh, random, start);

        // Entries of a braced list are evaluated left to right, so the draws go to x, y and z in
        // that order. An added or moved draw changes every later query of the seed.
        const float probe[3] = {start[0] + offset(3.0f), start[1] + offset(1.0f), start[2] + offset(3.0f)};
        const float extents[3] = {2.0f, 4.0f, 2.0f};
        NavPolyRef nearest = 0;
        float nearestPoint[3] = {0, 0, 0};
        query->findNearestPoly(probe, extents, &filter, &nearest, nearestPoint);

        const float rayEnd[3] = {start[0] + offset(12.0f), start[1], start[2] + offset(12.0f)};
        // Starting values go into the dump too: a t still at -1 shows that the cast wrote none.
        float t = -1.0f, normal[3] = {0, 0, 0}, cost = 0.0f;
        uint32_t mask = 0;
        const NavStatus ray = query->castRay(startRef, start, rayEnd, &filter, &t, normal, &mask, &cost, nullptr);

        uint32_t edgeMask = 7;
        float edgeNormal[3] = {0, 0, 0}, edgePoint[3] = {0, 0, 0};
        const NavStatus edge = query->findNearestEdge(startRef, start, &filter, &edgeMask, edgeNormal, edgePoint);

        const float target[3] = {start[0] + offset(3.0f), start[1], start[2] + offset(3.0f)};
        float slid[3] = {0, 0, 0};
        NavPolyRef visited[64];
        int visitedCount = 0;
        const NavStatus slide = query->slideAlongSurface(startRef, start, target, &filter, slid, visited,
                                                         &visitedCount, 64);
        locals.push_back({{"start", PolygonId(mesh, startRef)}, {"start_pos", DumpPoint(start)},
                          {"probe", DumpPoint(probe)}, {"extents", DumpPoint(extents)},
                          {"nearest", PolygonId(mesh, nearest)}, {"nearest_pos", DumpPoint(nearestPoint)},
                          {"ray_end", DumpPoint(rayEnd)}, {"ray_status", ray}, {"ray_t", t},
                          {"ray_normal", DumpPoint(normal)}, {"ray_mask", mask}, {"edge_status", edge},
                          {"edge_pos", DumpPoint(edgePoint)}, {"edge_normal", DumpPoint(edgeNormal)},
                          {"edge_mask", edgeMask}, {"target", DumpPoint(target)}, {"slide_status", slide},
                          {"slide_pos", DumpPoint(slid)}, {"slide_visited", visitedCount}});
    }
    nmNavMeshQuery::destroy(query);
    return locals;
}

// Runtime links across walls of the maze (between cells two apart with a
// wall cell between them), some dearer than the way round; their records
// and chains, and seeded paths between their ends.
json DumpRuntimeLinks(nmNavMesh& mesh, uint32_t seed)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(&mesh, 8192);
    const nmQueryFilter filter = navtest::DefaultFilter();
    std::mt19937 random(seed);
    json links = json::array(), paths = json::array();
    std::vector<NavPolyRef> made;
    const float box[3] = {0.4f, 1.0f, 0.4f};
    // Stops at 12 links, or after 400 attempts with fewer, since many draws do not straddle a
    // wall.
    for (int attempt = 0; attempt < 400 && made.size() < 12; ++attempt)
    {
        // Both are odd: x runs from 1 to 43 and z from 1 to 47. A draw of x = 11 puts the ends at
        // 11 and 15 and the supposed wall at 13.
        const float x = float(1 + 2 * int(random() % 22)), z = float(1 + 2 * int(random() % 24));
        float a[3] = {x, 0, z}, wall[3] = {x + 2, 0, z}, b[3] = {x + 4, 0, z};
        NavPolyRef from = 0, between = 0, to = 0;
        float pa[3], pb[3];
        // Tries two heights for each spot. A reference that is already set is not searched again,
        // so the hit at height 0 wins over one at 3.
        for (float y : {0.0f, 3.0f})
        {
            a[1] = wall[1] = b[1] = y;
            if (from == 0)
                query->findNearestPoly(a, box, &filter, &from, pa);
            if (between == 0)
                query->findNearestPoly(wall, box, &filter, &between, nullptr);
            if (to == 0)
                query->findNearestPoly(b, box, &filter, &to, pb);
        }
        // Keeps the pair only if both ends lie on the mesh and the middle does not. It must come
        // before pa and pb are used, as they have no initial value.
        if (from == 0 || between != 0 || to == 0)
            continue;
        const NavPolyRef link = mesh.AddRuntimeOffMeshLink(pa, pb, 0, random() % 2 == 0, 0);
        if (link == 0)
            continue;
        // About one link in three gets a fixed cost from 5 to 44. It is set before the record is
        // dumped, so that the entry shows it.
        if (random() % 3 == 0)
            mesh.SetOffMeshLinkCostOverride(link, float(5 + random() % 40));
        made.push_back(link);
        const RuntimeOffMeshLink* record = mesh.GetRuntimeOffMeshLink(link);
        json chain = json::array();
        const nmMeshTile* tile = mesh.GetTileByRef(link);
        for (const NavLink* l = mesh.GetFirstRuntimeLink(tile, link); l != nullptr; l = mesh.GetNextRuntimeLink(tile, l))
            chain.push_back({{"to", PolygonId(mesh, l->target)}, {"edge", l->edge}, {"side", l->side}});
        links.push_back({{"id", PolygonId(mesh, link)}, {"start", DumpPoint(record->startVertex)},
                         {"end", DumpPoint(record->endVertex)}, {"raw_start", DumpPoint(record->link.start)},
                         {"raw_end", DumpPoint(record->link.end)}, {"cost", record->link.costOverride},
                         {"area", record->area}, {"bidirectional", (record->link.flags & 1) != 0},
                         {"from", PolygonId(mesh, from)}, {"to", PolygonId(mesh, to)}, {"chain", chain}});
    }
    // Every polygon's runtime chain, in order.
    json chains = json::array();
    // Walked only once all links are made, as a later link may add to a polygon's chain.
    for (int slot = 0; slot < mesh.SlotCount(); ++slot)
    {
        const nmMeshTile* tile = mesh.GetTile(slot);
        // The header is tested first in the condition, so an empty slot ends the loop before its
        // polygon count is read.
        for (int i = 0; tile->header != nullptr && i < tile->header->polygonCount; ++i)
        {
            // The tile's reference leaves the polygon index at zero, so the index can be or-ed in.
            const NavPolyRef reference = mesh.GetTileRef(tile) | NavPolyRef(i);
            json chain = json::array();
            for (const NavLink* l = mesh.GetFirstRuntimeLink(tile, reference); l != nullptr;
                 l = mesh.GetNextRuntimeLink(tile, l))
                chain.push_back({{"to", PolygonId(mesh, l->target)}, {"edge", l->edge}, {"side", l->side}});
            if (!chain.empty())
                chains.push_back({{"polygon", PolygonId(mesh, reference)}, {"chain", chain}});
        }
    }
    json dump = {{"links", links}, {"chains", chains}};
    // Searched with the links in place. seed + 1 gives the points a sequence of their own, apart
    // from the draws that placed the links.
    dump["paths"] = DumpPaths(mesh, filter, "plain", 300, seed + 1);
    nmNavMeshQuery::destroy(query);
    return dump;
}

// Holds no state; the parameter is the scene's name.
class NavOracle : public ::testing::TestWithParam<const char*>
{
};

TEST_P(NavOracle, MeshLinksAndPathsMatchPython)
{
    const std::string scene = GetParam();
    navtest::LoadedMesh loaded(navtest::ReadScene(scene + ".navtiles"));
    // Has to stop the test here, since everything below dereferences the loaded mesh.
    ASSERT_EQ(loaded.status, kNavSuccess);
    json dump;
    dump["tiles"] = DumpMesh(*loaded.mesh);
    const nmQueryFilter plain = navtest::DefaultFilter();
    nmQueryFilter swamp = plain;
    // Raises the cost of area 3 alone. The same 10 is written to the dump as swamp_cost, and the
    // two must change together.
    swamp.costs[3] = 10.0f;
    // Maze and field get 500 plain paths, 250 swamp paths and 500 local queries; the other scenes
    // get 100, 50 and 100.
    const int pairs = scene == "maze" || scene == "field" ? 500 : 100;
    dump["paths"] = DumpPaths(*loaded.mesh, plain, "plain", pairs, 92);
    json swampPaths = DumpPaths(*loaded.mesh, swamp, "swamp", pairs / 2, 3);
    dump["paths"].insert(dump["paths"].end(), swampPaths.begin(), swampPaths.end());
    dump["swamp_cost"] = 10.0;
    dump["locals"] = DumpLocalQueries(*loaded.mesh, pairs, 36);
    if (scene == "maze")
    {
        // Its walls leave one route: the corners are the shortest way.
        dump["visibility"] = true;
        // Comes last because it adds links to the mesh: the tiles, paths and local queries dumped
        // above describe the mesh without them.
        dump["runtime"] = DumpRuntimeLinks(*loaded.mesh, 104);
    }
    CheckAgainstOracle(scene, dump);
}

// Each name selects both a .navtiles file and a .polygons.json listing, so a new scene needs the
// two. The names "maze" and "field" are also compared in the test body, where they set the number
// of pairs and, for "maze", the extra checks.
INSTANTIATE_TEST_SUITE_P(Scenes, NavOracle, ::testing::Values("maze", "field", "layered", "halves", "quarters"));
} // namespace
