/*
 * Loads baked scenes and runs whole path searches for the navigation tests. SearchCorridor snaps
 * both points to the mesh, searches once and leaves corridor and status in a Corridor. WayCorners
 * turns that into corners, WayLength adds up the distances between them, and Reaches judges the
 * status and the last polygon. WayCorners and Reaches create and destroy a query of their own, so
 * no search state passes from one call to the next.
 */
#include "Runtime/navigation/tests/NavTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace navtest
{
// A file that cannot be opened gives an empty vector, so a wrong name shows up in the load status.
std::vector<unsigned char> ReadScene(const std::string& fileName)
{
    std::ifstream in(std::string(VELTO_NAVIGATION_SCENES) + "/" + fileName, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LoadedMesh::LoadedMesh(const std::vector<unsigned char>& set)
{
    mesh = CreateTiledNavMesh();
    status = mesh->InitFromTileSet(set.data(), set.size());
}

LoadedMesh::~LoadedMesh() { DestroyTiledNavMesh(mesh); }

nmQueryFilter DefaultFilter()
{
    nmQueryFilter filter;
    std::fill(std::begin(filter.costs), std::end(filter.costs), 1.0f);
    filter.includeMask = 0xFFFFFFFFu;
    return filter;
}

NavPolyRef PolygonRef(const nmNavMesh& mesh, int x, int y, int index)
{
    const nmMeshTile* tile = mesh.GetTileAt(x, y, 0);
    // The index fills the low bits of the tile's reference and is not checked against the tile's
    // polygon count; callers who guess an index ask IsValidPolyRef.
    return tile != nullptr ? mesh.GetTileRef(tile) | NavPolyRef(index) : 0;
}

std::vector<std::vector<float>> Triangulation(const nmNavMesh& mesh)
{
    std::vector<std::vector<float>> polygons;
    for (int slot = 0; slot < mesh.SlotCount(); ++slot)
    {
        const nmMeshTile* tile = mesh.GetTile(slot);
        // A slot without a tile has no header.
        if (tile->header == nullptr)
            continue;
        for (int i = 0; i < tile->header->polygonCount; ++i)
        {
            const NavPolygon& polygon = tile->polygons[i];
            // Each row leads with tile x, tile y and polygon index, then three floats per vertex:
            // a triangle takes 3 + 9 = 12.
            std::vector<float> outline = {float(tile->header->x), float(tile->header->y), float(i)};
            for (int j = 0; j < polygon.vertexCount; ++j)
                outline.insert(outline.end(), &tile->vertices[polygon.vertices[j] * 3],
                               &tile->vertices[polygon.vertices[j] * 3] + 3);
            polygons.push_back(outline);
        }
    }
    // Slot order depends on how the tiles were added; sorting takes it out of the comparison.
    std::sort(polygons.begin(), polygons.end());
    return polygons;
}

void PutU32(std::vector<unsigned char>& bytes, size_t offset, uint32_t value)
{
    // Copied bytewise because the offset need not be aligned; the four bytes must lie inside the
    // vector.
    std::memcpy(bytes.data() + offset, &value, 4);
}

uint32_t GetU32(const std::vector<unsigned char>& bytes, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A seeded point inside a random ground polygon: its centre pulled
// towards a corner, so it never lies on an edge.
NavPolyRef RandomPoint(const nmNavMesh& mesh, std::mt19937& random, float* point)
{
    // Draws until a tile has ground, so the mesh must hold at least one ground polygon. Slot,
    // polygon, corner and pull are drawn in this order, and changing it changes the points a seed
    // gives.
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
        // Between 0 and 0.899, so the corner itself is not reached: from centre 2 to corner 4, a
        // pull of 0.5 gives 3.
        const float pull = float(random() % 900) / 1000.0f;
        for (int k = 0; k < 3; ++k)
            point[k] = centre[k] + (corner[k] - centre[k]) * pull;
        return mesh.GetTileRef(tile) | NavPolyRef(index);
    }
}

namespace
{
/// The corridor between the polygons nearest a and b, with the snapped points.
struct Corridor
{
    // The length matches the limit given to endPathSearch.
    NavPolyRef path[256];
    int count = 0;
    NavPolyRef to = 0;
    float from[3], end[3];
    NavStatus status = 0;
};

// The statuses of the first calls are dropped, as endPathSearch reports a failed search too.
void SearchCorridor(nmNavMeshQuery& query, const float* a, const float* b, Corridor& corridor)
{
    const nmQueryFilter filter = DefaultFilter();
    const float box[3] = {0.5f, 1.0f, 0.5f};
    NavPolyRef start = 0;
    query.findNearestPoly(a, box, &filter, &start, corridor.from);
    query.findNearestPoly(b, box, &filter, &corridor.to, corridor.end);
    query.beginPathSearch(start, corridor.to, corridor.from, corridor.end, &filter);
    query.advancePathSearch(65535, nullptr);
    corridor.status = query.endPathSearch(corridor.path, &corridor.count, 256);
}
} // namespace

Way WayCorners(const nmNavMesh& mesh, const float* a, const float* b)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(&mesh, 4096);
    Corridor corridor;
    SearchCorridor(*query, a, b, corridor);
    Way way;
    // Room for the 256 corridor polygons plus the start and end corners.
    way.corners.resize(3 * 258);
    way.flags.resize(258);
    int cornerCount = 0;
    query->makeStraightPath(corridor.from, corridor.end, corridor.path, corridor.count, way.corners.data(),
                            way.flags.data(), nullptr, &cornerCount, 258);
    way.corners.resize(3 * size_t(cornerCount));
    way.flags.resize(size_t(cornerCount));
    nmNavMeshQuery::destroy(query);
    return way;
}

float WayLength(const nmNavMesh& mesh, const float* a, const float* b)
{
    const Way way = WayCorners(mesh, a, b);
    float length = 0.0f;
    // With fewer than two corners the length is 0; (0,0,0), (3,0,4), (3,0,10) give 5 + 6 = 11.
    for (size_t i = 1; i < way.flags.size(); ++i)
    {
        const float* p = &way.corners[(i - 1) * 3];
        const float* q = &way.corners[i * 3];
        length += std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) + (q[2] - p[2]) * (q[2] - p[2]));
    }
    return length;
}

bool Reaches(const nmNavMesh& mesh, const float* a, const float* b)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(&mesh, 4096);
    Corridor corridor;
    SearchCorridor(*query, a, b, corridor);
    nmNavMeshQuery::destroy(query);
    // A partial corridor also counts as succeeded, so the detail bit and the last polygon are
    // checked too; the count guards the index.
    return NavStatusSucceeded(corridor.status) && !NavStatusDetail(corridor.status, kNavPartialResult) &&
           corridor.count > 0 && corridor.path[corridor.count - 1] == corridor.to;
}
} // namespace navtest
