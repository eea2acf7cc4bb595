#pragma once
// The abstract base of every texture asset: the sampler settings and their
// application, the device texture ID, the texel size and UV scale shaders
// read, the users (texture environments) that hold the texture, and the
// process-wide master texture limit and anisotropic filtering mode.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/textures/base/GLTextureSettings.h"

#include <cstdint>

class ImageReference;
class TextureUser;

/// The anisotropic filtering modes of the quality settings.
enum AnisotropicFiltering
{
    kAnisotropicDisable = 0,
    kAnisotropicEnable = 1,
    kAnisotropicForceEnable = 2,
};

class Texture : public NamedObject
{
    REGISTER_DERIVED_ABSTRACT_CLASS(Texture, NamedObject)

    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    bool ReleaseResources() override;
    void CheckConsistency() override;
    void Reset() override;
    bool IsDependencyScanStop() const override { return true; }

    // The texture slots, in table order.
    virtual int GetDimension() const = 0;
    /// Writes the image of a frame into the view, scaled to its size.
    virtual bool ExtractImage(ImageReference& image, int frame) const = 0;
    virtual TextureID GetTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNonPowerOfTwoAllowed() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int GetMipmapCount() const = 0;
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool force) = 0;
    virtual void UploadToGfxDevice() = 0;

    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }

    // Setters that re-apply the settings when the value changed.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    void SetLightmapFormat(int format);
    void SetStoredColorSpace(int colorSpace);
    void SetStoredColorSpaceNoDirty(int colorSpace) { m_ColorSpace = colorSpace; }
    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    int GetLightmapFormat() const { return m_LightmapFormat; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    /// The sRGB flag of uploads: the stored colour space in linear rendering, else 0.
    int GetUploadColorSpace() const;

    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }

    // The users' registry; the texture environments call these.
    void AddTexEnvUser(TextureUser* user);
    void RemoveTexEnvUser(TextureUser* user, int index);
    int GetTexEnvUserCount() const { return static_cast<int>(m_TexEnvUsers.size()); }
    /// Every user gets the UV scale.
    void NotifyUVScaleChanged();
    /// Re-applies the sampler settings (which hands every user the mip bias).
    void NotifyMipBiasChanged() { ApplySettings(); }

    /// The device's native handle of the texture; 0 when it knows none.
    void* GetNativeTexturePtr();
    intptr_t GetNativeTextureID();

    // Process-wide settings.
    static int GetMasterTextureLimit();
    /// With reloadTextures every texture but procedural ones is uploaded again.
    static void SetMasterTextureLimit(int limit, bool reloadTextures);
    static int GetAnisotropicFiltering();
    static void SetAnisotropicFiltering(int mode);
    /// -1 stands for the defaults 9 and 16.
    static void SetGlobalAnisotropicFilteringLimits(int minimum, int maximum);
    /// Every live texture but procedural ones, in instance-ID order.
    static void ReloadAll(bool unload, bool load, bool forceUnload);

protected:
    /// Applies the settings of another device texture of this one (a second ID).
    void ApplySettingsTo(TextureID id) const;
    /// Every user gets the mip bias (part of each ApplySettings).
    void NotifyUsersOfMipBias();
    /// The device ID; taken from the device when it was made without one.
    TextureID EnsureTextureID(TextureID& id);
    void SetUVScale(float x, float y)
    {
        m_UVScaleX = x;
        m_UVScaleY = y;
    }

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    dynamic_array<TextureUser*> m_TexEnvUsers;

private:
    static void SetAnisotropicFilteringForced(int mode, bool forced);
};

/// Whether the device takes sizes that are no power of two: with mipmaps only
/// under full support, without also under restricted support.
bool IsNonPowerOfTwoTextureAllowed(bool hasMipMap);

/// A device texture ID, or 0 while no device exists (the data builder).
TextureID CreateTextureIDIfDevice();
void FreeTextureIDIfDevice(TextureID& id);
