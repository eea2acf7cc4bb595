#pragma once
// The component base of every scene renderer. It owns the serialized
// renderer settings, keeps its node in the renderer scene in step with its
// state and turns camera visibility into messages and object events.
// Membership changes are never made from a setter: the renderer goes on the
// update list and is settled once per frame, before the cameras render.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/base/BaseRenderer.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"

#include <memory>
#include <string>

struct MessageData;

class Renderer : public Component, public BaseRenderer
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Renderer, Component)
    DECLARE_OBJECT_SERIALIZE()

    Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void OnSupportedMessagesChanged(int mask) override;
    void Deactivate(int operation) override;

    // The renderer scene's view.
    int GetLayer() const override;
    void SetSceneHandle(int handle) override { m_SceneHandle = handle; }
    void RendererBecameVisible() override { BecameVisible(); }
    void RendererBecameInvisible() override { BecameInvisible(); }
    void SendWillRenderObject() override;
    void UpdateTransformInfo() override;
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return m_Materials[static_cast<size_t>(index)]; }
    int GetSubsetIndex(int index) const override;

    /// Visible := true, object event 0, "OnBecameVisible".
    virtual void BecameVisible();
    /// Visible := false, "OnBecameInvisible", object event 1.
    virtual void BecameInvisible();
    /// Subclasses write the local bounds here.
    virtual void UpdateLocalAABB() {}
    /// Settles scene membership and refreshes the node; subclasses extend it.
    virtual void UpdateRenderer();

    PPtr<Material> GetMaterialPPtr(int index) const { return m_Materials[static_cast<size_t>(index)]; }
    /// The renderer's own copy of a slot's material (of the default material
    /// for an empty or missing slot), stored in the slot when it is new;
    /// quiet passes through to the copy.
    Material* GetMaterial(int index, bool quiet);
    /// Resizes the slots (new ones null); a change marks the bounds dirty.
    void SetMaterialCount(int count);
    /// No range check: the caller made the slot exist.
    void SetMaterial(PPtr<Material> material, int index) { m_Materials[static_cast<size_t>(index)] = material; }
    const dynamic_array<UInt32>& GetSubsetIndices() const { return m_SubsetIndices; }
    /// Creates the identity table when it is empty, then sets one slot.
    virtual void SetSubsetIndex(int index, int subset);
    void ResizeSubsetIndices();
    void ClearSubsetIndices();
    bool IsStaticBatched() const { return !m_SubsetIndices.empty(); }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsRenderable() const { return m_IsRenderable; }
    void SetRenderable(bool renderable);
    bool ShouldBeInScene() const;
    bool IsVisible() const { return IsVisibleInScene(); }

    int GetSceneHandle() const override { return m_SceneHandle; }
    bool IsInScene() const { return m_SceneHandle != -1; }
    void SetDirtyInScene();
    void TransformChanged();
    bool IsInUpdateList() const { return m_InUpdateList; }
    void SetInUpdateList(bool inList);
    void RemoveFromScene();
    void UpdateSceneNode();
    void UpdateSceneLODInfo();
    /// Every renderer queued since the last call, first to last.
    static void ProcessUpdateList();
    /// Unlinks every queued renderer (at exit).
    static void ClearUpdateList();

    /// The LOD group sets and clears the link.
    void SetLODGroupLink(RendererLODGroupLink* group) override { m_LODGroup = group; }
    RendererLODGroupLink* GetLODGroupLink() const override { return m_LODGroup; }

    /// The statically batched renderer's root (the hidden identity one when
    /// it is missing), else the game object's.
    Transform& GetTransformForRendering();
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix();

    void SetLightmapIndexFromScript(int index) { SetLightmapIndex(index); }
    void SetLightmapTilingOffset(const Vector4f& tilingOffset);
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }
    Vector3f GetLightProbeAnchorPosition(const Vector3f& fallback) const;
    int& GetLightProbeSearchHint() { return m_LightProbeSearchHint; }
    bool GetSceneUseLightProbes() const override { return m_UseLightProbes; }
    Vector3f GetSceneLightProbeAnchorPosition(const Vector3f& fallback) const override
    {
        return GetLightProbeAnchorPosition(fallback);
    }
    int* GetSceneLightProbeSearchHint() override { return &m_LightProbeSearchHint; }

    void SetPropertyBlock(const RendererPropertyBlock& block);
    void GetPropertyBlock(RendererPropertyBlock& destination) const;
    void ClearPropertyBlock();
    /// The caller fills it, then calls UpdatePropertyBlockHash.
    RendererPropertyBlock& GetOrCreatePropertyBlock();

    int GetSortingLayerUserID() const;
    void SetSortingLayerUserID(int userID);
    std::string GetSortingLayerName() const;
    void SetSortingLayerName(const std::string& name);
    UInt32 GetSortingLayerID() const { return m_SortingLayerID; }
    int GetSortingLayerValue() const { return m_SortingLayerValue; }
    SInt16 GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(SInt16 order);

    void OnTransformChangedMessage(MessageData& data);
    void OnLayersChangedMessage(MessageData& data);

    static void InitializeClass();
    static void CleanupClass();

protected:
    /// Forwarded from the base: the transform refresh every stock renderer uses.
    void UpdateStockTransformInfo();

private:
    void RecomputeSortingKey();
    static void CreateHiddenIdentityTransform();

    int m_SceneHandle = -1;
    Renderer* m_UpdatePrevious = nullptr;
    Renderer* m_UpdateNext = nullptr;
    bool m_InUpdateList = false;
    dynamic_array<PPtr<Material>> m_Materials;
    dynamic_array<UInt32> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    RendererLODGroupLink* m_LODGroup = nullptr;
    std::unique_ptr<RendererPropertyBlock> m_OwnedProperties;
    bool m_Enabled = true;
    bool m_IsRenderable = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int m_LightProbeSearchHint = -1;
    UInt32 m_SortingLayerID = 0;
    SInt16 m_SortingOrder = 0;
    SInt16 m_SortingLayerValue = 0;
};

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kHideInEditorMask);
    TRANSFER(m_CastShadows);
    TRANSFER(m_ReceiveShadows);
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 0x800001);
    // Written as one flow-style vector node.
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", 0x800001 | 0x200000);
    TRANSFER(m_Materials);
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kHideInEditorMask);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kHideInEditorMask);
    TRANSFER(m_UseLightProbes);
    transfer.Align();
    TRANSFER(m_LightProbeAnchor);
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
        m_SortingLayerValue = static_cast<SInt16>(TagManager::GetSortingLayerValueFromUniqueID(static_cast<int>(m_SortingLayerID)));
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHideInEditorMask);
    transfer.Align();
}

void RegisterClass_Renderer();
