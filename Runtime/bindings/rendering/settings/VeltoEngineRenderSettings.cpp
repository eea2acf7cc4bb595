// The internal calls of VeltoEngine.RenderSettings: the scene's render
// settings, every setter applying at once (the fog to the device, the
// strengths to every light's halo and flare).

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/core/math/ColorRGBAf.h"

namespace
{
// The getter is a template argument, so each property becomes a separate function that the
// registrar can take. GetRenderSettings gives a reference, so there is no null case and no
// fallback value here: the render settings must exist before a script calls in.
template <class T, T (RenderSettings::*Getter)() const>
T Get(ScriptingRaise&)
{
    return (GetRenderSettings().*Getter)();
}

// T must match the setter's parameter exactly. The value is passed on unchanged, so any limit on
// it is up to the setter.
template <class T, void (RenderSettings::*Setter)(T)>
void Set(ScriptingRaise&, T value)
{
    (GetRenderSettings().*Setter)(value);
}

// Written out because the native bool goes back as a MonoBoolean, which the Get template would not
// convert.
MonoBoolean RenderSettings_get_fog(ScriptingRaise&)
{
    return GetRenderSettings().GetUseFog();
}

// The managed boolean becomes a real bool before the setter gets it.
void RenderSettings_set_fog(ScriptingRaise&, MonoBoolean value)
{
    GetRenderSettings().SetUseFog(ScriptingBoolToBool(value));
}

// Colours go through a pointer to the caller's variable instead of a return value. The getter
// returns a reference into the settings, and the assignment copies it, so the script never holds
// the engine's own colour.
template <const ColorRGBAf& (RenderSettings::*Getter)() const>
void GetColor(ScriptingRaise&, ColorRGBAf* value)
{
    *value = (GetRenderSettings().*Getter)();
}

// Reads the colour through the caller's pointer during the call; the pointer is not checked for
// null.
template <void (RenderSettings::*Setter)(const ColorRGBAf&)>
void SetColor(ScriptingRaise&, const ColorRGBAf* value)
{
    (GetRenderSettings().*Setter)(*value);
}

// The script gets the managed object of the material, not a copy of it, so changes made through it
// reach the material the sky is drawn with.
MonoObject* RenderSettings_get_skybox(ScriptingRaise&)
{
    return ObjectToScriptingObject(GetRenderSettings().GetSkyboxMaterial());
}

void RenderSettings_set_skybox(ScriptingRaise&, MonoObject* material)
{
    // A destroyed material, or an object of another class, clears the sky.
    GetRenderSettings().SetSkyboxMaterial(ScriptingObjectToObject<Material>(material));
}
} // namespace

// The properties whose names start with INTERNAL_ are the colours, which use the pointer-based
// templates; the numbers use the by-value ones.
void RegisterRenderSettingsInternalCalls(InternalCallRegistrar registrar)
{
    using R = RenderSettings;
// Takes the function as a variadic argument because the template arguments contain commas, at
// which the preprocessor would otherwise split it.
#define VELTO_RENDERSETTINGS_ICALL(member, ...) registrar("VeltoEngine.RenderSettings::" member, __VA_ARGS__)
    VELTO_RENDERSETTINGS_ICALL("get_fog", InternalCall<&RenderSettings_get_fog>());
    VELTO_RENDERSETTINGS_ICALL("set_fog", InternalCall<&RenderSettings_set_fog>());
    VELTO_RENDERSETTINGS_ICALL("get_fogMode", InternalCall<&Get<int, &R::GetFogMode>>());
    VELTO_RENDERSETTINGS_ICALL("set_fogMode", InternalCall<&Set<int, &R::SetFogMode>>());
    VELTO_RENDERSETTINGS_ICALL("INTERNAL_get_fogColor", InternalCall<&GetColor<&R::GetFogColor>>());
    VELTO_RENDERSETTINGS_ICALL("INTERNAL_set_fogColor", InternalCall<&SetColor<&R::SetFogColor>>());
    VELTO_RENDERSETTINGS_ICALL("get_fogDensity", InternalCall<&Get<float, &R::GetFogDensity>>());
    VELTO_RENDERSETTINGS_ICALL("set_fogDensity", InternalCall<&Set<float, &R::SetFogDensity>>());
    // The managed names are longer than the native ones here: fogStartDistance and fogEndDistance
    // map to GetFogStart and GetFogEnd and their setters.
    VELTO_RENDERSETTINGS_ICALL("get_fogStartDistance", InternalCall<&Get<float, &R::GetFogStart>>());
    VELTO_RENDERSETTINGS_ICALL("set_fogStartDistance", InternalCall<&Set<float, &R::SetFogStart>>());
    VELTO_RENDERSETTINGS_ICALL("get_fogEndDistance", InternalCall<&Get<float, &R::GetFogEnd>>());
    VELTO_RENDERSETTINGS_ICALL("set_fogEndDistance", InternalCall<&Set<float, &R::SetFogEnd>>());
    VELTO_RENDERSETTINGS_ICALL("INTERNAL_get_ambientLight", InternalCall<&GetColor<&R::GetAmbientLight>>());
    VELTO_RENDERSETTINGS_ICALL("INTERNAL_set_ambientLight", InternalCall<&SetColor<&R::SetAmbientLight>>());
    VELTO_RENDERSETTINGS_ICALL("get_haloStrength", InternalCall<&Get<float, &R::GetHaloStrength>>());
    VELTO_RENDERSETTINGS_ICALL("set_haloStrength", InternalCall<&Set<float, &R::SetHaloStrength>>());
    VELTO_RENDERSETTINGS_ICALL("get_flareStrength", InternalCall<&Get<float, &R::GetFlareStrength>>());
    VELTO_RENDERSETTINGS_ICALL("set_flareStrength", InternalCall<&Set<float, &R::SetFlareStrength>>());
    VELTO_RENDERSETTINGS_ICALL("get_flareFadeSpeed", InternalCall<&Get<float, &R::GetFlareFadeSpeed>>());
    VELTO_RENDERSETTINGS_ICALL("set_flareFadeSpeed", InternalCall<&Set<float, &R::SetFlareFadeSpeed>>());
    VELTO_RENDERSETTINGS_ICALL("get_skybox", InternalCall<&RenderSettings_get_skybox>());
    VELTO_RENDERSETTINGS_ICALL("set_skybox", InternalCall<&RenderSettings_set_skybox>());
#undef VELTO_RENDERSETTINGS_ICALL
}
