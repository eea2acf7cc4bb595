#pragma once
// Renderers queued for one frame, beside the renderer scene's own: the
// scene keeps one list every camera draws, each camera one of its own.
// Culling reads the nodes and boxes as it reads the scene's; emptying the
// list releases the renderers and keeps the capacity for the next frame.

#include "Runtime/camera/culling/RendererSceneNode.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/memory/dynamic_array.h"

class IntermediateRenderers
{
public:
    IntermediateRenderers();
    ~IntermediateRenderers() { Clear(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    /// The layer goes into the node as given; the box is the renderer's world box now.
    void Add(RendererSceneClient& renderer, int layer);
    /// The same with the renderer's world box already read by its caller.
    void Add(RendererSceneClient& renderer, int layer, const AABB& worldBounds);
    /// Releases the renderers from first on and shortens both arrays to first.
    void Clear(size_t first);

    const RendererSceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }
    int GetCount() const { return static_cast<int>(m_Nodes.size()); }
    size_t GetCapacity() const { return m_Nodes.capacity(); }

private:
    dynamic_array<RendererSceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
};
