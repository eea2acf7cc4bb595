// Navigation tile sets (a NavMesh asset's mesh data, which bundles and web
// streams deliver) into the tiled mesh and its queries: whatever the bytes,
// a set is loaded or refused with a failure status, every slot can be
// re-read from the set, and the queries over what loaded stay inside the
// mesh's memory. Sets whose tiles all load are walked with a path search,
// its corners, ray casts, a slide, the nearest wall and the wall segments,
// and a runtime link between the same points is added, searched through and
// removed (the second removal is refused).

#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void ExerciseQueries(nmNavMesh& mesh)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(&mesh, 256);
    if (query == nullptr)
        std::abort();
    nmQueryFilter filter;
    std::fill(std::begin(filter.costs), std::end(filter.costs), 1.0f);
    filter.includeMask = 0xFFFFFFFFu;

    NavPolyRef first = 0, last = 0;
    float firstPoint[3] = {0, 0, 0}, lastPoint[3] = {0, 0, 0};
    for (int slot = 0; slot < mesh.SlotCount(); ++slot)
    {
        const nmMeshTile* tile = mesh.GetTile(slot);
        if (tile->header == nullptr || tile->header->polygonCount == 0)
            continue;
        const TileHeader& header = *tile->header;
        const float centre[3] = {(header.boundsMin[0] + header.boundsMax[0]) * 0.5f,
                                 (header.boundsMin[1] + header.boundsMax[1]) * 0.5f,
                                 (header.boundsMin[2] + header.boundsMax[2]) * 0.5f};
        const float extents[3] = {header.boundsMax[0] - centre[0] + 1.0f, header.boundsMax[1] - centre[1] + 1.0f,
                                  header.boundsMax[2] - centre[2] + 1.0f};
        NavPolyRef nearest = 0;
        float point[3];
        query->findNearestPoly(centre, extents, &filter, &nearest, point);
        if (nearest == 0)
            continue;
        if (first == 0)
        {
            first = nearest;
            std::memcpy(firstPoint, point, sizeof(point));
        }
        last = nearest;
        std::memcpy(lastPoint, point, sizeof(point));
    }
    if (first != 0)
    {
        NavPolyRef path[64];
        int count = 0;
        query->beginPathSearch(first, last, firstPoint, lastPoint, &filter);
        query->advancePathSearch(1000, nullptr);
        query->endPathSearch(path, &count, 64);
        float corners[3 * 16];
        uint8_t flags[16];
        int cornerCount = 0;
        if (count > 0)
            query->makeStraightPath(firstPoint, lastPoint, path, count, corners, flags, nullptr, &cornerCount, 16);
        float t = 0, normal[3], cost = 0, height = 0, hit[3];
        uint32_t mask = 0;
        query->castRay(first, firstPoint, lastPoint, &filter, &t, normal, &mask, &cost, &height);
        int visitedCount = 0;
        query->castRayVisited(first, firstPoint, lastPoint, &filter, &t, hit, normal, path, &visitedCount, 64);
        float slid[3];
        query->slideAlongSurface(first, firstPoint, lastPoint, &filter, slid, path, &visitedCount, 64);
        query->findNearestEdge(first, firstPoint, &filter, &mask, normal, hit);
        NavPolyRef parents[16];
        query->collectLocalPolygons(first, firstPoint, 5.0f, &filter, path, parents, &visitedCount, 16);
        float segments[6 * 16];
        NavPolyRef segmentRefs[16];
        query->collectWallSegments(first, &filter, segments, segmentRefs, &visitedCount, 16);

        const NavPolyRef link = mesh.AddRuntimeOffMeshLink(firstPoint, lastPoint, 1, true, 0);
        if (link != 0)
        {
            query->beginPathSearch(last, first, lastPoint, firstPoint, &filter);
            query->advancePathSearch(1000, nullptr);
            query->endPathSearch(path, &count, 64);
            if (count > 0)
                query->makeStraightPath(lastPoint, firstPoint, path, count, corners, flags, nullptr, &cornerCount,
                                        16);
            if (!mesh.RemoveRuntimeOffMeshLink(link) || mesh.RemoveRuntimeOffMeshLink(link))
                std::abort();
        }
    }
    nmNavMeshQuery::destroy(query);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::vector<uint8_t> set(data, data + size);
    nmNavMesh* mesh = CreateTiledNavMesh();
    if (mesh == nullptr)
        std::abort();
    const NavStatus status = mesh->InitFromTileSet(set.data(), set.size());
    // The status word is one of the readers' answers, never a stray bit.
    if ((status & ~(kNavFailure | kNavSuccess | kNavWrongMagic | kNavWrongVersion | kNavOutOfMemory |
                    kNavInvalidParam)) != 0 ||
        (status != kNavSuccess && !NavStatusFailed(status)))
        std::abort();
    if (status == kNavSuccess)
    {
        ExerciseQueries(*mesh);
        for (int n = 0; n < mesh->SlotCount(); ++n)
            mesh->LoadTileFromSet(set.data(), set.size(), n);
        ExerciseQueries(*mesh);
    }
    DestroyTiledNavMesh(mesh);
    return 0;
}
