/*
 * Turns a scene's baked occlusion bytes into the kit's loaded data and back, and ties that data's
 * lifetime to the settings object. Reading ends in SetOcclusionBytes, which drops the old data
 * before it loads the new, and writing starts from CopyOcclusionBytes. The renderer scene may hold
 * links into the data, so AwakeAfterLoad and the destructor mark those links stale.
 */
#include "Runtime/camera/occlusion/SceneSettings.h"

#include "Runtime/camera/occlusion/OcclusionCullingKit.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cstring>

IMPLEMENT_CLASS_WITH_CALLBACKS(SceneSettings, &SceneSettings::InitializeClass, nullptr, &SceneSettings::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_PVSObjectsArray(label), m_PVSPortalsArray(label)
{
}

SceneSettings::~SceneSettings()
{
    // The scene may be linked to these data: it relinks without them.
    if (m_OcclusionData != nullptr)
        GetRendererScene().MarkOcclusionStale();
    FreeOcclusionData();
}

void SceneSettings::InitializeClass()
{
    CreateRendererScene();
}

void SceneSettings::CleanupClass()
{
    DestroyRendererScene();
}

void SceneSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeAfterLoad(mode);
    GetRendererScene().MarkOcclusionStale();
}

void SceneSettings::FreeOcclusionData()
{
    // Nulling the pointer afterwards lets the setter and the destructor both call this without
    // freeing twice.
    if (m_OcclusionData != nullptr)
        GetOcclusionCullingKit().FreeData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

void SceneSettings::SetOcclusionBytes(const UInt8* bytes, size_t size)
{
    FreeOcclusionData();
    if (size == 0)
        return;
    OcclusionCullingKit& kit = GetOcclusionCullingKit();
    OcclusionData* data = kit.LoadData(bytes, size);
    // The kit can judge the format only once the data are loaded, so a refused blob is loaded,
    // freed and left as null.
    if (data != nullptr && kit.IsDeprecatedData(data))
    {
        WarningString("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling "
                      "data.");
        kit.FreeData(data);
        data = nullptr;
    }
    m_OcclusionData = data;
}

void CopyOcclusionBytes(const OcclusionData* data, dynamic_array<UInt8>& out)
{
    // Cleared first, so null data and a kit without bytes both give an empty array.
    out.clear();
    if (data == nullptr)
        return;
    size_t size = 0;
    const UInt8* bytes = GetOcclusionCullingKit().GetDataBytes(data, size);
    if (bytes != nullptr)
        out.assign(bytes, bytes + size);
}

SceneSettings* GetSceneSettingsPtr()
{
    GameManager* manager = GetManagerPtrFromSlot(kSceneSettingsSlot);
    // The slot holds a plain GameManager, and the class check is what makes the cast below valid.
    if (manager == nullptr || !manager->IsDerivedFromClassID(ClassID(SceneSettings)))
        return nullptr;
    return static_cast<SceneSettings*>(manager);
}
