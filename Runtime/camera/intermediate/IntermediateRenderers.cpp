#include "Runtime/camera/intermediate/IntermediateRenderers.h"

IntermediateRenderers::IntermediateRenderers() : m_Nodes(kMemRenderer), m_Bounds(kMemRenderer)
{
}

void IntermediateRenderers::Add(RendererSceneClient& renderer, int layer)
{
    Add(renderer, layer, renderer.GetSceneWorldBounds());
}

void IntermediateRenderers::Add(RendererSceneClient& renderer, int layer, const AABB& worldBounds)
{
    // Written in place: a node built on the stack and copied in stalls on the
    // copy's wide loads of its narrow stores.
    RendererSceneNode& node = m_Nodes.push_back();
    node.renderer = &renderer;
    node.layer = layer;
    m_Bounds.push_back(worldBounds);
}

void IntermediateRenderers::Clear(size_t first)
{
    for (size_t i = first; i < m_Nodes.size(); ++i)
    {
        if (m_Nodes[i].renderer != nullptr)
            m_Nodes[i].renderer->ReleaseQueuedRenderer();
    }
    if (first < m_Nodes.size())
    {
        m_Nodes.resize_uninitialized(first);
        m_Bounds.resize_uninitialized(first);
    }
}
