/*
 * Keeps a texture's sampler settings, device ID and list of users in step. A changed setting goes
 * through ApplySettings to the device, and the mip bias then goes to each registered user;
 * releasing gives the ID back and detaches the users. The process-wide texture limit and
 * anisotropy mode are stored first, then applied to live textures in a walk over their instance
 * IDs. Without a device, IDs stay invalid and can be taken later.
 */
#include "Runtime/textures/base/Texture.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/textures/base/TextureIdMap.h"
#include "Runtime/textures/base/TextureServices.h"

#include <vector>

IMPLEMENT_CLASS(Texture)

namespace
{
int g_MasterTextureLimit = 0;
int g_AnisotropicFiltering = kAnisotropicEnable;
int g_GlobalAnisoMinimum = 9;
int g_GlobalAnisoMaximum = 16;

// Every live texture by instance ID, resolved one by one: an upload may load
// or destroy others.
template <class Function>
void ForEachTexture(bool skipProcedural, Function function)
{
    std::vector<int> ids;
    Object::FindObjectIDsOfClass(ClassID(Texture), &ids, true);
    for (int id : ids)
    {
        Object* object = Object::FindObjectByInstanceID(id);
        if (object == nullptr || (skipProcedural && object->IsDerivedFromClassID(ClassID(ProceduralTexture))))
            continue;
        function(*static_cast<Texture*>(object));
    }
}
} // namespace

TextureID CreateTextureIDIfDevice()
{
    return IsGfxDeviceCreated() ? GetGfxDevice().AllocTextureID() : TextureID();
}

// The ID is cleared even without a device, so a second call does nothing.
void FreeTextureIDIfDevice(TextureID& id)
{
    if (id.IsValid() && IsGfxDeviceCreated())
        GetGfxDevice().FreeTextureID(id);
    id = TextureID();
}

bool IsNonPowerOfTwoTextureAllowed(bool hasMipMap)
{
    const int npot = GetGraphicsCaps().npot;
    return hasMipMap ? npot == kNPOTFull : npot > kNPOTNone;
}

Texture::Texture(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_TexID(CreateTextureIDIfDevice()), m_TexEnvUsers(kMemDynamicArray)
{
}

Texture::~Texture()
{
    Texture::ReleaseResources();
}

bool Texture::ReleaseResources()
{
    // Called while the users are still listed, since the callback's side finds what refers to the
    // texture through them.
    if (GetTextureServices().textureReleased != nullptr)
        GetTextureServices().textureReleased(this);
    // Removed before the ID is freed and cleared: Insert keeps an existing entry, so a stale one
    // would win if the device gave the same ID out again.
    if (m_TexID.IsValid())
        TextureIdMap::Remove(m_TexID);
    FreeTextureIDIfDevice(m_TexID);
    for (TextureUser* user : m_TexEnvUsers)
    {
        user->texture = nullptr;
        user->userIndex = 0;
    }
    m_TexEnvUsers.clear_dealloc();
    return true;
}

void Texture::CheckConsistency()
{
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    NamedObject::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

TextureID Texture::EnsureTextureID(TextureID& id)
{
    // Covers a texture made before the device existed; without a device the ID is still invalid on
    // return.
    if (!id.IsValid())
        id = CreateTextureIDIfDevice();
    return id;
}

int Texture::GetUploadColorSpace() const
{
    return IsLinearColorSpace() ? m_ColorSpace : 0;
}

void Texture::ApplySettingsTo(TextureID id) const
{
    m_TextureSettings.Apply(id, GetDimension(), HasMipMap());
}

void Texture::NotifyUsersOfMipBias()
{
    for (TextureUser* user : m_TexEnvUsers)
        user->OnMipBiasChanged(m_TextureSettings.m_MipBias);
}

void Texture::ApplySettings()
{
    ApplySettingsTo(m_TexID);
    NotifyUsersOfMipBias();
}

// An unchanged value returns early, which spares the device call and the notices to users. The
// value is stored as given; clamping is left to CheckConsistency.
void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetLightmapFormat(int format)
{
    if (m_LightmapFormat == format)
        return;
    m_LightmapFormat = format;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::AddTexEnvUser(TextureUser* user)
{
    user->texture = this;
    user->userIndex = static_cast<int>(m_TexEnvUsers.size());
    // Doubles the capacity when full: 1, 2, 4, 8.
    if (m_TexEnvUsers.size() == m_TexEnvUsers.capacity())
        m_TexEnvUsers.reserve(m_TexEnvUsers.empty() ? 1 : m_TexEnvUsers.capacity() * 2);
    m_TexEnvUsers.push_back(user);
}

// Removes without shifting the list by moving the last user into the gap: taking A at 0 from A, B,
// C leaves C, B, and C's userIndex becomes 0. List order is not kept.
void Texture::RemoveTexEnvUser(TextureUser* user, int index)
{
    if (index < 0 || index >= static_cast<int>(m_TexEnvUsers.size()) || m_TexEnvUsers[index] != user)
    {
        ErrorStringObject("Texture user is not registered at its index", GetInstanceID());
        return;
    }
    TextureUser* moved = m_TexEnvUsers.back();
    m_TexEnvUsers[index] = moved;
    moved->texture = this;
    moved->userIndex = index;
    m_TexEnvUsers.pop_back();
    // Cleared last: when the user was itself the last entry, moved is the same object and the
    // lines above have just set its fields.
    user->texture = nullptr;
    user->userIndex = 0;
}

void Texture::NotifyUVScaleChanged()
{
    for (TextureUser* user : m_TexEnvUsers)
        user->OnUVScaleChanged(m_UVScaleX, m_UVScaleY);
}

void* Texture::GetNativeTexturePtr()
{
    return IsGfxDeviceCreated() ? GetGfxDevice().GetNativeTexturePointer(GetTextureID()) : nullptr;
}

intptr_t Texture::GetNativeTextureID()
{
    return IsGfxDeviceCreated() ? GetGfxDevice().GetNativeTextureID(GetTextureID()) : 0;
}

int Texture::GetMasterTextureLimit()
{
    return g_MasterTextureLimit;
}

void Texture::SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == g_MasterTextureLimit)
        return;
    // Stored before the reload, so that code run by it gets the new value from
    // GetMasterTextureLimit.
    g_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    ForEachTexture(true, [](Texture& texture) {
        texture.UnloadFromGfxDevice(false);
        texture.UploadToGfxDevice();
    });
    if (GetTextureServices().reloadProceduralMaterials != nullptr)
        GetTextureServices().reloadProceduralMaterials(true, true);
}

int Texture::GetAnisotropicFiltering()
{
    return g_AnisotropicFiltering;
}

void Texture::SetAnisotropicFiltering(int mode)
{
    SetAnisotropicFilteringForced(mode, false);
}

// The forced flag serves changed limits under an unchanged mode, which the comparison alone would
// skip.
void Texture::SetAnisotropicFilteringForced(int mode, bool forced)
{
    if (mode == g_AnisotropicFiltering && !forced)
        return;
    g_AnisotropicFiltering = mode;
    // With the default limits 9 and 16, a bilinear texture of level 2 gets 9 when forced, 2 when
    // enabled and 1 when disabled.
    if (mode == kAnisotropicForceEnable)
        SetAnisotropyLimits(g_GlobalAnisoMinimum, g_GlobalAnisoMaximum);
    else if (mode == kAnisotropicEnable)
        SetAnisotropyLimits(1, g_GlobalAnisoMaximum);
    else
        SetAnisotropyLimits(1, 1);
    // Procedural textures are included here, unlike in the reloads, as only settings are applied
    // again.
    ForEachTexture(false, [](Texture& texture) { texture.ApplySettings(); });
}

void Texture::SetGlobalAnisotropicFilteringLimits(int minimum, int maximum)
{
    if (minimum == -1)
        minimum = 9;
    if (maximum == -1)
        maximum = 16;
    if (minimum == g_GlobalAnisoMinimum && maximum == g_GlobalAnisoMaximum)
        return;
    g_GlobalAnisoMinimum = minimum;
    g_GlobalAnisoMaximum = maximum;
    SetAnisotropicFilteringForced(g_AnisotropicFiltering, true);
}

void Texture::ReloadAll(bool unload, bool load, bool forceUnload)
{
    // Each texture is unloaded and loaded before the next one is looked up; the procedural
    // materials follow in one call at the end.
    ForEachTexture(true, [&](Texture& texture) {
        if (unload)
            texture.UnloadFromGfxDevice(forceUnload);
        if (load)
            texture.UploadToGfxDevice();
    });
    if (GetTextureServices().reloadProceduralMaterials != nullptr)
        GetTextureServices().reloadProceduralMaterials(unload, load);
}
