// The navigation module's serialized classes read from arbitrary bytes (the
// first byte picks the layers' manager, the NavMesh asset or the scene's
// NavMeshSettings), checked for consistency, used as the module uses them
// (the asset builds its mesh from whatever bytes it read and answers the
// scene's questions on it), written back, and the written bytes read and
// written again to the same bytes.

#include "fuzz/NavigationFuzzStart.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/query/NavMeshPath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
void Use(NavMeshLayers& layers)
{
    for (unsigned layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
        layers.GetNavMeshLayerFromName(layers.GetLayer(int(layer)).name);
}

void Use(NavMesh& asset)
{
    asset.AwakeAfterLoad(kDefaultAwakeFromLoad);
    nmQueryFilter filter;
    for (float& cost : filter.costs)
        cost = 1.0f;
    filter.includeMask = 0xFFFFFFFFu;
    const Vector3f a(1.0f, 0.0f, 1.0f), b(30.0f, 3.0f, 40.0f);
    NavMeshPath path;
    if (asset.CalculatePolygonPath(path, a, b, filter) > 0)
    {
        Vector3f corners[NavMeshPath::kMaxPolygons + 2];
        asset.CalculatePathCorners(corners, path.polygonCount + 2, path);
    }
    NavMeshHit hit;
    asset.Raycast(hit, a, b, filter);
    asset.SamplePosition(hit, b, filter, 4.0f);
    asset.FindClosestEdge(hit, a, filter);
    NavMeshTriangulation triangles;
    asset.Triangulate(triangles);
}

void Use(NavMeshSettings& settings)
{
    settings.GetTiledNavMesh();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartNavigationFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        ExerciseNavigationObject<NavMeshLayers>(data + 1, size - 1, &Use);
        break;
    case 1:
        ExerciseNavigationObject<NavMesh>(data + 1, size - 1, &Use);
        break;
    default:
        ExerciseNavigationObject<NavMeshSettings>(data + 1, size - 1, &Use);
        break;
    }
    return 0;
}
