/*
 * Makes, draws and frees the pooled renderers of terrain patches. Create builds one in a pool
 * block and queues it; Render later uploads what the node's dirty flags ask for and draws. Two
 * flags, kept and queued, decide the lifetime: ReleaseQueuedRenderer and Drop each clear one and
 * destroy the object only if the other is clear too, so whichever comes last frees it. SetPatch
 * has to come before Render, which otherwise draws nothing.
 */
#include "Runtime/terrain/patches/QuadTreeNodeRenderer.h"

#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/core/utilities/BlockPool.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/terrain/patches/PatchMeshUpload.h"
#include "Runtime/terrain/patches/PatchQuadTree.h"

#include <new>

namespace
{
constexpr size_t kPoolChunkSize = 65536;

BlockPool* g_QuadTreeNodeRendererPool = nullptr;

// Made on first use; the process-wide pool list frees it at exit.
BlockPool& RendererPool()
{
    if (g_QuadTreeNodeRendererPool == nullptr)
    {
        g_QuadTreeNodeRendererPool =
            new BlockPool("QuadTreeNodeRenderer", sizeof(QuadTreeNodeRenderer), kPoolChunkSize, kMemPoolAlloc);
        RegisterBlockPool(g_QuadTreeNodeRendererPool);
    }
    return *g_QuadTreeNodeRendererPool;
}
} // namespace

QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(const Matrix4x4f& transform, const AABB& bounds,
                                                   PPtr<Material> material, int layer, bool castShadows,
                                                   bool receiveShadows, IntermediateRenderers& list)
{
    void* block = RendererPool().Allocate();
    if (block == nullptr)
        return nullptr;
    QuadTreeNodeRenderer* renderer = new (block) QuadTreeNodeRenderer();
    renderer->Initialize(transform, nullptr, bounds, material, layer, castShadows, receiveShadows, 0);
    // Must be stored before Requeue, which hands this member to the list.
    renderer->m_QueuedLayer = layer;
    renderer->Requeue(list);
    return renderer;
}

void QuadTreeNodeRenderer::Requeue(IntermediateRenderers& list)
{
    // Its own box, read without the virtual call the list would make.
    AABB bounds;
    GetWorldAABB(bounds);
    list.Add(*this, m_QueuedLayer, bounds);
    m_Queued = true;
}

void QuadTreeNodeRenderer::ReleaseQueuedRenderer()
{
    m_Queued = false;
    if (!m_Kept)
        Destroy();
}

// Clears the chain link and may free the object, so a caller walking the chain has to read
// GetNextKept first.
void QuadTreeNodeRenderer::Drop()
{
    m_Kept = false;
    m_NextKept = nullptr;
    if (!m_Queued)
        Destroy();
}

// Placement new built the object, so the destructor is run by hand before the block goes back to
// the pool. No member may be touched after this call.
void QuadTreeNodeRenderer::Destroy()
{
    this->~QuadTreeNodeRenderer();
    RendererPool().Deallocate(this);
}

void QuadTreeNodeRenderer::Render(int, const ChannelAssigns& channels)
{
    if (m_Tree == nullptr || m_Node == nullptr)
        return;
    PatchNode& node = *m_Node;
    if (node.vertexBuffer == nullptr)
    {
        node.vertexBuffer = m_Tree->TakeBuffer();
        if (node.vertexBuffer == nullptr)
            return;
        // Nothing has been written to this buffer for this node yet, so both uploads are forced
        // whatever the flags said.
        node.flags |= kPatchVerticesDirty | kPatchIndicesDirty;
    }
    if (node.flags & kPatchVerticesDirty)
    {
        UpdatePatchMesh(*node.vertexBuffer, node, *m_Tree);
        // The flags live in the node, so another renderer of the same patch finds them cleared and
        // does not upload again.
        node.flags = std::uint8_t(node.flags & ~kPatchVerticesDirty);
    }
    if (node.flags & kPatchIndicesDirty)
    {
        UpdatePatchIndices(*node.vertexBuffer, node);
        node.flags = std::uint8_t(node.flags & ~kPatchIndicesDirty);
    }
    // Queued only when this draw happens: the device hands it to the next draw.
    if (const RendererPropertyBlock* properties = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(properties->GetDeviceData());
    node.vertexBuffer->DrawIndexed(channels, uint32_t(node.firstIndex), uint32_t(node.indexCount), node.topology,
                                   uint32_t(node.firstVertex), uint32_t(node.vertexCount));
}
