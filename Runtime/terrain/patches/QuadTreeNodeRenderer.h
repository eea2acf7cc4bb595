#pragma once
// The renderer of one drawn patch and one material: it fills the patch's
// vertex buffer when the tree marked it dirty and draws its strip. The
// objects come from a pool of their own. A patch keeps its renderers while
// it stays drawn the same way, so a steady frame queues them again rather
// than making new ones: the list's release after the frame then only marks
// a kept renderer free to queue, and the patch frees it when it drops it
// (or, still queued, leaves that to the list).

#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"

class PatchQuadTree;
struct PatchNode;

class QuadTreeNodeRenderer : public MeshIntermediateRenderer
{
public:
    /// A pooled renderer queued into the list; null when the pool has no block (reported).
    static QuadTreeNodeRenderer* Create(const Matrix4x4f& transform, const AABB& bounds, PPtr<Material> material,
                                        int layer, bool castShadows, bool receiveShadows, IntermediateRenderers& list);
    void SetPatch(PatchQuadTree* tree, PatchNode* node)
    {
        m_Tree = tree;
        m_Node = node;
    }
    /// Uploads what is dirty, then draws; without a tree, node or buffer nothing.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void ReleaseQueuedRenderer() override;

    /// Owned by its patch from now on, next in its chain.
    void Keep(QuadTreeNodeRenderer* next)
    {
        m_Kept = true;
        m_NextKept = next;
    }
    QuadTreeNodeRenderer* GetNextKept() const { return m_NextKept; }
    /// The patch lets go: freed now, or by the list that still holds it.
    void Drop();
    bool IsQueued() const { return m_Queued; }
    /// Queued into the list again, with the layer it was made with.
    void Requeue(IntermediateRenderers& list);

private:
    void Destroy();

    PatchQuadTree* m_Tree = nullptr;
    PatchNode* m_Node = nullptr;
    QuadTreeNodeRenderer* m_NextKept = nullptr;
    /// The layer as given to the list (the renderer's own is clamped to 0..31).
    int m_QueuedLayer = 0;
    bool m_Kept = false;
    bool m_Queued = false;
};
