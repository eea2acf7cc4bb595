#include "Runtime/camera/intermediate/IntermediateRenderers.h"

IntermediateRenderers::IntermediateRenderers() : m_Nodes(kMemRenderer), m_Bounds(kMemRenderer)
{
}

void IntermediateRenderers::Add(RendererSceneClient& renderer, int layer)
{
    RendererSceneNode node;
    node.renderer = &renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(renderer.GetSceneWorldBounds());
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
