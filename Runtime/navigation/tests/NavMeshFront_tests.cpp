// The scene's questions on the NavMesh asset: paths costed by the layers'
// manager and the mesh's triangles against the Python oracle, and the
// records each question fills.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/query/NavMeshPath.h"
#include "Runtime/navigation/tests/NavOracleDump.h"
#include "Runtime/navigation/tests/NavTestSupport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"

namespace
{
using nlohmann::json;

// A built asset of one scene, and the layers' manager in its slot with
// "swamp" (layer 3) at cost 10; both gone with the holder.
struct FrontScope
{
    explicit FrontScope(const char* scene)
    {
        layers = ProduceObject<NavMeshLayers>();
        layers->Reset();
        layers->SetLayerCost(3, 10.0f);
        SetManagerInSlot(kNavMeshLayersSlot, layers);
        asset = ProduceObject<NavMesh>();
        const std::vector<unsigned char> set = navtest::ReadScene(std::string(scene) + ".navtiles");
        asset->SetMeshData(set.data(), set.size());
        asset->Create();
    }
    ~FrontScope()
    {
        SetManagerInSlot(kNavMeshLayersSlot, nullptr);
        DestroyObjectAndFree(asset);
        DestroyObjectAndFree(layers);
    }
    FrontScope(const FrontScope&) = delete;
    FrontScope& operator=(const FrontScope&) = delete;

    NavMeshLayers* layers;
    NavMesh* asset;
};

json DumpVector(const Vector3f& v) { return json::array({v.x, v.y, v.z}); }

TEST(NavMeshFront, PathsAndTrianglesMatchPython)
{
    FrontScope scope("maze");
    const NavMesh& asset = *scope.asset;
    const nmNavMesh& mesh = *asset.GetTiledMesh();
    const nmQueryFilter filter = navtest::DefaultFilter();
    std::mt19937 random(112);
    json paths = json::array();
    std::vector<Vector3f> corners(NavMeshPath::kMaxPolygons + 2);
    int partial = 0;
    for (int i = 0; i < 300; ++i)
    {
        Vector3f start, end;
        navtest::RandomPoint(mesh, random, &start.x);
        navtest::RandomPoint(mesh, random, &end.x);
        NavMeshPath path;
        const int count = asset.CalculatePolygonPath(path, start, end, filter);
        ASSERT_GT(count, 0) << i;
        ASSERT_NE(path.status, NavMeshPath::kPathInvalid);
        EXPECT_EQ(path.changeStamp, mesh.ChangeStamp());
        partial += path.status == NavMeshPath::kPathPartial;
        // The polygons the search ran between, and where it aimed.
        NavPolyRef startRef = 0, endRef = 0;
        Vector3f aimed;
        asset.GetQuery()->findNearestPoly(&start.x, &asset.GetQueryExtents().x, &filter, &startRef, nullptr);
        asset.GetQuery()->findNearestPoly(&end.x, &asset.GetQueryExtents().x, &filter, &endRef, &aimed.x);
        json ids = json::array();
        for (int k = 0; k < count; ++k)
            ids.push_back(navtest::PolygonId(mesh, path.polygons[k]));
        const int cornerCount = asset.CalculatePathCorners(corners.data(), count + 2, path);
        json cornerList = json::array();
        for (int k = 0; k < cornerCount; ++k)
            cornerList.push_back({corners[k].x, corners[k].y, corners[k].z, 0});
        const NavStatus status =
            path.status == NavMeshPath::kPathPartial ? kNavSuccess | kNavPartialResult : kNavSuccess;
        paths.push_back({{"filter", "swamp"}, {"front", true}, {"start", navtest::PolygonId(mesh, startRef)},
                         {"start_pos", DumpVector(path.start)}, {"end", navtest::PolygonId(mesh, endRef)},
                         {"end_pos", DumpVector(aimed)}, {"corner_end", DumpVector(path.end)}, {"status", status},
                         {"corridor", ids}, {"corners", cornerList}});
    }
    EXPECT_GT(partial, 0) << "the room behind the one-way jump gives partial paths";

    NavMeshTriangulation triangles;
    asset.Triangulate(triangles);
    json vertices = json::array();
    for (const Vector3f& v : triangles.vertices)
        vertices.push_back(DumpVector(v));
    json dump = {{"tiles", navtest::DumpMesh(mesh)},
                 {"paths", paths},
                 {"swamp_cost", 10.0},
                 {"triangulation",
                  {{"layers", std::vector<int>(triangles.layers.begin(), triangles.layers.end())},
                   {"indices", std::vector<int>(triangles.indices.begin(), triangles.indices.end())},
                   {"vertices", vertices}}}};
    navtest::CheckAgainstOracle("maze", dump);
}

// Start and end on one polygon, too little room for the corners, ends off
// the mesh, and an asset without a mesh: failures leave the path as it was.
TEST(NavMeshFront, PathEdgeCases)
{
    FrontScope scope("maze");
    const NavMesh& asset = *scope.asset;
    const nmQueryFilter filter = navtest::DefaultFilter();
    std::mt19937 random(7);
    Vector3f inside;
    const NavPolyRef polygon = navtest::RandomPoint(*asset.GetTiledMesh(), random, &inside.x);

    NavMeshPath path;
    const Vector3f nearby = inside + Vector3f(0.01f, 0.0f, 0.01f);
    ASSERT_EQ(asset.CalculatePolygonPath(path, inside, nearby, filter), 1);
    EXPECT_EQ(path.status, NavMeshPath::kPathComplete);
    EXPECT_EQ(path.polygons[0], polygon);
    Vector3f corners[4];
    ASSERT_EQ(asset.CalculatePathCorners(corners, 4, path), 2);
    EXPECT_EQ(corners[0], path.start);
    EXPECT_EQ(corners[1], path.end);
    EXPECT_EQ(asset.CalculatePathCorners(corners, 1, path), 0) << "no room for both corners";

    // Far off the mesh: no polygon, the path as it was.
    const NavMeshPath before = path;
    EXPECT_EQ(asset.CalculatePolygonPath(path, inside, Vector3f(500.0f, 0.0f, 500.0f), filter), 0);
    EXPECT_EQ(asset.CalculatePolygonPath(path, Vector3f(-500.0f, 0.0f, 0.0f), inside, filter), 0);
    EXPECT_EQ(path.polygonCount, before.polygonCount);
    EXPECT_EQ(path.end, before.end);

    NavMesh* empty = ProduceObject<NavMesh>();
    NavMeshHit hit;
    hit.hit = 1;
    EXPECT_EQ(empty->CalculatePolygonPath(path, inside, nearby, filter), 0);
    EXPECT_EQ(empty->CalculatePathCorners(corners, 4, path), 0);
    EXPECT_FALSE(empty->Raycast(hit, inside, nearby, filter));
    EXPECT_EQ(hit.distance, std::numeric_limits<float>::infinity()) << "reset";
    EXPECT_FALSE(empty->SamplePosition(hit, inside, filter, 1.0f));
    EXPECT_FALSE(empty->FindClosestEdge(hit, inside, filter));
    NavMeshTriangulation triangles;
    triangles.layers.push_back(1);
    empty->Triangulate(triangles);
    EXPECT_TRUE(triangles.layers.empty() && triangles.indices.empty() && triangles.vertices.empty());
    DestroyObjectAndFree(empty);
    EXPECT_EQ(path.polygonCount, before.polygonCount);
}

TEST(NavMeshFront, HitRecords)
{
    FrontScope scope("maze");
    const NavMesh& asset = *scope.asset;
    const nmQueryFilter filter = navtest::DefaultFilter();
    // A point on the flat floor, where the nearest point lies straight down.
    std::mt19937 random(9);
    Vector3f inside(0.0f, 1.0f, 0.0f);
    NavPolyRef polygon = 0;
    while (inside.y != 0.0f || inside.x > 14.0f)
        polygon = navtest::RandomPoint(*asset.GetTiledMesh(), random, &inside.x);
    const float infinity = std::numeric_limits<float>::infinity();

    // A point above the floor samples to the floor; at exactly the maximum
    // distance it is still found, a little further it is not.
    NavMeshHit hit;
    const Vector3f above = inside + Vector3f(0.0f, 0.5f, 0.0f);
    ASSERT_TRUE(asset.SamplePosition(hit, above, filter, 0.5f));
    EXPECT_EQ(hit.position, inside);
    EXPECT_EQ(hit.distance, 0.5f);
    EXPECT_EQ(hit.normal, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(hit.mask, asset.GetQuery()->polygonFlags(polygon));
    EXPECT_EQ(hit.hit, 1);
    EXPECT_FALSE(asset.SamplePosition(hit, above, filter, 0.49f));
    EXPECT_EQ(hit.position, Vector3f(infinity, infinity, infinity));
    EXPECT_EQ(hit.hit, 0);

    // A ray to a point on its own polygon reaches it: no hit, the target's
    // position on the surface, the distance from the source as given.
    const Vector3f target = inside + Vector3f(0.01f, 0.3f, 0.0f);
    EXPECT_FALSE(asset.Raycast(hit, above, target, filter));
    EXPECT_EQ(hit.hit, 0);
    EXPECT_NEAR(hit.position.x, target.x, 1e-6f);
    EXPECT_NEAR(hit.position.y, inside.y, 1e-5f) << "the surface height, not the target's";
    EXPECT_NEAR(hit.distance, Magnitude(hit.position - above), 1e-6f);
    // Far across the maze a wall stops it.
    EXPECT_TRUE(asset.Raycast(hit, above, inside + Vector3f(0.0f, 0.0f, 60.0f), filter));
    EXPECT_LT(hit.position.z, inside.z + 60.0f);
    EXPECT_NEAR(Magnitude(hit.normal), 1.0f, 1e-5f);

    // The nearest wall: its point and the distance from the source as given.
    ASSERT_TRUE(asset.FindClosestEdge(hit, above, filter));
    EXPECT_EQ(hit.hit, 1);
    EXPECT_NEAR(hit.distance, Magnitude(hit.position - above), 1e-6f);
    EXPECT_NEAR(Magnitude(hit.normal), 1.0f, 1e-5f);
}
// Every question but the triangulation (whose arrays grow) works in the
// asset's query object and the caller's records: no heap call, any label.
TEST(NavMeshFront, QuestionsMakeNoHeapCalls)
{
    FrontScope scope("maze");
    const NavMesh& asset = *scope.asset;
    const nmQueryFilter filter = navtest::DefaultFilter();
    std::mt19937 random(31);
    auto allocations = [] {
        uint64_t total = 0;
        for (int label = 0; label < kMemLabelCount; ++label)
            total += ThreadAllocationCounts::Get(MemoryLabel(label));
        return total;
    };
    NavMeshPath path;
    NavMeshHit hit;
    Vector3f corners[NavMeshPath::kMaxPolygons + 2];
    const uint64_t before = allocations();
    for (int i = 0; i < 50; ++i)
    {
        Vector3f from, to;
        navtest::RandomPoint(*asset.GetTiledMesh(), random, &from.x);
        navtest::RandomPoint(*asset.GetTiledMesh(), random, &to.x);
        asset.CalculatePolygonPath(path, from, to, filter);
        asset.CalculatePathCorners(corners, path.polygonCount + 2, path);
        asset.Raycast(hit, from, to, filter);
        asset.SamplePosition(hit, to, filter, 1.0f);
        asset.FindClosestEdge(hit, from, filter);
    }
    EXPECT_EQ(allocations(), before);
}
} // namespace
