#pragma once
// The flat store culling walks: one node, one world box and one visibility
// byte per active renderer, in parallel arrays. Static renderers the
// occlusion data know come first, so the data's object indices are node
// indices. While the scene is locked (scripts run inside culling) additions
// and removals wait and are applied after the camera's render.

#include "Runtime/camera/culling/RendererSceneNode.h"
#include "Runtime/camera/intermediate/IntermediateRenderers.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/memory/dynamic_array.h"

struct CullingResults;
struct OcclusionData;
class Object;

/// The scene-renderer view of a live object, or null when it is no renderer;
/// the renderers module installs it.
using SceneRendererOfObjectFunction = RendererSceneClient* (*)(Object* object);
void SetSceneRendererOfObjectFunction(SceneRendererOfObjectFunction function);
RendererSceneClient* SceneRendererOfObject(Object* object);

enum RendererVisibilityBits
{
    kVisibleThisFrame = 1,
    kVisibleLastFrame = 2,
    kBecameVisibleSent = 4,
};

class RendererScene
{
public:
    /// The renderer's handle, or -1 while locked: it is added when the lock
    /// ends and learns its handle through SetSceneHandle.
    int AddRenderer(RendererSceneClient& renderer);
    /// The removed renderer; null (reported) for a bad handle.
    RendererSceneClient* RemoveRenderer(int handle);
    void ApplyPendingRemovals();
    void UpdateDirtyNodes();
    /// The renderer's bounds changed: refreshed before the next cull.
    void SetBoundsDirty(int handle);
    /// The renderer's fresh world bounds; its node leaves the dirty state.
    void SetNodeBounds(int handle, const AABB& bounds);
    void SetLocked(bool locked);
    bool IsLocked() const { return m_LockCount > 0; }

    /// Marks what a camera sees and sends "became visible" to what no camera saw before.
    void MarkVisible(const CullingResults& visible);
    /// Once per rendered frame: "became invisible" to what was seen last frame and not since.
    void NotifyInvisible();

    int GetNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    /// Nodes linked to occlusion data come first.
    int GetStaticCount() const { return m_StaticCount; }
    int GetDynamicCount() const { return GetNodeCount() - m_StaticCount; }
    RendererSceneNode& GetNode(int handle) { return m_Nodes[static_cast<size_t>(handle)]; }
    const RendererSceneNode* GetStaticNodes() const { return m_Nodes.data(); }
    const AABB* GetStaticBounds() const { return m_Bounds.data(); }
    const RendererSceneNode* GetDynamicNodes() const { return m_Nodes.data() + m_StaticCount; }
    const AABB* GetDynamicBounds() const { return m_Bounds.data() + m_StaticCount; }
    const AABB& GetBounds(int handle) const { return m_Bounds[static_cast<size_t>(handle)]; }
    UInt8 GetVisibility(int handle) const { return m_Visibility[static_cast<size_t>(handle)]; }

    /// Renderers queued for this frame that every camera draws.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    /// The end of every loop step: the frame's queued renderers are released.
    void ClearIntermediateRenderers() { m_IntermediateRenderers.Clear(0); }

    /// Takes out every occlusion link and placeholder node.
    void ClearOcclusionData();
    /// The scene settings' occlusion data changed: the links go until the next relink.
    void MarkOcclusionStale();
    /// Before each on-screen camera: relinks when the data changed.
    void BeginCameraRender();
    /// Puts the static renderers the scene settings' data name first, in the
    /// data's order (a placeholder for each that is absent), and the portals'
    /// gate states.
    void LinkOcclusionData();
    bool HasLinkedOcclusionData() const { return m_LinkedData != nullptr; }
    bool IsOcclusionStale() const { return m_OcclusionStale; }
    /// A portal's gate, while occlusion data are linked; a gate beyond the
    /// data is reported and changes nothing.
    void SetPortalOpen(int gate, bool open);
    /// One bit per gate of the linked data, 1 = open; empty while unlinked.
    const dynamic_array<UInt8>& GetGateStates() const { return m_GateStates; }

private:
    int AppendNode(RendererSceneClient& renderer);
    void RemoveNow(int handle);

    dynamic_array<int> m_PendingRemovals;
    dynamic_array<RendererSceneClient*> m_PendingAdditions;
    dynamic_array<RendererSceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<UInt8> m_Visibility;
    dynamic_array<int> m_DirtyList;
    void SwapNodes(int a, int b);

    IntermediateRenderers m_IntermediateRenderers;
    const OcclusionData* m_LinkedData = nullptr;
    dynamic_array<UInt8> m_GateStates;
    bool m_OcclusionStale = false;
    int m_StaticCount = 0;
    int m_LockCount = 0;
};

/// The scene's one renderer scene; the scene settings class makes and ends it.
RendererScene& GetRendererScene();
void CreateRendererScene();
void DestroyRendererScene();
