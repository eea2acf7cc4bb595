// Heights on a height-mesh tile laid over a terrain: the asset's height
// query asks the terrain module, and Python computes the detail and the
// terrain height of every point from the baker's listing and the terrain
// generator's samples, and which of the two the point takes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/tests/NavOracleDump.h"
#include "Runtime/navigation/tests/NavTestSupport.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

namespace
{
using nlohmann::json;

TEST(NavMeshTerrain, HeightsTakeTheNearerOfDetailAndTerrainAsPythonFindsThem)
{
    const terraintest::OracleScene hills = terraintest::LoadOracleScene("hills");
    ASSERT_GT(hills.width, 1);
    terraintest::TerrainDataHolder data;
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(hills.width);
    heightmap.SetSize(Vector3f(hills.scale.x * float(hills.width - 1), hills.scale.y,
                               hills.scale.z * float(hills.height - 1)));
    const std::vector<float> samples = hills.Normalized();
    heightmap.SetHeights(0, 0, hills.width, hills.height, samples.data(), false);

    // The terrain spans the mesh and crosses its 10 m ground; a second entry
    // lies far off, so it never answers.
    NavMesh* asset = ProduceObject<NavMesh>();
    const std::vector<unsigned char> set = navtest::ReadScene("terrain.navtiles");
    asset->SetMeshData(set.data(), set.size());
    HeightmapData near, far;
    near.position = Vector3f(-40.0f, -5.0f, -30.0f);
    near.terrainData = data.data;
    far.position = Vector3f(500.0f, 0.0f, 500.0f);
    far.terrainData = data.data;
    asset->GetHeightmaps().push_back(far);
    asset->GetHeightmaps().push_back(near);
    asset->Create();
    ASSERT_NE(asset->GetHeightQuery(), nullptr);
    const nmNavMesh& mesh = *asset->GetTiledMesh();

    std::mt19937 random(103);
    json queries = json::array();
    int terrainWins = 0;
    for (int i = 0; i < 300; ++i)
    {
        float point[3];
        const NavPolyRef polygon = navtest::RandomPoint(mesh, random, point);
        point[1] = 10.0f + (float(random() % 12001) / 1000.0f - 6.0f);
        float height = 0.0f;
        const NavStatus status = asset->GetQuery()->polygonHeight(polygon, point, &height);
        terrainWins += height != 10.0f;
        queries.push_back({{"polygon", navtest::PolygonId(mesh, polygon)}, {"point", navtest::DumpPoint(point)},
                           {"status", status}, {"height", height}});
    }
    EXPECT_GT(terrainWins, 30) << "the terrain answers a good share";
    EXPECT_LT(terrainWins, 270) << "and the detail the rest";
    json dump = {{"tiles", navtest::DumpMesh(mesh)}, {"paths", json::array()}};
    dump["terrain"] = {{"heightmap", std::string(VELTO_TERRAIN_SCENES) + "/hills.json"},
                       {"positions", {navtest::DumpPoint(&far.position.x), navtest::DumpPoint(&near.position.x)}},
                       {"queries", queries}};
    navtest::CheckAgainstOracle("terrain", dump);
    DestroyObjectAndFree(asset);
}
} // namespace
