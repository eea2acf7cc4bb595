// Meshes baked from scene geometry (and the maze, field and doorway from
// their boxes and holes): they load, and the engine's ways between 200
// seeded points are near the shortest ways Python finds around the
// obstacles grown by the agent's radius, never leave the open ground by
// more than a cell and the edge error, with no way where there is none
// and the reverse.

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
    bool fromBoxes; // its ground is its bake description's boxes less its holes
};

TEST(GeometryBake, WaysAreNearTheShortestAsPythonFindsThem)
{
    const GeometryScene scenes[] = {{"room", 0.25f, 0.1f, false},
                                    {"hills", 0.5f, 0.65f, false},
                                    {"maze_geometry", 0.25f, 0.1f, true},
                                    {"field_geometry", 0.5f, 0.25f, true},
                                    {"doorway_geometry", 0.25f, 0.1f, true}};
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
            const navtest::Way way = navtest::WayCorners(*loaded.mesh, a, b);
            json corners = json::array();
            for (size_t k = 0; k < way.flags.size(); ++k)
                corners.push_back({way.corners[3 * k], way.corners[3 * k + 2], (way.flags[k] & kStraightPathOffMesh) != 0});
            ways.push_back({navtest::DumpPoint(a), navtest::DumpPoint(b),
                            reaches ? json(navtest::WayLength(*loaded.mesh, a, b)) : json(), corners});
        }
        dump.push_back({{"scene", scene.name}, {"cell", scene.cell}, {"edge_error", scene.edgeError},
                        {"from_boxes", scene.fromBoxes}, {"ways", ways}});
    }
    navtest::CheckWithPython(VELTO_PATH_ORACLE, VELTO_NAVIGATION_SCENES, dump, "geometry_ways");
}
} // namespace
