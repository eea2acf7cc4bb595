// The serialized reads of MeshRenderer and SpriteRenderer on arbitrary bytes
// (the first byte's low bit picks the class), then used the way culling and
// the render loops use them and written back. A mesh renderer is given a
// three-submesh mesh, so subset tables of any length meet real submeshes;
// a sprite renderer's sprite reference, whatever it names, is resolved.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Built once at start-up and shared by every later input, so a run may point its renderer at this
// mesh but must not destroy it.
Mesh* g_Mesh = nullptr;

// Takes ownership of the renderer and destroys it at the end, so the caller must not keep the
// pointer.
template <class T>
void ReadUseWriteAndFree(T* renderer, const std::uint8_t* data, std::size_t size)
{
    {
        // The inner scope ends the reader before the renderer is used; the buffer is declared
        // first because the reader works over it and must go away before it.
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        renderer->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    // Runs on the values just as they were read, before CheckConsistency has seen them; the same
    // loop after that call covers the state it leaves.
    for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        renderer->GetSubsetIndex(slot);
    renderer->CheckConsistency();
    for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        renderer->GetSubsetIndex(slot);
    if constexpr (std::is_same_v<T, MeshRenderer>)
    {
        renderer->SetSharedMesh(PPtr<Mesh>(g_Mesh));
        renderer->UpdateLocalAABB();
        renderer->GetStaticBatchIndex();
        renderer->GetMeshID();
        // Drops the reference to the shared mesh, so the renderer is written back and destroyed
        // without it.
        renderer->SetSharedMesh(PPtr<Mesh>());
    }
    if constexpr (std::is_same_v<T, SpriteRenderer>)
    {
        renderer->UpdateLocalAABB();
        renderer->UpdateSpriteProperties();
    }
    {
        // The written bytes are thrown away: this exercises the write itself and compares nothing
        // with the input.
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        renderer->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    DestroyObjectAndFree(renderer);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    g_Mesh = ProduceObject<Mesh>();
    g_Mesh->ResizeVertices(6, 1u);
    // Two triangles well apart: the first three points lie flat within 0 to 1, the last three
    // within 5 to 6 and reach z = 1, so the submeshes' bounds differ.
    const Vector3f positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {6, 5, 0}, {5, 6, 1}};
    g_Mesh->SetVertices(positions, 6);
    g_Mesh->SetSubMeshCount(3);
    const UInt16 indices[6] = {0, 1, 2, 3, 4, 5};
    // The offset (s % 2) * 3 is 0, 3, 0, so submeshes 0 and 2 both use vertices 0 to 2 and submesh
    // 1 uses 3 to 5.
    for (UInt32 s = 0; s < 3; ++s)
        g_Mesh->SetIndices(indices + (s % 2) * 3, 3, s, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // An even first byte gives a MeshRenderer, an odd one a SpriteRenderer; a one-byte input is
    // still run, with no object data at all.
    if ((data[0] & 1) == 0)
        ReadUseWriteAndFree(ProduceObject<MeshRenderer>(), data + 1, size - 1);
    else
        ReadUseWriteAndFree(ProduceObject<SpriteRenderer>(), data + 1, size - 1);
    return 0;
}
