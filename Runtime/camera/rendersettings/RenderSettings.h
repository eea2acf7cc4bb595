#pragma once
// The scene's fog, ambient light, sky material, halo and flare strengths and
// the two textures lights fall back on. One per loaded scene, in the render
// settings slot of the manager table. It pushes fog into the device, the
// ambient colour before drawing, and the light textures into the global
// sheet, and keeps every light's halo and flare in step with its strengths.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/textures/texture2d/Texture2D.h"

class RenderSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(RenderSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

    RenderSettings(MemoryLabel label, ObjectCreationMode mode);

    /// Light textures, fog and the halo texture to the device; the lights'
    /// halos and flares too unless awakened while loading.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Fog density and halo strength into [0, 1].
    void CheckConsistency() override;
    void Reset() override;

    // Script access; the setters push what changed.
    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog);
    /// FogMode: 1 linear, 2 exponential, 3 exponential squared.
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode);
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color);
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);
    float GetFogStart() const { return m_LinearFogStart; }
    void SetFogStart(float start);
    float GetFogEnd() const { return m_LinearFogEnd; }
    void SetFogEnd(float end);
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color);
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength);
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength);
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    void SetFlareFadeSpeed(float speed);
    /// Null when none is set or it does not resolve.
    Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Material* material);
    int GetSkyboxMaterialInstanceID() const { return m_SkyboxMaterial.GetInstanceID(); }

    /// Effective fog mode (0 with fog off), start, end, density and colour
    /// (linear in linear space) to the device.
    void ApplyFog() const;
    /// Half the ambient colour (linear in linear space) to the device.
    void ApplyAmbient() const;
    /// "_HaloFalloff": the halo texture, else the built-in one.
    void ApplyHaloTexture() const;
    /// Every live light redoes its halo and its flare.
    void UpdateAllLightHalosAndFlares() const;
    /// The spot cookie, else the built-in "Soft.psd"; null when neither is there.
    Texture2D* GetSpotCookie() const;
    /// Texture2D halo falloff, or null.
    Texture2D* GetHaloTexture() const;
    /// The exponential-squared fog amount at a distance; 0 with fog off.
    float FogFactorAt(float distance) const;

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

    bool m_Fog = false;
    ColorRGBAf m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    int m_FogMode = kFogExp2;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    PPtr<Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
};

template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog", 0x800);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 0x800);
    transfer.Transfer(m_FogMode, "m_FogMode", 0x800);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 0x800);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 0x800);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 0x800);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", 0x800);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 0x800);
    TRANSFER(m_HaloStrength);
    TRANSFER(m_FlareStrength);
    TRANSFER(m_FlareFadeSpeed);
    TRANSFER(m_HaloTexture);
    TRANSFER(m_SpotCookie);
}

/// The scene's render settings (manager slot 18); null while there is none.
RenderSettings* GetRenderSettingsPtr();
/// The scene's render settings; made from code when the slot is empty.
RenderSettings& GetRenderSettings();

/// The fog mode the last ApplyFog gave the device (0 with fog off); passes
/// whose shader leaves fog to the scene draw with it.
int GetCurrentFogMode();

/// The built-in texture "Soft.psd" (looked up once); null without one.
Texture2D* GetBuiltinSpotCookie();

/// Per colour channel (alpha kept): the gamma-to-linear curve.
ColorRGBAf GammaToLinearColor(const ColorRGBAf& color);
/// The colour as shaders get it: linear when the project renders in linear space.
ColorRGBAf ColorForActiveColorSpace(const ColorRGBAf& color);

void RegisterClass_RenderSettings();
