// Meshes baked from scene geometry: they load, and the engine's ways
// between 200 seeded points are near the shortest ways Python finds around
// the obstacles grown by the agent's radius, with no way where there is
// none and the reverse.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

#include "Runtime/navigation/tests/NavOracleDump.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

namespace
{
using json = nlohmann::json;

struct GeometryScene
{
    const char* name;
    float cell, edgeError;
};

TEST(GeometryBake, WaysAreNearTheShortestAsPythonFindsThem)
{
    const GeometryScene scenes[] = {{"room", 0.25f, 0.1f}, {"hills", 0.5f, 0.65f}};
    json dump = json::array();
    for (const GeometryScene& scene : scenes)
    {
        navtest::LoadedMesh loaded(navtest::ReadScene(std::string(scene.name) + ".navtiles"));
        ASSERT_EQ(loaded.status, kNavSuccess) << scene.name;
        std::mt19937 random(117);
        json ways = json::array();
        for (int i = 0; i < 200; ++i)
        {
            float a[3], b[3];
            navtest::RandomPoint(*loaded.mesh, random, a);
            navtest::RandomPoint(*loaded.mesh, random, b);
            const bool reaches = navtest::Reaches(*loaded.mesh, a, b);
            ways.push_back({navtest::DumpPoint(a), navtest::DumpPoint(b),
                            reaches ? json(navtest::WayLength(*loaded.mesh, a, b)) : json()});
        }
        dump.push_back({{"scene", scene.name}, {"cell", scene.cell}, {"edge_error", scene.edgeError}, {"ways", ways}});
    }
    navtest::CheckWithPython(VELTO_PATH_ORACLE, VELTO_NAVIGATION_SCENES, dump, "geometry_ways");
}
} // namespace
