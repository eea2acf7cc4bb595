// The data builder's "mesh" entries on arbitrary text: parsed as JSON, the
// geometry read into a fresh mesh (refused or not), which is then stored.
// Whatever the text, the mesh that results must be one the engine can walk
// and store.

#include "DataBuilder/DataBuilderEngine.h"
#include "DataBuilder/MeshSource.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include "fuzz/FuzzEngineStart.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    StartDataBuilderEngine(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json entry =
        nlohmann::json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size,
                              nullptr, false);
    if (!entry.is_object())
        return 0;
    Mesh* mesh = ProduceObject<Mesh>();
    std::string error;
    FillMeshFromSource(*mesh, entry, error);
    std::vector<int> triangles;
    mesh->GetTriangles(triangles);
    mesh->SetMeshCompression(static_cast<UInt8>(size % 4));
    dynamic_array<UInt8> written;
    WriteObjectToBuffer(*mesh, written);
    DestroyObjectAndFree(mesh);
    return 0;
}
