/*
 * Holds the scene's renderers in parallel arrays of nodes, bounds and visibility bits, indexed by
 * the handle each renderer keeps. Indices below the static count match the objects of the linked
 * occlusion data, and the dynamic nodes follow them. While the scene is locked, additions and
 * removals are only queued. MarkVisible records culling results and announces renderers that came
 * into view; NotifyInvisible announces those that left, rolls the bits over to the next frame and
 * applies the queues. Marking occlusion stale drops the link at once, and the next
 * BeginCameraRender rebuilds it.
 */
#include "Runtime/camera/scene/RendererScene.h"

#include "Runtime/camera/culling/CullingParameters.h"
#include "Runtime/camera/occlusion/OcclusionCullingKit.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/occlusion/SceneSettings.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/DestructionDeferral.h"
#include "Runtime/objects/model/Object.h"

#include <algorithm>

namespace
{
RendererScene* g_RendererScene = nullptr;
SceneRendererOfObjectFunction g_SceneRendererOfObject = nullptr;
} // namespace

void SetSceneRendererOfObjectFunction(SceneRendererOfObjectFunction function)
{
    g_SceneRendererOfObject = function;
}

RendererSceneClient* SceneRendererOfObject(Object* object)
{
    return object != nullptr && g_SceneRendererOfObject != nullptr ? g_SceneRendererOfObject(object) : nullptr;
}

RendererScene& GetRendererScene()
{
    if (g_RendererScene == nullptr)
        CreateRendererScene();
    return *g_RendererScene;
}

void CreateRendererScene()
{
    if (g_RendererScene == nullptr)
        g_RendererScene = new RendererScene();
}

void DestroyRendererScene()
{
    if (g_RendererScene != nullptr)
    {
        // Done while the global pointer is still set. Clearing the occlusion data also ends the
        // culling kit's query before the scene that opened it is deleted.
        g_RendererScene->ClearIntermediateRenderers();
        g_RendererScene->ClearOcclusionData();
    }
    delete g_RendererScene;
    g_RendererScene = nullptr;
}

// The three arrays must grow together, as one handle indexes them all. The visibility starts at 0,
// so the first frame that sees the node announces it. The caller has to pass the returned handle
// to the renderer.
int RendererScene::AppendNode(RendererSceneClient& renderer)
{
    RendererSceneNode node;
    node.renderer = &renderer;
    node.layer = renderer.GetSceneLayer();
    m_Bounds.push_back(renderer.GetSceneWorldBounds());
    m_Nodes.push_back(node);
    m_Visibility.push_back(0);
    return static_cast<int>(m_Nodes.size()) - 1;
}

int RendererScene::AddRenderer(RendererSceneClient& renderer)
{
    // Added once the lock ends, so a renderer enabled during a script callback is not lost.
    if (IsLocked())
    {
        // A renderer enabled twice under one lock must not end up with two nodes.
        if (std::find(m_PendingAdditions.begin(), m_PendingAdditions.end(), &renderer) == m_PendingAdditions.end())
            m_PendingAdditions.push_back(&renderer);
        // No handle exists yet; the renderer gets its real one through SetSceneHandle when the
        // queue is applied.
        return -1;
    }
    return AppendNode(renderer);
}

RendererSceneClient* RendererScene::RemoveRenderer(int handle)
{
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    RendererSceneNode& node = m_Nodes[static_cast<size_t>(handle)];
    RendererSceneClient* renderer = node.renderer;
    if (IsLocked())
    {
        // Under a lock the node is only flagged, so indices held by a running walk stay valid. The
        // flag also keeps a repeated removal from being queued twice.
        if (!node.disabled)
            m_PendingRemovals.push_back(handle);
        node.disabled = true;
        return renderer;
    }
    RemoveNow(handle);
    return renderer;
}

// Static slots are emptied in place, and dynamic ones are filled with the last node. With five
// nodes and a static count of 2, removing handle 1 just clears it, while removing handle 2 moves
// node 4 there, tells its renderer the new handle and leaves four nodes.
void RendererScene::RemoveNow(int handle)
{
    const size_t index = static_cast<size_t>(handle);
    if (handle < m_StaticCount)
    {
        // Static indices must keep matching the occlusion data.
        m_Nodes[index].renderer = nullptr;
        m_Nodes[index].boundsDirty = false;
        m_Nodes[index].disabled = false;
        m_Visibility[index] = 0;
        return;
    }
    const size_t last = m_Nodes.size() - 1;
    if (index != last && m_Nodes[last].renderer != nullptr)
    {
        m_Nodes[index] = m_Nodes[last];
        m_Bounds[index] = m_Bounds[last];
        // The whole pattern moves: which frames saw it and whether it was announced.
        m_Visibility[index] = m_Visibility[last];
        // The dirty queue holds indices, so a moved node must be queued under its new one. The old
        // entry is past the end and is skipped later.
        if (m_Nodes[index].boundsDirty)
            m_DirtyList.push_back(handle);
        m_Nodes[index].renderer->SetSceneHandle(handle);
    }
    m_Nodes.resize_uninitialized(last);
    m_Bounds.resize_uninitialized(last);
    m_Visibility.resize_uninitialized(last);
}

void RendererScene::ApplyPendingRemovals()
{
    if (!m_PendingRemovals.empty())
    {
        // Handles are taken from the highest down, because a removal moves the last node. Removing
        // dynamic handles 2 and 4 of five nodes drops 4 and then moves 3 into 2; the other order
        // would move node 4 into slot 2 and leave handle 4 pointing past the end.
        std::sort(m_PendingRemovals.begin(), m_PendingRemovals.end());
        for (size_t i = m_PendingRemovals.size(); i-- > 0;)
        {
            const int handle = m_PendingRemovals[i];
            if (handle < GetNodeCount())
                RemoveNow(handle);
        }
        m_PendingRemovals.clear();
    }
    if (!IsLocked() && !m_PendingAdditions.empty())
    {
        dynamic_array<RendererSceneClient*> additions;
        // The queue is swapped out before the walk, so an addition queued meanwhile goes into the
        // emptied member and not into the array being iterated.
        additions.swap(m_PendingAdditions);
        for (RendererSceneClient* renderer : additions)
            renderer->SetSceneHandle(AppendNode(*renderer));
    }
}

void RendererScene::SetBoundsDirty(int handle)
{
    if (handle < 0 || handle >= GetNodeCount())
        return;
    RendererSceneNode& node = m_Nodes[static_cast<size_t>(handle)];
    // The flag means the handle is already queued, which keeps repeated calls from growing the
    // list.
    if (!node.boundsDirty)
        m_DirtyList.push_back(handle);
    node.boundsDirty = true;
}

void RendererScene::SetNodeBounds(int handle, const AABB& bounds)
{
    if (handle < 0 || handle >= GetNodeCount())
        return;
    m_Bounds[static_cast<size_t>(handle)] = bounds;
    // A queue entry for this handle may remain; with the flag cleared, UpdateDirtyNodes passes
    // over it and the given bounds stand.
    m_Nodes[static_cast<size_t>(handle)].boundsDirty = false;
}

void RendererScene::UpdateDirtyNodes()
{
    for (int handle : m_DirtyList)
    {
        // Removals do not clean the queue, so a handle may be past the end or name another node by
        // now. The node's own flag decides whether its bounds are recomputed.
        if (handle >= GetNodeCount())
            continue;
        RendererSceneNode& node = m_Nodes[static_cast<size_t>(handle)];
        if (!node.boundsDirty || node.renderer == nullptr)
            continue;
        m_Bounds[static_cast<size_t>(handle)] = node.renderer->GetSceneWorldBounds();
        node.boundsDirty = false;
    }
    m_DirtyList.clear();
}

void RendererScene::SetLocked(bool locked)
{
    // Locks nest by counting, and a surplus unlock stops at zero. Unlocking does not apply the
    // queues; ApplyPendingRemovals does.
    m_LockCount += locked ? 1 : -1;
    if (m_LockCount < 0)
        m_LockCount = 0;
}

void RendererScene::MarkVisible(const CullingResults& visible)
{
    const VisibleIndices& statics = visible.lists[kStaticRenderers];
    const VisibleIndices& dynamics = visible.lists[kDynamicRenderers];
    const int nodeCount = GetNodeCount();
    for (int i = 0; i < statics.count; ++i)
    {
        const int index = statics.indices[static_cast<size_t>(i)];
        if (index >= 0 && index < m_StaticCount)
            m_Visibility[static_cast<size_t>(index)] |= kVisibleThisFrame;
    }
    for (int i = 0; i < dynamics.count; ++i)
    {
        // The dynamic list counts from the first dynamic node: with 10 static nodes, entry 3 is
        // node 13. Static entries are node indices already.
        const int index = m_StaticCount + dynamics.indices[static_cast<size_t>(i)];
        if (index >= m_StaticCount && index < nodeCount)
            m_Visibility[static_cast<size_t>(index)] |= kVisibleThisFrame;
    }
    // The messages run scripts that may add or remove renderers. The lock keeps the arrays from
    // being resized during the walk.
    SetLocked(true);
    for (int i = 0; i < nodeCount; ++i)
    {
        // A node removed by an earlier script keeps its pointer until the
        // lock ends, and its renderer may be gone.
        const RendererSceneNode& node = m_Nodes[static_cast<size_t>(i)];
        // Equality, not a bit test: the node was seen this frame, not in the last one, and has not
        // been announced. A second camera in the same frame finds the sent bit and stays quiet.
        if (m_Visibility[static_cast<size_t>(i)] != kVisibleThisFrame || node.renderer == nullptr || node.disabled)
            continue;
        m_Visibility[static_cast<size_t>(i)] |= kBecameVisibleSent;
        m_Nodes[static_cast<size_t>(i)].renderer->RendererBecameVisible();
    }
    SetLocked(false);
}

void RendererScene::NotifyInvisible()
{
    // A renderer's script may destroy it, or another one, in the message;
    // the walk and the renderer's own event after it still use them.
    DestructionDeferralScope deferral;
    SetLocked(true);
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        // Last frame's bit alone means that no camera saw the node this frame.
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr && !m_Nodes[i].disabled)
            m_Nodes[i].renderer->RendererBecameInvisible();
    }
    // Being seen now becomes being seen last frame, and the sent bit is dropped. A node seen in
    // frames 1 and 2 but not in 3 is thus announced once in frame 1 and reported invisible at the
    // end of frame 3.
    for (UInt8& visibility : m_Visibility)
        visibility = (visibility & kVisibleThisFrame) ? kVisibleLastFrame : 0;
    SetLocked(false);
    // Comes after the unlock, since queued additions are accepted only when no lock is left.
    ApplyPendingRemovals();
}

void RendererScene::MarkOcclusionStale()
{
    ClearOcclusionData();
    m_OcclusionStale = true;
}

void RendererScene::SetPortalOpen(int gate, bool open)
{
    if (m_LinkedData == nullptr || m_GateStates.empty())
        return;
    if (gate < 0 || gate >= GetOcclusionCullingKit().GetGateCount(m_LinkedData))
    {
        ErrorString("Invalid portal index");
        return;
    }
    // Gate 10 is bit 2 of byte 1: 10 & 7 = 2 and 10 / 8 = 1.
    const UInt8 bit = static_cast<UInt8>(1u << (gate & 7));
    UInt8& byte = m_GateStates[static_cast<size_t>(gate) / 8];
    byte = open ? static_cast<UInt8>(byte | bit) : static_cast<UInt8>(byte & ~bit);
}

void RendererScene::BeginCameraRender()
{
    if (!m_OcclusionStale)
        return;
    // Cleared whatever the outcome, so a scene without occlusion data is not tried again for each
    // camera.
    m_OcclusionStale = false;
    LinkOcclusionData();
}

void RendererScene::SwapNodes(int a, int b)
{
    std::swap(m_Nodes[static_cast<size_t>(a)], m_Nodes[static_cast<size_t>(b)]);
    std::swap(m_Bounds[static_cast<size_t>(a)], m_Bounds[static_cast<size_t>(b)]);
    std::swap(m_Visibility[static_cast<size_t>(a)], m_Visibility[static_cast<size_t>(b)]);
    for (int handle : {a, b})
    {
        // Either node can be a placeholder, which has no renderer to inform.
        RendererSceneNode& node = m_Nodes[static_cast<size_t>(handle)];
        if (node.renderer != nullptr)
            node.renderer->SetSceneHandle(handle);
        // A queued refresh must follow the node it was queued for.
        if (node.boundsDirty)
            m_DirtyList.push_back(handle);
    }
}

// First gives every occlusion object a node, then reorders the nodes so that object i sits at
// index i, and last connects the portals to their gates.
void RendererScene::LinkOcclusionData()
{
    // Refreshes the bounds and empties the dirty queue while its handles still match the present
    // order.
    UpdateDirtyNodes();
    ClearOcclusionData();
    const SceneSettings* settings = GetSceneSettingsPtr();
    const OcclusionData* data = settings != nullptr ? settings->GetOcclusionData() : nullptr;
    if (data == nullptr)
        return;
    OcclusionCullingKit& kit = GetOcclusionCullingKit();
    const int objectCount = kit.GetObjectCount(data);
    const int rendererCount = static_cast<int>(settings->m_PVSObjectsArray.size());
    // Every object gets a node, a placeholder when its renderer is absent or
    // already taken, so that node indices below the object count are object indices.
    for (int i = 0; i < objectCount; ++i)
    {
        const int user = kit.GetObjectUserIndex(data, i);
        RendererSceneClient* renderer = nullptr;
        if (user >= 0 && user < rendererCount && g_SceneRendererOfObject != nullptr)
        {
            const int id = settings->m_PVSObjectsArray[static_cast<size_t>(user)].GetInstanceID();
            if (Object* object = Object::FindObjectByInstanceID(id))
                renderer = g_SceneRendererOfObject(object);
        }
        int handle = renderer != nullptr ? renderer->GetSceneHandle() : -1;
        // A handle counts only if the node there really holds this renderer and no earlier object
        // has claimed it.
        if (handle < 0 || handle >= GetNodeCount() || m_Nodes[static_cast<size_t>(handle)].renderer != renderer ||
            m_Nodes[static_cast<size_t>(handle)].occlusionIndex != -1)
        {
            m_Nodes.push_back(RendererSceneNode());
            m_Bounds.push_back(AABB::zero);
            m_Visibility.push_back(0);
            handle = GetNodeCount() - 1;
        }
        m_Nodes[static_cast<size_t>(handle)].occlusionIndex = i;
    }
    for (int i = 0; i < GetNodeCount(); ++i)
    {
        // Each swap puts one node at its final index, so the loop ends. Nodes A, B, C, D with
        // object indices 2, none, 0, 1 become C, B, A, D at i = 0 and C, D, A, B at i = 3, which
        // leaves B as the only dynamic node.
        while (m_Nodes[static_cast<size_t>(i)].occlusionIndex != -1 && m_Nodes[static_cast<size_t>(i)].occlusionIndex != i)
            SwapNodes(i, m_Nodes[static_cast<size_t>(i)].occlusionIndex);
    }
    m_StaticCount = objectCount;
    m_LinkedData = data;
    kit.BeginQuery(data);

    const int gateCount = kit.GetGateCount(data);
    if (gateCount == 0 || settings->m_PVSPortalsArray.empty())
        return;
    // Rounded up to whole 32-bit words: 33 gates take 8 bytes. Zero is the closed state, which a
    // gate keeps when its portal is not found.
    m_GateStates.resize_initialized(static_cast<size_t>((gateCount + 31) / 32 * 4), 0);
    for (int gate = 0; gate < gateCount; ++gate)
    {
        // User indices number the renderers first and the portals after them: with 100 renderers,
        // 103 is portal 3.
        const int user = kit.GetGateUserIndex(data, gate) - rendererCount;
        if (user < 0 || user >= static_cast<int>(settings->m_PVSPortalsArray.size()))
            continue;
        Object* object = Object::FindObjectByInstanceID(settings->m_PVSPortalsArray[static_cast<size_t>(user)].GetInstanceID());
        if (object == nullptr || !object->IsDerivedFromClassID(ClassID(OcclusionPortal)))
            continue;
        OcclusionPortal& portal = static_cast<OcclusionPortal&>(*object);
        portal.SetGateIndex(gate);
        // Works only because the linked data and the gate bytes are already set; without either,
        // the call returns without effect.
        SetPortalOpen(gate, portal.GetOpen());
    }
    kit.SetGateStates(m_GateStates.data());
}

void RendererScene::ClearOcclusionData()
{
    if (m_LinkedData != nullptr)
        GetOcclusionCullingKit().EndQuery();
    m_LinkedData = nullptr;
    m_GateStates.clear();
    for (RendererSceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    // Must be zero before the loop, or RemoveNow would only empty the static slots and the loop
    // would not end.
    m_StaticCount = 0;
    for (int i = 0; i < GetNodeCount();)
    {
        // The index stays put after a removal, because another node may have moved in or only an
        // empty last node was dropped. From A, empty, B, empty, the first pass at index 1 cuts the
        // tail and the second brings B down, leaving A, B.
        if (m_Nodes[static_cast<size_t>(i)].renderer == nullptr)
            RemoveNow(i);
        else
            ++i;
    }
}
