// The render side of the patch tree: which nodes keep, gain or lose a
// vertex buffer as the drawn set changes, and the renderers a frame queues.

#include "Runtime/terrain/patches/PatchQuadTree.h"

#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/terrain/heightmap/Heightmap.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/patches/QuadTreeNodeRenderer.h"

#include <algorithm>
#include <cmath>

PatchQuadTree::~PatchQuadTree()
{
    for (PatchNode& node : m_Nodes)
        RetireNode(node);
    DeletePooledBuffers();
}

void PatchQuadTree::RetireNode(PatchNode& node)
{
    ReleaseNodeBuffer(node);
    DropRenderers(node);
}

void PatchQuadTree::DropRenderers(PatchNode& node)
{
    QuadTreeNodeRenderer* renderer = node.renderers;
    node.renderers = nullptr;
    while (renderer != nullptr)
    {
        QuadTreeNodeRenderer* next = renderer->GetNextKept();
        renderer->Drop();
        renderer = next;
    }
}

void PatchQuadTree::DeletePooledBuffers()
{
    for (VBO* buffer : m_FreeBuffers)
        GetGfxDevice().DeleteVBO(buffer);
    m_FreeBuffers.clear();
}

void PatchQuadTree::ReleaseNodeBuffer(PatchNode& node)
{
    if (node.vertexBuffer == nullptr)
        return;
    m_FreeBuffers.push_back(node.vertexBuffer);
    node.vertexBuffer = nullptr;
    node.flags = std::uint8_t(node.flags & ~(kPatchVerticesDirty | kPatchIndicesDirty));
}

VBO* PatchQuadTree::TakeBuffer()
{
    if (!m_FreeBuffers.empty())
    {
        VBO* buffer = m_FreeBuffers.back();
        m_FreeBuffers.pop_back();
        return buffer;
    }
    return IsGfxDeviceCreated() ? GetGfxDevice().CreateVBO() : nullptr;
}

void PatchQuadTree::UnloadFromGfxDevice()
{
    for (PatchNode& node : m_Nodes)
    {
        ReleaseNodeBuffer(node);
        node.flags |= kPatchVerticesDirty | kPatchIndicesDirty;
    }
    DeletePooledBuffers();
}

void PatchQuadTree::Render(const PatchMaterials& materials, IntermediateRenderers& list, int layer, bool castShadows)
{
    m_Materials = &materials;
    m_List = &list;
    m_Layer = layer;
    m_CastShadows = castShadows;
    NoteRenderSettings(materials, layer, castShadows);
    if (!m_Nodes.empty())
        RenderNode(GetRoot());
    m_Materials = nullptr;
    m_List = nullptr;
}

void PatchQuadTree::RenderNode(PatchNode& node)
{
    switch (node.state)
    {
    case PatchState::Drawn:
    {
        const int mask = GetEdgeMask(node);
        if (node.previousState != PatchState::Drawn)
        {
            RetireNode(node);
            node.meshBounds = m_Heightmap.GetPatchBounds(node.x, node.z, node.level);
            node.flags |= kPatchVerticesDirty | kPatchIndicesDirty;
            node.edgeMask = mask;
        }
        else
        {
            // A deferred error keeps the patch's vertices rebuilding every frame.
            if (std::isinf(node.error))
                node.flags |= kPatchVerticesDirty;
            if (mask != node.edgeMask)
            {
                node.flags |= kPatchIndicesDirty;
                node.edgeMask = mask;
            }
        }
        EmitRenderers(node);
        if (node.previousState == PatchState::Split)
            for (int child = 0; child < 4; ++child)
                ReleaseSubtree(Child(node, child));
        break;
    }
    case PatchState::Split:
        if (node.previousState == PatchState::Drawn)
            RetireNode(node);
        for (int child = 0; child < 4; ++child)
            RenderNode(Child(node, child));
        break;
    case PatchState::Hidden:
        if (node.previousState == PatchState::Drawn)
            RetireNode(node);
        else if (node.previousState == PatchState::Split)
            for (int child = 0; child < 4; ++child)
                ReleaseSubtree(Child(node, child));
        break;
    }
    node.previousState = node.state;
}

void PatchQuadTree::ReleaseSubtree(PatchNode& node)
{
    if (node.previousState == PatchState::Split)
        for (int child = 0; child < 4; ++child)
            ReleaseSubtree(Child(node, child));
    else if (node.previousState == PatchState::Drawn)
        RetireNode(node);
    node.previousState = PatchState::Hidden;
}

void PatchQuadTree::NoteRenderSettings(const PatchMaterials& materials, int layer, bool castShadows)
{
    const int count = materials.passCount > 0 ? materials.passCount : 0;
    if (materials.baseMap == m_LastBaseMap && layer == m_LastLayer && castShadows == m_LastCastShadows &&
        m_LightmapIndex == m_LastLightmapIndex && size_t(count) == m_LastPasses.size() &&
        std::equal(m_LastPasses.begin(), m_LastPasses.end(), materials.passes))
        return;
    ++m_RenderSettings;
    m_LastPasses.assign(materials.passes, materials.passes + count);
    m_LastBaseMap = materials.baseMap;
    m_LastLayer = layer;
    m_LastCastShadows = castShadows;
    m_LastLightmapIndex = m_LightmapIndex;
}

bool PatchQuadTree::KeptRenderersMatch(const PatchNode& node, int count) const
{
    const int near = node.flags & kPatchNear ? kPatchRenderersNear : 0;
    if (node.rendererSettings != m_RenderSettings || (node.flags & kPatchRenderersNear) != near)
        return false;
    const QuadTreeNodeRenderer* renderer = node.renderers;
    for (int i = 0; i < count; ++i, renderer = renderer->GetNextKept())
    {
        if (renderer == nullptr || renderer->IsQueued())
            return false;
    }
    return renderer == nullptr;
}

void PatchQuadTree::EmitRenderers(PatchNode& node)
{
    const bool near = (node.flags & kPatchNear) != 0;
    Material* const* materials = near ? m_Materials->passes : &m_Materials->baseMap;
    const int count = near ? m_Materials->passCount : 1;
    if (KeptRenderersMatch(node, count))
    {
        for (QuadTreeNodeRenderer* renderer = node.renderers; renderer != nullptr; renderer = renderer->GetNextKept())
            renderer->Requeue(*m_List);
        return;
    }
    DropRenderers(node);
    Matrix4x4f transform;
    transform.SetTranslate(m_Position);
    QuadTreeNodeRenderer* last = nullptr;
    for (int i = 0; i < count; ++i)
    {
        QuadTreeNodeRenderer* renderer = QuadTreeNodeRenderer::Create(transform, node.meshBounds, materials[i],
                                                                      m_Layer, m_CastShadows, true, *m_List);
        if (renderer == nullptr)
            continue;
        renderer->SetPatch(this, &node);
        renderer->SetLightmapIndex(m_LightmapIndex);
        renderer->Keep(nullptr);
        if (last != nullptr)
            last->Keep(renderer);
        else
            node.renderers = renderer;
        last = renderer;
    }
    node.rendererSettings = m_RenderSettings;
    node.flags = std::uint8_t((node.flags & ~kPatchRenderersNear) | (near ? kPatchRenderersNear : 0));
}
