#pragma once
// A scene's baked occlusion data: the kit's loaded form of the bytes, and the
// static renderers and portals the data's objects and gates name by index.
// One per loaded scene; its class callbacks make and end the renderer scene.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"

struct OcclusionData;
class OcclusionPortal;

/// The renderer class sits in the module above; a reference only needs its name.
struct SceneRendererClassName
{
    static const char* GetClassStringStatic() { return "Renderer"; }
};

/// The bytes the kit writes the data back as; empty without data.
void CopyOcclusionBytes(const OcclusionData* data, dynamic_array<UInt8>& out);

class SceneSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(SceneSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

    SceneSettings(MemoryLabel label, ObjectCreationMode mode);
    ~SceneSettings() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// Null without (usable) data.
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    /// Frees the current data and loads the bytes (none for an empty array).
    void SetOcclusionBytes(const UInt8* bytes, size_t size);

    static void InitializeClass();
    static void CleanupClass();

    /// Entry u: the renderer of the data's objects of user index u.
    dynamic_array<PPtr<SceneRendererClassName>> m_PVSObjectsArray;
    /// Entry u: the portal of the gates of user index u past the objects.
    dynamic_array<PPtr<OcclusionPortal>> m_PVSPortalsArray;

private:
    void FreeOcclusionData();

    OcclusionData* m_OcclusionData = nullptr;
};

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    if constexpr (TransferFunction::IsWriting())
        CopyOcclusionBytes(m_OcclusionData, bytes);
    transfer.Transfer(bytes, "m_PVSData");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        SetOcclusionBytes(bytes.data(), bytes.size());
    TRANSFER(m_PVSObjectsArray);
    TRANSFER(m_PVSPortalsArray);
}

/// The current scene's settings, or null while there is none.
SceneSettings* GetSceneSettingsPtr();

void RegisterClass_SceneSettings();
