#pragma once
// The one-frame renderer of one drawn patch and one material: it fills the
// patch's vertex buffer when the tree marked it dirty and draws its strip.
// The objects come from a pool of their own; the render loop releases them
// after the frame.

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

private:
    PatchQuadTree* m_Tree = nullptr;
    PatchNode* m_Node = nullptr;
};
