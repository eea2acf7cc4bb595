/*
 * Holds a level's fog, ambient, halo, flare, spot cookie and skybox settings and passes them to
 * the graphics device and the lights. Fog setters store their value and push the complete fog
 * state again, while halo and flare setters make every light found refresh itself. After loading,
 * AwakeAfterLoad does the same for the whole object, provided a device exists. Textures and
 * materials are kept as instance IDs and resolved on each use, with built-in textures standing in
 * for a missing cookie or halo. The active object lives in a manager slot and is created on first
 * demand.
 */
#include "Runtime/camera/rendersettings/RenderSettings.h"

#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

IMPLEMENT_CLASS_WITH_CALLBACKS(RenderSettings, &RenderSettings::PostInitializeClass, &RenderSettings::InitializeClass,
                               &RenderSettings::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

namespace
{
// Fog far beyond any scene: what the device gets while there is no fog.
constexpr float kNoFogStart = 10000.0f;
constexpr float kNoFogEnd = 20000.0f;

// An ID rather than a pointer, so a cookie that has been destroyed is noticed at the next lookup
// instead of being used.
int s_SpotCookieInstanceID = 0;
// The mode last applied by a RenderSettings object; it is kept apart from the objects so that
// GetCurrentFogMode needs none.
int s_CurrentFogMode = kFogDisabled;

// Sets a built-in shader vector by name. A name that is not in the table is ignored without a
// message.
void SetBuiltinVector(const char* name, const Vector4f& value)
{
    int index = -1;
    if (BuiltinShaderParamNames::FindVector(name, &index))
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, value);
}

// Resolves an instance ID to an object of class T, or null if there is no object or it is of
// another class. The class check is what makes the static_cast valid.
template <class T>
T* ResolveAs(int instanceID)
{
    Object* object = DerefInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFromClassID(T::GetClassIDStatic()))
        return nullptr;
    return static_cast<T*>(object);
}
} // namespace

// Converts the three colour channels; alpha is coverage, not light, and stays as it is.
ColorRGBAf GammaToLinearColor(const ColorRGBAf& color)
{
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

ColorRGBAf ColorForActiveColorSpace(const ColorRGBAf& color)
{
    return IsLinearColorSpace() ? GammaToLinearColor(color) : color;
}

int GetCurrentFogMode()
{
    return s_CurrentFogMode;
}

// Returns the remembered cookie while its ID still leads to a texture, and otherwise asks the
// resource service again. A failed search is not remembered, so the next call tries once more. The
// result can be null, also when no service is installed.
Texture2D* GetBuiltinSpotCookie()
{
    if (Object* cached = Object::FindObjectByInstanceID(s_SpotCookieInstanceID);
        cached != nullptr && cached->IsDerivedFromClassID(ClassID(Texture2D)))
        return static_cast<Texture2D*>(cached);
    s_SpotCookieInstanceID = 0;
    const ShaderServices& services = GetShaderServices();
    Object* found = services.findBuiltinResource != nullptr ? services.findBuiltinResource(ClassID(Texture2D), "Soft.psd")
                                                            : nullptr;
    if (found == nullptr || !found->IsDerivedFromClassID(ClassID(Texture2D)))
        return nullptr;
    s_SpotCookieInstanceID = found->GetInstanceID();
    return static_cast<Texture2D*>(found);
}

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode)
{
}

void RenderSettings::InitializeClass()
{
    InitBuiltinTextures();
}

void RenderSettings::PostInitializeClass()
{
    // Lets data saved under the old field name m_Ambient load into m_AmbientLight; without it such
    // data would lose its ambient colour.
    AddAllowedFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    // Paired with DestroyLightManager in CleanupClass.
    CreateLightManager();
}

void RenderSettings::CleanupClass()
{
    DestroyLightManager();
}

// Sets the defaults in the fields only. Nothing reaches the device until AwakeAfterLoad or one of
// the setters applies it.
void RenderSettings::Reset()
{
    LevelGameManager::Reset();
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogMode = kFogExp2;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    m_SpotCookie = nullptr;
    m_HaloTexture = nullptr;
    m_SkyboxMaterial = nullptr;
}

void RenderSettings::CheckConsistency()
{
    LevelGameManager::CheckConsistency();
    // Out-of-range values are pulled to the nearest limit: a density of 1.5 becomes 1.0, a
    // negative one 0.
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

void RenderSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeAfterLoad(mode);
    // Objects can be loaded without a graphics device, so everything that talks to it is kept
    // inside this check.
    if (IsGfxDeviceCreated())
    {
        Tintora::SetGlobalTexture("_LightTextureB0", GetBuiltinAttenuationTexture());
        ApplyFog();
        ApplyHaloTexture();
        GetGfxDevice().DisableLights(0);
    }
    // Lights are refreshed here only when the object did not come from disk.
    if ((mode & kDidLoadFromDisk) == 0)
        UpdateAllLightHalosAndFlares();
}

void RenderSettings::ApplyFog() const
{
    GfxFogParams fog;
    fog.mode = m_Fog ? m_FogMode : kFogDisabled;
    // Recorded before the device check, so GetCurrentFogMode is right even when there is no device
    // to tell.
    s_CurrentFogMode = fog.mode;
    if (!IsGfxDeviceCreated())
        return;
    if (fog.mode == kFogDisabled)
    {
        // With fog off the range is still filled in, so shaders that read the fog parameters
        // regardless compute no visible fog; density 0 does the same for the exponential modes.
        fog.start = kNoFogStart;
        fog.end = kNoFogEnd;
        fog.density = 0.0f;
    }
    else
    {
        fog.start = m_LinearFogStart;
        fog.end = m_LinearFogEnd;
        fog.density = m_FogDensity;
    }
    fog.color = ColorForActiveColorSpace(m_FogColor);
    GfxDevice& device = GetGfxDevice();
    device.EnableFog(fog);
    // The scalar is repeated in all four components, so a shader may read it from any of them.
    SetBuiltinVector("velto_FogStart", Vector4f(fog.start, fog.start, fog.start, fog.start));
    SetBuiltinVector("velto_FogEnd", Vector4f(fog.end, fog.end, fog.end, fog.end));
    SetBuiltinVector("velto_FogDensity", Vector4f(fog.density, fog.density, fog.density, fog.density));
    SetBuiltinVector("velto_FogColor", Vector4f(fog.color.r, fog.color.g, fog.color.b, fog.color.a));
}

void RenderSettings::ApplyAmbient() const
{
    if (!IsGfxDeviceCreated())
        return;
    // The device receives half the ambient colour, halved after the colour space conversion:
    // without conversion the default 0.2 arrives as 0.1.
    const ColorRGBAf ambient = ColorForActiveColorSpace(m_AmbientLight) * 0.5f;
    GetGfxDevice().SetAmbient(Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));
}

Texture2D* RenderSettings::GetHaloTexture() const
{
    return ResolveAs<Texture2D>(m_HaloTexture.GetInstanceID());
}

// Publishes the level's halo texture, or the built-in falloff when none is set or the set one no
// longer resolves.
void RenderSettings::ApplyHaloTexture() const
{
    Texture2D* texture = GetHaloTexture();
    if (texture == nullptr)
        texture = GetBuiltinHaloFalloffTexture();
    Tintora::SetGlobalTexture("_HaloFalloff", texture);
}

void RenderSettings::UpdateAllLightHalosAndFlares() const
{
    // IDs are collected first and resolved one at a time, so a light that has gone by its turn is
    // skipped.
    std::vector<int> ids;
    Object::FindObjectIDsOfClass(ClassID(Light), &ids, false);
    for (int id : ids)
    {
        Light* light = ResolveAs<Light>(id);
        if (light == nullptr)
            continue;
        light->UpdateHalo();
        light->UpdateFlare();
    }
}

// The level's own cookie wins; the fallback may itself be null, so callers must allow for that.
Texture2D* RenderSettings::GetSpotCookie() const
{
    if (Texture2D* cookie = ResolveAs<Texture2D>(m_SpotCookie.GetInstanceID()))
        return cookie;
    return GetBuiltinSpotCookie();
}

Material* RenderSettings::GetSkyboxMaterial() const
{
    return ResolveAs<Material>(m_SkyboxMaterial.GetInstanceID());
}

void RenderSettings::SetSkyboxMaterial(Material* material)
{
    // ID 0 stands for no skybox.
    m_SkyboxMaterial.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

// Share of fog at a distance, from 0 for none towards 1 for full, by the squared exponential. With
// density 0.01 a distance of 100 gives 1 - e^-1, about 0.63.
float RenderSettings::FogFactorAt(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    return 1.0f - std::exp(-(distance * distance * m_FogDensity * m_FogDensity));
}

// Script setters.

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

// While fog is off the new mode is only stored, and the device keeps getting kFogDisabled until
// SetUseFog(true).
void RenderSettings::SetFogMode(int mode)
{
    m_FogMode = mode;
    ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFog();
}

void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    ApplyFog();
}

void RenderSettings::SetFogStart(float start)
{
    m_LinearFogStart = start;
    ApplyFog();
}

void RenderSettings::SetFogEnd(float end)
{
    m_LinearFogEnd = end;
    ApplyFog();
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientLight = color;
    ApplyFog();
}

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = strength;
    UpdateAllLightHalosAndFlares();
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    UpdateAllLightHalosAndFlares();
}

void RenderSettings::SetFlareFadeSpeed(float speed)
{
    m_FlareFadeSpeed = speed;
    UpdateAllLightHalosAndFlares();
}

// Never creates anything: null means that the slot is empty or holds a manager of another class.
RenderSettings* GetRenderSettingsPtr()
{
    GameManager* manager = GetManagerPtrFromSlot(kRenderSettingsSlot);
    if (manager == nullptr || !manager->IsDerivedFromClassID(ClassID(RenderSettings)))
        return nullptr;
    return static_cast<RenderSettings*>(manager);
}

RenderSettings& GetRenderSettings()
{
    if (RenderSettings* settings = GetRenderSettingsPtr())
        return *settings;
    GameManager* made = CreateGameManagerFromCode(ClassID(RenderSettings));
    // Once in the slot, the new object is found by the next call, so repeated calls share one set
    // of settings.
    SetManagerInSlot(kRenderSettingsSlot, made);
    return *static_cast<RenderSettings*>(made);
}
