// A mesh read from arbitrary bytes, raw or compressed (its compression byte
// decides), then walked the way renderers, skinning and scripts walk one,
// and re-laid out into the half-float and packed channels and back:
// whatever the bytes, nothing may be read or written outside the mesh's
// arrays.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    RegisterRendererClasses();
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
    Mesh* mesh = ProduceObject<Mesh>();
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        mesh->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    std::vector<int> triangles;
    mesh->GetTriangles(triangles);
    for (int s = 0; s < mesh->GetSubMeshCount(); ++s)
        mesh->GetIndices(triangles, s);
    mesh->RecalculateBounds();
    mesh->GetCachedBonesBounds();
    mesh->GetSkinInfo(2);
    mesh->GetSkinInfo(1);
    mesh->GetMaxBoneIndex();
    VertexBufferData description;
    mesh->GetVertexBufferData(description, kVertexChannelMaskAll);
    mesh->UploadMeshData(false);
    // Re-laid out for a device that takes half-float or packed channels, and back.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.gles.hasHalfFloatVertices = true;
    mesh->SetStreamCompression(static_cast<UInt8>(1 + size % 2));
    mesh->RefreshVertexLayout();
    caps.gles.hasHalfFloatVertices = false;
    mesh->RefreshVertexLayout();
    for (int s = 0; s < mesh->GetSubMeshCount(); ++s)
        mesh->GetTriangleStrip(triangles, s);
    for (int c = -1; c <= mesh->GetBlendShapeChannelCount(); ++c)
        if (const char* name = mesh->GetBlendShapeName(c))
            mesh->GetBlendShapeIndex(name);
    {
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        mesh->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    DestroyObjectAndFree(mesh);
    return 0;
}
