// The internal calls of VeltoEngine.QualitySettings. Every per-level
// property is the current level's; the setters clamp, check and apply as the
// quality manager's own setters do, and a level chosen here is kept in the
// preferences for the next start.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/QualitySettings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The quality manager is a global manager: the player always has one. Code
// that runs scripts without it (tools, tests) reads neutral values and
// changes nothing rather than crashing.

template <class T, T QualitySetting::*Field>
T GetField(ScriptingRaise&)
{
    // Goes through the current level on each call, so a script sees the new level's value right
    // after a level change. T{} is the neutral value: 0 for the integers and 0.0f for the floats.
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrentLevel().*Field : T{};
}

// Calls the manager's setter instead of writing the field, since a direct write would skip the
// clamping and applying. T has to be the setter's exact parameter type, or the member pointer does
// not match the template.
template <class T, void (QualitySettings::*Setter)(T)>
void SetField(ScriptingRaise&, T value)
{
    if (QualitySettings* settings = GetQualitySettingsPtr())
        (settings->*Setter)(value);
}

// Kept out of the GetField template because the value crosses to managed code as a MonoBoolean,
// while the template returns the type of the field itself.
MonoBoolean GetSoftVegetation(ScriptingRaise&)
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr && settings->GetCurrentLevel().softVegetation;
}

// Separate from SetField for the same reason: the managed boolean is converted before the
// manager's setter sees it.
void SetSoftVegetation(ScriptingRaise&, MonoBoolean value)
{
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->SetSoftVegetation(ScriptingBoolToBool(value));
}

MonoArray* QualitySettings_get_names(ScriptingRaise&)
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    // Without a manager the script gets an empty array rather than null, so a loop over the names
    // still works.
    return CreateScriptingStringArray(settings != nullptr ? settings->GetLevelNames() : std::vector<std::string>());
}

// Serves two managed members, GetQualityLevel and the currentLevel property; a change here shows
// in both.
int QualitySettings_GetQualityLevel(ScriptingRaise&)
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    return settings != nullptr ? settings->GetCurrentIndex() : 0;
}

/// The level becomes current, clamped onto the levels, and is kept in the preferences.
void SelectLevel(int index, bool applyExpensiveChanges)
{
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->SetCurrentIndex(index, applyExpensiveChanges);
}

/// The same for the level step away from the current one; at either end the
/// level stays and the preference is written again.
void StepLevel(int step, MonoBoolean applyExpensiveChanges)
{
    // The sum may leave the range and relies on SetCurrentIndex to clamp it. At level 0 a step of
    // -1 asks for -1 and stays at 0; with six levels, a step of 1 from level 5 asks for 6 and
    // stays at 5.
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->SetCurrentIndex(settings->GetCurrentIndex() + step, ScriptingBoolToBool(applyExpensiveChanges));
}

void QualitySettings_SetQualityLevel(ScriptingRaise&, int index, MonoBoolean applyExpensiveChanges)
{
    SelectLevel(index, ScriptingBoolToBool(applyExpensiveChanges));
}

// A property assignment has no room for the second argument, so the expensive changes are always
// applied on this path.
void QualitySettings_set_currentLevel(ScriptingRaise&, int index)
{
    SelectLevel(index, true);
}

void QualitySettings_IncreaseLevel(ScriptingRaise&, MonoBoolean applyExpensiveChanges)
{
    StepLevel(1, applyExpensiveChanges);
}

void QualitySettings_DecreaseLevel(ScriptingRaise&, MonoBoolean applyExpensiveChanges)
{
    StepLevel(-1, applyExpensiveChanges);
}

// The value lives in the graphics device, not in a quality level, so changing the level through
// these calls does not go through here. Without a device the answer is 1.
int QualitySettings_get_maxQueuedFrames(ScriptingRaise&)
{
    return IsGfxDeviceCreated() ? GetGfxDevice().GetMaxBufferedFrames() : 1;
}

void QualitySettings_set_maxQueuedFrames(ScriptingRaise&, int frames)
{
    // The clamp comes before the device sees the number: 25 becomes 10 and -5 becomes -1. Without
    // a device the value is dropped, not remembered for later.
    if (IsGfxDeviceCreated())
        GetGfxDevice().SetMaxBufferedFrames(std::clamp(frames, -1, 10));
}

// Returns the stored setting as it is, without asking what the device can do.
int QualitySettings_get_desiredColorSpace(ScriptingRaise&)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_ActiveColorSpace : 0;
}

int QualitySettings_get_activeColorSpace(ScriptingRaise&)
{
    // Linear only where the device renders linear.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Taken from a method, not from the stored field the call above reads, so the two properties
    // can differ.
    return settings != nullptr ? settings->GetDesiredColorSpace() : 0;
}
} // namespace

// Most properties need no function of their own: a getter names a field of the level and a setter
// names a method of the manager, and the templates above supply the rest.
void RegisterQualitySettingsInternalCalls(InternalCallRegistrar registrar)
{
    using Q = QualitySettings;
    using L = QualitySetting;
// The variadic part is needed because the preprocessor splits at the commas inside the template
// arguments, as in GetField<SInt32, ...>; __VA_ARGS__ puts the pieces together again.
#define VELTO_QUALITY_ICALL(member, ...) registrar("VeltoEngine.QualitySettings::" member, __VA_ARGS__)
    VELTO_QUALITY_ICALL("get_names", InternalCall<&QualitySettings_get_names>());
    VELTO_QUALITY_ICALL("GetQualityLevel", InternalCall<&QualitySettings_GetQualityLevel>());
    VELTO_QUALITY_ICALL("SetQualityLevel", InternalCall<&QualitySettings_SetQualityLevel>());
    VELTO_QUALITY_ICALL("get_currentLevel", InternalCall<&QualitySettings_GetQualityLevel>());
    VELTO_QUALITY_ICALL("set_currentLevel", InternalCall<&QualitySettings_set_currentLevel>());
    VELTO_QUALITY_ICALL("IncreaseLevel", InternalCall<&QualitySettings_IncreaseLevel>());
    VELTO_QUALITY_ICALL("DecreaseLevel", InternalCall<&QualitySettings_DecreaseLevel>());
    // Getter and setter are tied only by this pair of lines. The getter has to name the field that
    // the setter's method changes, or a script would not read back what it wrote.
    VELTO_QUALITY_ICALL("get_pixelLightCount", InternalCall<&GetField<SInt32, &L::pixelLightCount>>());
    VELTO_QUALITY_ICALL("set_pixelLightCount", InternalCall<&SetField<int, &Q::SetPixelLightCount>>());
    VELTO_QUALITY_ICALL("get_shadowProjection", InternalCall<&GetField<SInt32, &L::shadowProjection>>());
    VELTO_QUALITY_ICALL("set_shadowProjection", InternalCall<&SetField<int, &Q::SetShadowProjection>>());
    VELTO_QUALITY_ICALL("get_shadowCascades", InternalCall<&GetField<SInt32, &L::shadowCascades>>());
    VELTO_QUALITY_ICALL("set_shadowCascades", InternalCall<&SetField<int, &Q::SetShadowCascades>>());
    VELTO_QUALITY_ICALL("get_shadowDistance", InternalCall<&GetField<float, &L::shadowDistance>>());
    VELTO_QUALITY_ICALL("set_shadowDistance", InternalCall<&SetField<float, &Q::SetShadowDistance>>());
    // The managed name differs from the native one: masterTextureLimit is the level's
    // textureQuality, for reading and for writing.
    VELTO_QUALITY_ICALL("get_masterTextureLimit", InternalCall<&GetField<SInt32, &L::textureQuality>>());
    VELTO_QUALITY_ICALL("set_masterTextureLimit", InternalCall<&SetField<int, &Q::SetTextureQuality>>());
    VELTO_QUALITY_ICALL("get_anisotropicFiltering", InternalCall<&GetField<SInt32, &L::anisotropicTextures>>());
    VELTO_QUALITY_ICALL("set_anisotropicFiltering", InternalCall<&SetField<int, &Q::SetAnisotropicTextures>>());
    VELTO_QUALITY_ICALL("get_lodBias", InternalCall<&GetField<float, &L::lodBias>>());
    VELTO_QUALITY_ICALL("set_lodBias", InternalCall<&SetField<float, &Q::SetLODBias>>());
    VELTO_QUALITY_ICALL("get_maximumLODLevel", InternalCall<&GetField<SInt32, &L::maximumLODLevel>>());
    VELTO_QUALITY_ICALL("set_maximumLODLevel", InternalCall<&SetField<int, &Q::SetMaximumLODLevel>>());
    VELTO_QUALITY_ICALL("get_particleRaycastBudget", InternalCall<&GetField<SInt32, &L::particleRaycastBudget>>());
    VELTO_QUALITY_ICALL("set_particleRaycastBudget", InternalCall<&SetField<int, &Q::SetParticleRaycastBudget>>());
    // The boolean property uses its two hand-written functions in place of the templates.
    VELTO_QUALITY_ICALL("get_softVegetation", InternalCall<&GetSoftVegetation>());
    VELTO_QUALITY_ICALL("set_softVegetation", InternalCall<&SetSoftVegetation>());
    VELTO_QUALITY_ICALL("get_maxQueuedFrames", InternalCall<&QualitySettings_get_maxQueuedFrames>());
    VELTO_QUALITY_ICALL("set_maxQueuedFrames", InternalCall<&QualitySettings_set_maxQueuedFrames>());
    VELTO_QUALITY_ICALL("get_vSyncCount", InternalCall<&GetField<SInt32, &L::vSyncCount>>());
    VELTO_QUALITY_ICALL("set_vSyncCount", InternalCall<&SetField<int, &Q::SetVSyncCount>>());
    VELTO_QUALITY_ICALL("get_antiAliasing", InternalCall<&GetField<SInt32, &L::antiAliasing>>());
    VELTO_QUALITY_ICALL("set_antiAliasing", InternalCall<&SetField<int, &Q::SetAntiAliasing>>());
    VELTO_QUALITY_ICALL("get_desiredColorSpace", InternalCall<&QualitySettings_get_desiredColorSpace>());
    VELTO_QUALITY_ICALL("get_activeColorSpace", InternalCall<&QualitySettings_get_activeColorSpace>());
    VELTO_QUALITY_ICALL("get_blendWeights", InternalCall<&GetField<SInt32, &L::blendWeights>>());
    VELTO_QUALITY_ICALL("set_blendWeights", InternalCall<&SetField<int, &Q::SetBlendWeights>>());
#undef VELTO_QUALITY_ICALL
}
