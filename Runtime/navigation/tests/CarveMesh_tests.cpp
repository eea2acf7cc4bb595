// The carving polygon work: the grid, merging, and boxes cut out of real
// tiles, the pieces checked by Python from the baker's polygons and the
// box's planes alone (the walkable area left, nothing inside the box,
// convex pieces linked along their shared edges).

#include "Runtime/navigation/carving/CarveMesh.h"
#include "Runtime/navigation/carving/CarvedTile.h"
#include "Runtime/navigation/tests/NavOracleDump.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <vector>

namespace
{
using json = nlohmann::json;

TEST(CarveGrid, ValuesSnapToTheNearestHundredthHalvesUpward)
{
    const struct
    {
        float value, snapped;
    } cases[] = {{0.004f, 0.0f}, {0.005f, 0.01f}, {-0.005f, 0.0f}, {-0.006f, -0.01f}, {1.234f, 1.23f}, {-2.5f, -2.5f},
                 // Past an int's hundredths: kept.
                 {6.7e33f, 6.7e33f}, {-3.0e7f, -3.0e7f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SnapToCarveGrid(c.value), c.snapped) << c.value;
    EXPECT_TRUE(std::isnan(SnapToCarveGrid(std::nanf(""))));
}

CarvePoints Points(std::initializer_list<Vector3f> points)
{
    CarvePoints result;
    for (const Vector3f& p : points)
        result.push_back(p);
    return result;
}

TEST(CarveMerge, OnlyStrictlyConvexJoinsOfAtMostSixVerticesAlongASharedEdge)
{
    // Winding with a positive orientation: (q.z - p.z)(s.x - p.x) - (q.x - p.x)(s.z - p.z).
    const Vector3f a(0, 0, 0), b(0, 0, 1), c(1, 0, 1), d(1, 0, 0), e(2, 0, 0.5f), g(2, 0, 1.5f);
    const CarvePoints square = Points({a, b, c, d});
    ASSERT_TRUE(IsUsableCarvePolygon(square.data(), 4));
    const struct
    {
        const char* what;
        CarvePoints first, second;
        int merged;
    } cases[] = {
        {"two triangles into a square", Points({a, b, c}), Points({a, c, d}), 4},
        {"a square and a triangle on its side", square, Points({d, c, e}), 5},
        {"a join that bends inward", Points({a, b, c}), Points({a, c, g}), 0},
        {"no shared edge", Points({a, b, c}), Points({d, c, e}), 0},
        {"seven vertices", Points({a, b, Vector3f(0.5f, 0, 1.5f), c, Vector3f(1.5f, 0, 1.0f), d}), Points({a, d, Vector3f(0.5f, 0, -1)}), 0},
    };
    for (const auto& c : cases)
    {
        CarvePoints merged;
        const bool joined = MergeConvexPolygons(c.first, c.second, merged);
        EXPECT_EQ(joined ? int(merged.size()) : 0, c.merged) << c.what;
    }
}

// An upright box of half size (ex, ez) at (x, z), grown by the agent's
// radius sideways and its height downwards, relative to the centre.
CarveHull BoxHull(float x, float z, float ex, float ez, float r, float h, const Vector3f& centre)
{
    CarveHull hull;
    const float lo[3] = {x - ex - r - centre.x, -1.0f - h - centre.y, z - ez - r - centre.z};
    const float hi[3] = {x + ex + r - centre.x, 1.0f - centre.y, z + ez + r - centre.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        Vector4f low(0, 0, 0, lo[axis]), high(0, 0, 0, -hi[axis]);
        low[axis] = -1.0f;
        high[axis] = 1.0f;
        hull.push_back(low);
        hull.push_back(high);
    }
    return hull;
}

json Dump(const CarveMesh& mesh, const Vector3f& centre)
{
    json polygons = json::array();
    for (size_t i = 0; i < mesh.Polygons().size(); ++i)
    {
        const CarveMeshPolygon& polygon = mesh.Polygons()[i];
        json vertices = json::array(), neighbours = json::array();
        for (int k = 0; k < polygon.vertexCount; ++k)
        {
            const Vector3f& v = mesh.Vertices()[polygon.vertices[k]];
            vertices.push_back({double(v.x) + centre.x, double(v.y) + centre.y, double(v.z) + centre.z});
            neighbours.push_back(polygon.neighbours[k]);
        }
        polygons.push_back({{"vertices", vertices}, {"neighbours", neighbours}, {"carved", polygon.carved},
                            {"source", mesh.Sources()[i]}});
    }
    return polygons;
}

// Boxes cut out of the doorway's door tiles and of jittered field tiles:
// across a tile corner, wholly inside one polygon, over a whole tile's
// middle, and two overlapping boxes.
TEST(CarveTiles, BoxesLeaveTheWalkableAreaLessTheirOverlapAsPythonFindsIt)
{
    const struct
    {
        const char* scene;
        int tileX, tileY;
        std::vector<std::array<float, 4>> boxes; // x, z, half x, half z
    } cases[] = {
        {"doorway", 0, 0, {{16.6f, 16.4f, 0.5f, 0.5f}}},
        {"doorway", 1, 1, {{17.3f, 17.2f, 0.6f, 0.4f}}},
        {"doorway", 0, 1, {{8.0f, 20.0f, 0.1f, 0.1f}}},
        {"field", 2, 3, {{40.0f, 56.0f, 3.0f, 2.5f}}},
        {"field", 4, 4, {{70.3f, 71.1f, 1.2f, 0.7f}, {71.5f, 70.2f, 0.9f, 1.6f}}},
    };
    json dump = json::array();
    for (const auto& c : cases)
    {
        navtest::LoadedMesh loaded(navtest::ReadScene(std::string(c.scene) + ".navtiles"));
        ASSERT_EQ(loaded.status, kNavSuccess) << c.scene;
        const nmMeshTile* tile = loaded.mesh->GetTileAt(c.tileX, c.tileY, 0);
        ASSERT_TRUE(tile != nullptr && tile->header != nullptr) << c.scene;
        const TileHeader& header = *tile->header;
        const Vector3f centre((header.boundsMin[0] + header.boundsMax[0]) * 0.5f,
                              (header.boundsMin[1] + header.boundsMax[1]) * 0.5f,
                              (header.boundsMin[2] + header.boundsMax[2]) * 0.5f);
        CarveMesh mesh;
        ASSERT_TRUE(mesh.FromTile(*tile, centre));
        dynamic_array<CarveHull> hulls;
        json planes = json::array();
        for (const auto& box : c.boxes)
        {
            hulls.push_back(BoxHull(box[0], box[1], box[2], box[3], header.agentRadius, header.agentHeight, centre));
            json hull = json::array();
            for (const Vector4f& p : hulls.back())
                hull.push_back({p.x, p.y, p.z, double(p.w) - (p.x * centre.x + p.y * centre.y + p.z * centre.z)});
            planes.push_back(hull);
        }
        EXPECT_TRUE(mesh.Carve(hulls)) << c.scene << " " << c.tileX << "," << c.tileY;
        mesh.Cleanup();
        dump.push_back({{"scene", c.scene}, {"tile", {c.tileX, c.tileY}}, {"hulls", planes},
                        {"carved", Dump(mesh, centre)}});
    }
    navtest::CheckWithPython(VELTO_CARVE_ORACLE, VELTO_NAVIGATION_SCENES, dump, "carved");
}

// A 2 m box standing at (8, 20), in the doorway's first room.
CarveShape UnitBoxInRoomA()
{
    CarveShape shape{};
    shape.matrix.SetIdentity();
    shape.matrix.Get(0, 3) = 8.0f;
    shape.matrix.Get(2, 3) = 20.0f;
    shape.extent = Vector3f(1.0f, 1.0f, 1.0f);
    shape.boundsMin = Vector3f(7.0f, -1.0f, 19.0f);
    shape.boundsMax = Vector3f(9.0f, 1.0f, 21.0f);
    return shape;
}

// The same box cut into a loaded mesh by its shape: the tile keeps its
// slot and grid cell, Python finds its polygons as above (with portals only
// on the tile's sides), and the way past the box runs around it grown by
// the agent's radius: from 0.9 m in front of the box's middle to 0.9 m
// behind it, via two grown corners, 2 x hypot(1.5, 0.9) + 3.
TEST(CarveTiles, ACarvedTileTakesItsSlotAndWaysGoAroundTheGrownBox)
{
    navtest::LoadedMesh loaded(navtest::ReadScene("doorway.navtiles"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    nmNavMesh& mesh = *loaded.mesh;
    const nmMeshTile* tile = mesh.GetTileAt(0, 1, 0);
    ASSERT_TRUE(tile != nullptr && tile->header != nullptr);
    const int slot = int(tile - mesh.GetTile(0));
    const NavPolyRef before = mesh.GetTileRef(tile);
    const float a[3] = {8.0f, 0.0f, 17.6f}, b[3] = {8.0f, 0.0f, 22.4f};
    EXPECT_NEAR(navtest::WayLength(mesh, a, b), 4.8f, 1e-3f) << "the room is open before the cut";

    const CarveShape shape = UnitBoxInRoomA();
    ASSERT_TRUE(CarveTile(mesh, *tile, &shape, 1));
    const nmMeshTile* carved = mesh.GetTileAt(0, 1, 0);
    ASSERT_TRUE(carved != nullptr);
    EXPECT_EQ(int(carved - mesh.GetTile(0)), slot);
    EXPECT_EQ(mesh.GetTileRef(carved), before) << "the slot keeps its reference";
    EXPECT_EQ(carved->header->nodeCount, 0);

    json pieces = json::array();
    for (int i = 0; i < carved->header->polygonCount; ++i)
    {
        const NavPolygon& polygon = carved->polygons[i];
        json vertices = json::array(), neighbours = json::array();
        for (int k = 0; k < polygon.vertexCount; ++k)
        {
            const float* v = &carved->vertices[polygon.vertices[k] * 3];
            vertices.push_back({v[0], v[1], v[2]});
            neighbours.push_back(polygon.neighbours[k]);
        }
        pieces.push_back({{"vertices", vertices}, {"neighbours", neighbours}, {"carved", 1}, {"source", 0}});
    }
    json hull = json::array();
    for (const auto& plane : {std::array<double, 4>{-1, 0, 0, 6.5}, {1, 0, 0, -9.5}, {0, -1, 0, -3.0}, {0, 1, 0, -1.0},
                              {0, 0, -1, 18.5}, {0, 0, 1, -21.5}})
        hull.push_back(plane);
    json dump = json::array();
    dump.push_back({{"scene", "doorway"}, {"tile", {0, 1}}, {"hulls", {hull}}, {"carved", pieces}, {"placed", true}});
    navtest::CheckWithPython(VELTO_CARVE_ORACLE, VELTO_NAVIGATION_SCENES, dump, "carved_tile");

    const float around = 2.0f * std::hypot(1.5f, 0.9f) + 3.0f;
    EXPECT_NEAR(navtest::WayLength(mesh, a, b), around, 0.02f);
}
} // namespace

// A tile whose 300 links share their two ends (more ends than the tile has
// ground vertices) cut by a box away from them: every link of the carved
// tile keeps its own polygon and its ends where the link's record puts them
// (the end off the ground, which connecting does not move, as carving
// copied it).
TEST(CarveTiles, LinksSharingTheirEndsKeepThemThroughACut)
{
    navtest::LoadedMesh loaded(navtest::ReadScene("linked.navtiles"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    nmNavMesh& mesh = *loaded.mesh;
    const nmMeshTile* tile = mesh.GetTileAt(0, 1, 0);
    ASSERT_TRUE(tile != nullptr && tile->header != nullptr);
    ASSERT_EQ(tile->header->offMeshLinkCount, 300);
    ASSERT_GT(2 * tile->header->offMeshLinkCount, tile->header->vertexCount / 2) << "more ends than ground vertices";

    const CarveShape shape = UnitBoxInRoomA();
    ASSERT_TRUE(CarveTile(mesh, *tile, &shape, 1));
    const nmMeshTile* carved = mesh.GetTileAt(0, 1, 0);
    ASSERT_TRUE(carved != nullptr && carved->header != nullptr);
    ASSERT_EQ(carved->header->offMeshLinkCount, 300);
    int misplaced = 0;
    for (int k = 0; k < carved->header->offMeshLinkCount; ++k)
    {
        const StaticOffMeshLink& link = carved->offMeshLinks[k];
        ASSERT_EQ(link.polygon, carved->header->offMeshBase + k);
        const NavPolygon& polygon = carved->polygons[link.polygon];
        for (int end = 0; end < 2; ++end)
        {
            const float* stored = end == 0 ? link.start : link.end;
            const float* v = &carved->vertices[polygon.vertices[end] * 3];
            misplaced += std::hypot(v[0] - stored[0], v[2] - stored[2]) > 0.01f;
        }
    }
    EXPECT_EQ(misplaced, 0) << "link ends away from their links' records";
}
