// The navigation module's serialized classes read from arbitrary bytes (the
// first byte picks the layers' manager, the NavMesh asset or the scene's
// NavMeshSettings), checked for consistency, used as the module uses them
// (the asset builds its mesh from whatever bytes it read and answers the
// scene's questions on it), written back, and the written bytes read and
// written again to the same bytes.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/query/NavMeshPath.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
template <class T>
void Read(T& object, const std::uint8_t* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    object.Transfer(transfer);
    transfer.GetCachedReader().End();
}

template <class T>
void Write(T& object, dynamic_array<UInt8>& written)
{
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    object.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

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

template <class T>
void Exercise(const std::uint8_t* data, std::size_t size)
{
    T* object = ProduceObject<T>();
    Read(*object, data, size);
    object->CheckConsistency();
    Use(*object);
    dynamic_array<UInt8> written;
    Write(*object, written);

    T* again = ProduceObject<T>();
    Read(*again, written.data(), written.size());
    dynamic_array<UInt8> rewritten;
    Write(*again, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        std::abort();
    DestroyObjectAndFree(again);
    DestroyObjectAndFree(object);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    RegisterNavigationClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        Exercise<NavMeshLayers>(data + 1, size - 1);
        break;
    case 1:
        Exercise<NavMesh>(data + 1, size - 1);
        break;
    default:
        Exercise<NavMeshSettings>(data + 1, size - 1);
        break;
    }
    return 0;
}
