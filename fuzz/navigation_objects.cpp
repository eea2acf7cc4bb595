// The navigation module's serialized classes read from arbitrary bytes (the
// layers' manager so far: 32 records of a name, a cost and an edit type),
// checked for consistency, used as the module uses them, written back, and
// the written bytes read and written again to the same bytes.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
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
void Read(NavMeshLayers& layers, const std::uint8_t* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    layers.Transfer(transfer);
    transfer.GetCachedReader().End();
}

void Write(NavMeshLayers& layers, dynamic_array<UInt8>& written)
{
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    layers.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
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
    NavMeshLayers* layers = ProduceObject<NavMeshLayers>();
    Read(*layers, data, size);
    layers->CheckConsistency();
    for (unsigned layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
        layers->GetNavMeshLayerFromName(layers->GetLayer(int(layer)).name);
    dynamic_array<UInt8> written;
    Write(*layers, written);

    NavMeshLayers* again = ProduceObject<NavMeshLayers>();
    Read(*again, written.data(), written.size());
    dynamic_array<UInt8> rewritten;
    Write(*again, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        std::abort();
    DestroyObjectAndFree(again);
    DestroyObjectAndFree(layers);
    return 0;
}
