// Carving over a tile set from the bytes: a box walks across the mesh in a
// few steps and, as the manager's rebuild does, every tile it touches now or
// touched before is put back from the set and the tiles it touches now are
// cut. The set's off-mesh links ride along into every carved tile, so a
// tile whose link layout the tile check lets through must carve inside its
// memory, and each carved tile must pass that check again (the carving
// refuses one that does not). The first eight bytes drive the box: start
// and end (fractions of the mesh's bounds), its two half sizes, its turn
// and the step count; the rest is the tile set.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/navigation/carving/CarvedTile.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
constexpr size_t kMotionBytes = 8;

struct Bounds
{
    Vector3f min{1e30f, 1e30f, 1e30f};
    Vector3f max{-1e30f, -1e30f, -1e30f};
};

Bounds MeshBounds(const nmNavMesh& mesh)
{
    Bounds bounds;
    for (int slot = 0; slot < mesh.SlotCount(); ++slot)
    {
        const TileHeader* header = mesh.GetTile(slot)->header;
        if (header == nullptr)
            continue;
        for (int k = 0; k < 3; ++k)
        {
            bounds.min[k] = std::min(bounds.min[k], header->boundsMin[k]);
            bounds.max[k] = std::max(bounds.max[k], header->boundsMax[k]);
        }
    }
    return bounds;
}

bool Overlaps(const Vector3f& aMin, const Vector3f& aMax, const Vector3f& bMin, const Vector3f& bMax)
{
    return aMin.x < bMax.x && aMax.x > bMin.x && aMin.y < bMax.y && aMax.y > bMin.y && aMin.z < bMax.z &&
           aMax.z > bMin.z;
}

CarveShape ShapeAt(const Bounds& mesh, const uint8_t* motion, float along)
{
    const auto fraction = [](uint8_t a, uint8_t b, float t) { return ((1.0f - t) * a + t * b) / 255.0f; };
    const Vector3f position(mesh.min.x + (mesh.max.x - mesh.min.x) * fraction(motion[0], motion[2], along),
                            (mesh.min.y + mesh.max.y) * 0.5f,
                            mesh.min.z + (mesh.max.z - mesh.min.z) * fraction(motion[1], motion[3], along));
    CarveShape shape;
    shape.extent = Vector3f(0.05f + motion[4] / 64.0f, 1.0f, 0.05f + motion[5] / 64.0f);
    const float yaw = motion[6] * (6.2831853f / 256.0f);
    shape.matrix.SetTR(position, Quaternionf(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)));
    // The world box around the turned box.
    const float c = std::fabs(std::cos(yaw)), s = std::fabs(std::sin(yaw));
    const Vector3f half(c * shape.extent.x + s * shape.extent.z, shape.extent.y, s * shape.extent.x + c * shape.extent.z);
    shape.boundsMin = position - half;
    shape.boundsMax = position + half;
    return shape;
}

void TestBox(const TileHeader& header, Vector3f* low, Vector3f* high)
{
    const float r = header.agentRadius;
    *low = Vector3f(header.boundsMin[0] - r, header.boundsMin[1], header.boundsMin[2] - r);
    *high = Vector3f(header.boundsMax[0] + r, header.boundsMax[1] + r, header.boundsMax[2] + r);
}

// A path between the first and last polygons the box's tiles hold, through
// whatever links carving carried over.
void WalkAcross(nmNavMesh& mesh, nmNavMeshQuery& query)
{
    nmQueryFilter filter;
    std::fill(std::begin(filter.costs), std::end(filter.costs), 1.0f);
    filter.includeMask = 0xFFFFFFFFu;
    const Bounds bounds = MeshBounds(mesh);
    const float extents[3] = {2.0f, bounds.max.y - bounds.min.y + 2.0f, 2.0f};
    NavPolyRef from = 0, to = 0;
    float a[3], b[3];
    const float start[3] = {bounds.min.x, bounds.min.y, bounds.min.z};
    const float end[3] = {bounds.max.x, bounds.max.y, bounds.max.z};
    query.findNearestPoly(start, extents, &filter, &from, a);
    query.findNearestPoly(end, extents, &filter, &to, b);
    if (from == 0 || to == 0)
        return;
    NavPolyRef path[64];
    int count = 0;
    query.beginPathSearch(from, to, a, b, &filter);
    query.advancePathSearch(500, nullptr);
    query.endPathSearch(path, &count, 64);
    float corners[3 * 16];
    uint8_t flags[16];
    int cornerCount = 0;
    if (count > 0)
        query.makeStraightPath(a, b, path, count, corners, flags, nullptr, &cornerCount, 16);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kMotionBytes || size > (1u << 18))
        return 0;
    const uint8_t* motion = data;
    const std::vector<uint8_t> set(data + kMotionBytes, data + size);
    nmNavMesh* mesh = CreateTiledNavMesh();
    if (mesh == nullptr)
        std::abort();
    if (mesh->InitFromTileSet(set.data(), set.size()) == kNavSuccess)
    {
        nmNavMeshQuery* query = nmNavMeshQuery::create(mesh, 256);
        if (query == nullptr)
            std::abort();
        const Bounds bounds = MeshBounds(*mesh);
        const int steps = 1 + motion[7] % 6;
        bool before = false;
        CarveShape previous{};
        for (int step = 0; step <= steps; ++step)
        {
            const CarveShape shape = ShapeAt(bounds, motion, float(step) / float(steps));
            for (int slot = 0; slot < mesh->SlotCount(); ++slot)
            {
                const TileHeader* header = mesh->GetTile(slot)->header;
                if (header == nullptr)
                    continue;
                Vector3f low, high;
                TestBox(*header, &low, &high);
                const bool now = Overlaps(shape.boundsMin, shape.boundsMax, low, high);
                if (!now && !(before && Overlaps(previous.boundsMin, previous.boundsMax, low, high)))
                    continue;
                mesh->LoadTileFromSet(set.data(), set.size(), slot);
                if (now)
                    CarveTile(*mesh, *mesh->GetTile(slot), &shape, 1);
            }
            WalkAcross(*mesh, *query);
            previous = shape;
            before = true;
        }
        nmNavMeshQuery::destroy(query);
    }
    DestroyTiledNavMesh(mesh);
    return 0;
}
