#include "Runtime/navigation/tests/NavOracleDump.h"

#include <cstdio>
#include <fstream>
#include <random>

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

// A seeded point inside a random ground polygon: its centre pulled
// towards a corner, so it never lies on an edge.
NavPolyRef RandomPoint(const nmNavMesh& mesh, std::mt19937& random, float* point)
{
    for (;;)
    {
        const nmMeshTile* tile = mesh.GetTile(int(random() % uint32_t(mesh.SlotCount())));
        if (tile->header == nullptr || tile->header->offMeshBase == 0)
            continue;
        const int index = int(random() % uint32_t(tile->header->offMeshBase));
        const NavPolygon& polygon = tile->polygons[index];
        float centre[3] = {0, 0, 0};
        for (int j = 0; j < polygon.vertexCount; ++j)
            for (int k = 0; k < 3; ++k)
                centre[k] += tile->vertices[polygon.vertices[j] * 3 + k] / float(polygon.vertexCount);
        const float* corner = &tile->vertices[polygon.vertices[random() % polygon.vertexCount] * 3];
        const float pull = float(random() % 900) / 1000.0f;
        for (int k = 0; k < 3; ++k)
            point[k] = centre[k] + (corner[k] - centre[k]) * pull;
        return mesh.GetTileRef(tile) | NavPolyRef(index);
    }
}

void CheckAgainstOracle(const std::string& scene, const json& dump)
{
    const std::string dumpPath = ::testing::TempDir() + "navigation_" + scene + "_dump.json";
    {
        std::ofstream out(dumpPath);
        out << dump.dump();
    }
    const std::string command = std::string(VELTO_PYTHON) + " " + VELTO_NAVIGATION_ORACLE + " " +
                                VELTO_NAVIGATION_SCENES + "/" + scene + ".polygons.json " + dumpPath + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
        report += buffer;
    const int rc = pclose(pipe);
    EXPECT_EQ(rc, 0) << report;
    std::printf("%s", report.c_str());
    std::remove(dumpPath.c_str());
}
} // namespace navtest
