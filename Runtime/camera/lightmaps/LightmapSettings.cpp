/*
 * Holds a level's lightmaps and light probes and answers lookups of lightmap texture ids by index.
 * The ids are kept in a flat array with three entries per lightmap, rebuilt whenever the list is
 * loaded, set or appended to, so a lookup resolves no references. The free functions at the end
 * find the settings through the manager slot table.
 */
#include "Runtime/camera/lightmaps/LightmapSettings.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(LightmapSettings)
IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

namespace
{
/// A reference resolves only to an object of the class it names; anything
/// else the data may point at counts as missing.
template <class T>
T* ResolveAs(const PPtr<T>& reference)
{
    // The class is checked first because static_cast would accept a stored id that names some
    // other kind of object.
    Object* object = DerefInstanceID(reference.GetInstanceID());
    if (object == nullptr || !object->IsDerivedFromClassID(T::GetClassIDStatic()))
        return nullptr;
    return static_cast<T*>(object);
}

int TextureIDOf(const PPtr<Texture2D>& reference)
{
    const Texture2D* texture = ResolveAs(reference);
    // 0 means no texture, the same value an index out of range yields.
    return texture != nullptr ? texture->GetTextureID().m_ID : 0;
}
} // namespace

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_LightmapTextureIDs(kMemDynamicArray)
{
}

LightmapSettings::~LightmapSettings() = default;

void LightmapSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeAfterLoad(mode);
    // Loading fills the list without going through SetLightmaps, so the ids are built here.
    RebuildLightmapTextureIDs();
}

void LightmapSettings::RebuildLightmapTextureIDs()
{
    m_LightmapTextureIDs.clear();
    // Lightmap i owns entries 3i to 3i + 2; lightmap 2, for example, has 6, 7 and 8.
    m_LightmapTextureIDs.resize_initialized(m_Lightmaps.size() * 3, 0);
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_LightmapTextureIDs[3 * i] = TextureIDOf(m_Lightmaps[i].m_Lightmap);
        m_LightmapTextureIDs[3 * i + 1] = TextureIDOf(m_Lightmaps[i].m_IndirectLightmap);
        m_LightmapTextureIDs[3 * i + 2] = TextureIDOf(m_Lightmaps[i].m_ThirdLightmap);
    }
    m_CachedLightmapCount = static_cast<int>(m_Lightmaps.size());
}

void LightmapSettings::GetLightmapTextureIDs(int index, int out[3]) const
{
    // Tested against the count of the last rebuild, which matches the id array's length.
    if (index < 0 || index >= m_CachedLightmapCount)
    {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    const size_t first = 3 * static_cast<size_t>(index);
    for (size_t i = 0; i < 3; ++i)
        out[i] = m_LightmapTextureIDs[first + i];
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildLightmapTextureIDs();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& added)
{
    const int current = static_cast<int>(m_Lightmaps.size());
    // Cut to one above the limit: small enough that the sum below does not overflow from a huge
    // list, yet still large enough to trip the limit check.
    int count = static_cast<int>(std::min<size_t>(added.size(), static_cast<size_t>(kMaxLightmaps) + 1));
    if (current + count > kMaxLightmaps)
    {
        // With two places left and five lightmaps added, two fit. SetLightmaps does not enforce
        // the limit, so the difference can be negative and is held at 0.
        const int fitting = std::max(0, kMaxLightmaps - current);
        ErrorStringObject(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                       "Appending only %i lightmaps. Objects that use lightmaps past that limit won't "
                                       "get proper lightmaps.",
                                       static_cast<int>(added.size()), kMaxLightmaps, fitting),
                          GetInstanceID());
        count = fitting;
    }
    if (count < 1)
        return;
    // Added at the end, so indices already in use keep their lightmaps.
    m_Lightmaps.insert(m_Lightmaps.end(), added.begin(), added.begin() + count);
    RebuildLightmapTextureIDs();
}

void LightmapSettings::SetLightProbes(LightProbes* probes)
{
    m_LightProbes = probes;
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    return ResolveAs(m_LightProbes);
}

bool LightmapSettings::UseDualLightmapsInForward() const
{
    // The stored flag counts only in dual mode.
    return m_LightmapsMode == kDualLightmapsMode && m_UseDualLightmapsInForward;
}

LightmapSettings* GetLightmapSettingsPtr()
{
    GameManager* manager = GetManagerPtrFromSlot(kLightmapSettingsSlot);
    if (manager == nullptr || !manager->IsDerivedFromClassID(ClassID(LightmapSettings)))
        return nullptr;
    return static_cast<LightmapSettings*>(manager);
}

LightmapSettings& GetLightmapSettings()
{
    // The slot must hold a LightmapSettings; callers that cannot be sure use
    // GetLightmapSettingsPtr and test for null.
    return *GetLightmapSettingsPtr();
}
