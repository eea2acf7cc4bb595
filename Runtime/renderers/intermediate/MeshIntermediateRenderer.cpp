/*
 * Queues single submeshes for drawing and draws them later. DrawMeshIntermediate takes a pool
 * block, builds and initializes a renderer in it and hands it to a list; ReleaseQueuedRenderer
 * ends its life and gives the block back. In between, Render reads the mesh through a plain
 * pointer, which stays usable because the renderer, or its owner for it, hears of the mesh's
 * destruction and clears it.
 */
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"

#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/core/utilities/BlockPool.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"

#include <new>

namespace
{
constexpr size_t kPoolChunkSize = 65536;

BlockPool* g_MeshIntermediatePool = nullptr;

// The cast is unchecked, so a run given to DrawBatchRun must hold renderers of this class and no
// others.
Mesh* QueuedMeshOf(const BatchEntry& entry)
{
    return static_cast<MeshIntermediateRenderer&>(*entry.renderer).GetMesh();
}

// Made on first use; the process-wide pool list frees it at exit.
void CreateMeshIntermediatePool()
{
    g_MeshIntermediatePool =
        new BlockPool("MeshIntermediateRenderer", sizeof(MeshIntermediateRenderer), kPoolChunkSize, kMemRenderer);
    RegisterBlockPool(g_MeshIntermediatePool);
}
} // namespace

MeshIntermediateRenderer* MeshIntermediateRenderer::Allocate()
{
    if (g_MeshIntermediatePool == nullptr)
        CreateMeshIntermediatePool();
    void* block = g_MeshIntermediatePool->Allocate();
    // The pool deals in raw memory, so the object is constructed in place. A null block is passed
    // on as null, and DrawMeshIntermediate then queues nothing.
    return block != nullptr ? new (block) MeshIntermediateRenderer() : nullptr;
}

void MeshIntermediateRenderer::ReleaseQueuedRenderer()
{
    // An object built in place has its destructor run by hand. It must come before Deallocate,
    // since it still reads m_Mesh to leave the mesh's users.
    this->~MeshIntermediateRenderer();
    g_MeshIntermediatePool->Deallocate(this);
}

MeshIntermediateRenderer::~MeshIntermediateRenderer()
{
    // After OnMeshDeleted the pointer is null, so a destroyed mesh is not touched; a renderer that
    // never joined has nothing to leave.
    if (m_Mesh != nullptr && m_ListensToMesh)
        m_Mesh->RemoveObjectUser(*this);
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                          PPtr<Material> material, int layer, bool castShadows,
                                          bool receiveShadows, int subMeshIndex, bool listenToMesh)
{
    m_Mesh = mesh;
    m_ListensToMesh = listenToMesh && mesh != nullptr;
    if (mesh != nullptr)
    {
        if (m_ListensToMesh)
            mesh->AddObjectUser(*this);
        // With two submeshes, -1, 2 and 100 all become 0. Without a mesh the index stays as given,
        // since Render stops at the null mesh first.
        if (subMeshIndex < 0 || subMeshIndex >= mesh->GetSubMeshCount())
            subMeshIndex = 0;
    }
    m_SubMeshIndex = subMeshIndex;
    IntermediateRenderer::Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
}

void MeshIntermediateRenderer::SetPropertyBlock(const RendererPropertyBlock& block)
{
    m_Properties.CopyFrom(block);
    // The pointer goes to the member copy, not to the argument, so the caller's block need not
    // outlive this call.
    SetCustomPropertiesPointer(&m_Properties);
    UpdatePropertyBlockHash();
}

void MeshIntermediateRenderer::Render(int, const ChannelAssigns& channels)
{
    // The index was checked in Initialize, but the mesh may have been given fewer submeshes since
    // then.
    if (m_Mesh == nullptr || m_SubMeshIndex >= m_Mesh->GetSubMeshCount())
        return;
    VBO* vbo = m_Mesh->GetSharedVBO(channels.GetSourceMap());
    if (vbo == nullptr)
        return;
    // Queued only when this draw happens: the device hands it to the next draw.
    if (GetCustomProperties() != nullptr)
        GetGfxDevice().SetMaterialProperties(m_Properties.GetDeviceData());
    const SubMesh& subMesh = m_Mesh->GetSubMesh(m_SubMeshIndex);
    vbo->DrawIndexed(channels, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex,
                     subMesh.vertexCount);
}

void MeshIntermediateRenderer::DrawBatchRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels)
{
    DrawMeshBatchRun(entries, count, channels, &QueuedMeshOf);
}

MeshIntermediateRenderer* DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Material> material,
                                               int layer, bool castShadows, bool receiveShadows, int subMeshIndex,
                                               IntermediateRenderers* cameraList)
{
    // Without a mesh the box has no size, and its world box shrinks to the matrix position.
    const AABB localBounds = mesh != nullptr ? mesh->GetBounds() : AABB::zero;
    MeshIntermediateRenderer* renderer = MeshIntermediateRenderer::Allocate();
    if (renderer == nullptr)
        return nullptr;
    renderer->Initialize(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMeshIndex);
    IntermediateRenderers& list = cameraList != nullptr ? *cameraList : GetRendererScene().GetIntermediateRenderers();
    // The list gets the layer unclamped: for 32 the list is told 32 while the renderer itself
    // holds 0. Initialize has run by now, so the world bounds are ready.
    list.Add(*renderer, layer);
    return renderer;
}
