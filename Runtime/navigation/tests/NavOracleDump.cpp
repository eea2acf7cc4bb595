/*
 * Turns a navigation mesh into JSON and runs a Python script over it, whose exit status decides
 * the check. PolygonId names a polygon by tile position and index instead of its reference bits,
 * and DumpMesh uses it for link targets. CheckAgainstOracle adds the scene's listing to the
 * arguments and leaves the rest to CheckWithPython, which writes the dump, runs the script and
 * collects its output.
 */
#include "Runtime/navigation/tests/NavOracleDump.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace navtest
{
using nlohmann::json;

json DumpPoint(const float* p) { return json::array({p[0], p[1], p[2]}); }

json PolygonId(const nmNavMesh& mesh, NavPolyRef reference)
{
    const nmMeshTile* tile = nullptr;
    const NavPolygon* polygon = nullptr;
    if (NavStatusFailed(mesh.GetTileAndPolyByRef(reference, &tile, &polygon)))
    {
        // A runtime link: ["link", slot, record].
        int slot = 0, record = 0;
        // Tried only after the polygon lookup has failed. A reference with no link record either
        // ends as null.
        if (mesh.GetRuntimeOffMeshLink(reference) != nullptr && mesh.DecodeRuntimeLinkRef(reference, &slot, &record))
            return json::array({"link", slot, record});
        return nullptr;
    }
    return json::array({tile->header->x, tile->header->y, int(polygon - tile->polygons)});
}

json DumpMesh(const nmNavMesh& mesh)
{
    json tiles = json::array();
    for (int slot = 0; slot < mesh.SlotCount(); ++slot)
    {
        const nmMeshTile* tile = mesh.GetTile(slot);
        if (tile->header == nullptr)
            continue;
        json polygons = json::array();
        for (int i = 0; i < tile->header->polygonCount; ++i)
        {
            const NavPolygon& polygon = tile->polygons[i];
            json vertices = json::array(), links = json::array();
            for (int j = 0; j < polygon.vertexCount; ++j)
                vertices.push_back(DumpPoint(&tile->vertices[polygon.vertices[j] * 3]));
            // Links are chained by index within the tile's array, and kNavNullLink ends the chain.
            for (uint32_t k = polygon.firstLink; k != kNavNullLink; k = tile->links[k].next)
            {
                const NavLink& link = tile->links[k];
                links.push_back({{"to", PolygonId(mesh, link.target)}, {"edge", link.edge}, {"side", link.side},
                                 {"min", link.portalMin}, {"max", link.portalMax}});
            }
            polygons.push_back({{"vertices", vertices}, {"links", links}, {"area", polygon.Area()},
                                {"type", polygon.Type()}});
        }
        tiles.push_back({{"x", tile->header->x}, {"y", tile->header->y}, {"polygons", polygons}});
    }
    return tiles;
}

void CheckAgainstOracle(const std::string& scene, const json& dump)
{
    CheckWithPython(VELTO_NAVIGATION_ORACLE, std::string(VELTO_NAVIGATION_SCENES) + "/" + scene + ".polygons.json",
                    dump, scene);
}

void CheckWithPython(const std::string& oracle, const std::string& arguments, const json& dump,
                     const std::string& name)
{
    // Per process: CTest runs the tests of two programs that dump the same
    // scene side by side, and one would read or remove the other's dump.
    const std::string dumpPath =
        ::testing::TempDir() + "navigation_" + name + "_" + std::to_string(getpid()) + "_dump.json";
    {
        // The inner block closes the stream, so the whole dump is on disk before the script opens
        // it.
        std::ofstream out(dumpPath);
        out << dump.dump();
    }
    // Error output joins the pipe, so a Python traceback also lands in the report.
    const std::string command =
        std::string(VELTO_PYTHON) + " " + oracle + " " + arguments + " " + dumpPath + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // A failed assertion returns from this function only; the calling test runs on.
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buffer[512];
    // Lines longer than 511 characters arrive in pieces, which the append joins again.
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
        report += buffer;
    const int rc = pclose(pipe);
    EXPECT_EQ(rc, 0) << report;
    std::printf("%s", report.c_str());
    std::remove(dumpPath.c_str());
}
} // namespace navtest
