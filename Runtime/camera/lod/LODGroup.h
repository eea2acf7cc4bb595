#pragma once
// A game object's levels of detail: for each level the share of the screen
// height below which it stops and the renderers drawn at it. The group
// registers with the LOD group manager while enabled and active, binds its
// renderers and writes its index and their level bits into their scene nodes.

#include "Runtime/camera/lod/LODGroupManager.h"
#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <vector>

/// The renderer class sits in the module above; a reference only needs its name.
struct LODRendererClassName
{
    static const char* GetClassStringStatic() { return "Renderer"; }
};

struct LODRenderer
{
    PPtr<LODRendererClassName> renderer;

    static const char* GetTypeString() { return "LODRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer", kHideInEditorMask);
    }
};

struct LOD
{
    float screenRelativeHeight = 0.0f;
    std::vector<LODRenderer> renderers;

    static const char* GetTypeString() { return "LOD"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(screenRelativeHeight);
        TRANSFER(renderers);
    }
};

class LODGroup : public Component, public RendererLODGroupLink
{
    REGISTER_DERIVED_CLASS(LODGroup, Component)
    DECLARE_OBJECT_SERIALIZE()

    LODGroup(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    ~LODGroup() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// At most eight levels.
    void CheckConsistency() override;
    void Reset() override;
    /// Three levels at 0.6, 0.3 and 0.1 of the screen height, without renderers.
    void ResetToDefaults() override;
    void Deactivate(int operation) override;

    void GetRendererLODInfo(const RendererSceneClient& renderer, UInt32& groupIndex, UInt8& mask) const override;
    void ForgetRenderer(RendererSceneClient& renderer) override;

    void SetLocalReferencePoint(const Vector3f& point);
    void SetSize(float size);
    void SetLODs(const std::vector<LOD>& lods);
    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    /// Forces LOD index (bit index of the manager's mask) whatever the
    /// distance; a negative index ends the forcing. An index not below the
    /// LOD count, or a group the manager does not know, is a warning.
    void ForceLOD(int index);
    /// The reference point and size from the local bounds of every LOD's
    /// renderers in the group's space, the size divided by the world scale.
    void RecalculateBounds();
    /// The largest absolute component of the transform's world scale.
    float GetWorldSpaceScale() const;

    /// -1 unregistered, 0 registered while disabled.
    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    /// The manager moved this group's entry.
    void SetLODGroupIndex(int index);
    const std::vector<RendererSceneClient*>& GetCachedRenderers() const { return m_CachedRenderers; }

    Vector3f m_LocalReferencePoint = Vector3f(0, 0, 0);
    float m_Size = 1.0f;
    float m_ScreenRelativeTransitionHeight = 0.0f;

private:
    void Register();
    void Unregister();
    void Refresh();
    void CacheRenderers();
    void ClearCachedRenderers();
    LODGroupLevels GetLevels(std::vector<float>& heights) const;

    std::vector<LOD> m_LODs;
    bool m_Enabled = true;
    int m_LODGroupIndex = -1;
    std::vector<RendererSceneClient*> m_CachedRenderers;
};

template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_LocalReferencePoint);
    TRANSFER(m_Size);
    TRANSFER(m_ScreenRelativeTransitionHeight);
    TRANSFER(m_LODs);
    transfer.Transfer(m_Enabled, "m_Enabled", kHideInEditorMask);
}

void RegisterClass_LODGroup();
