/*
 * Serves the script-side Handheld calls from device services held as function pointers, from the
 * player settings, and from direct engine functions for vibration and movies. The two setters
 * write into the loaded PlayerSettings object, while the matching getters ask engine functions
 * instead.
 */
#include "Runtime/bindings/platform/VeltoEngineDevice.h"

#include "Runtime/bindings/platform/ScriptDeviceServices.h"
#include "Runtime/bindings/platform/ScriptMovieRequest.h"
#include "Runtime/platform/ios/device/DeviceControls.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/managers/PlayerSettings.h"

namespace
{
const ScriptDeviceServices& HandheldDevice()
{
    return GetScriptDeviceServices();
}

// A service left unset is a null pointer, and the script call then quietly does nothing.
void RunIfSet(void (*call)())
{
    if (call != nullptr)
        call();
}

MonoBoolean Handheld_INTERNAL_CALL_PlayFullScreenMovie(MonoString* path, const ColorRGBAf* background,
                                                       int controlMode, int scalingMode)
{
    return RequestScriptMovie(path, background, controlMode, scalingMode);
}

void Handheld_Vibrate()
{
    VibrateDevice();
}

MonoBoolean Handheld_get_use32BitDisplayBuffer()
{
    return VeltoUse32BitDisplayBuffer();
}

// Before the player settings are loaded there is nothing to write into.
void Handheld_set_use32BitDisplayBuffer(MonoBoolean use)
{
    // Comparing with 0 makes any nonzero MonoBoolean count as true, so 1 and 2 give the same
    // setting.
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->use32BitDisplayBuffer = use != 0;
}

void Handheld_SetActivityIndicatorStyleImpl(int style)
{
    // A style set before the settings exist is dropped, not remembered for later. This changes
    // just the setting; showing the indicator is left to StartActivityIndicator.
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->iosShowActivityIndicatorOnLoading = style;
}

int Handheld_GetActivityIndicatorStyle()
{
    return VeltoShowActivityIndicatorOnLoading();
}

void Handheld_StartActivityIndicator()
{
    RunIfSet(HandheldDevice().startActivityIndicator);
}

void Handheld_StopActivityIndicator()
{
    RunIfSet(HandheldDevice().stopActivityIndicator);
}

void Handheld_ClearShaderCache()
{
    RunIfSet(HandheldDevice().clearProgramCache);
}
} // namespace

void RegisterHandheldInternalCalls(InternalCallRegistrar registrar)
{
// Vibrate, for example, becomes the script name VeltoEngine.Handheld::Vibrate and the function
// Handheld_Vibrate, so one spelling has to serve both sides.
#define VELTO_HANDHELD_CALL(member) \
    registrar("VeltoEngine.Handheld::" #member, ToInternalCallFunction(&Handheld_##member))
    VELTO_HANDHELD_CALL(INTERNAL_CALL_PlayFullScreenMovie);
    VELTO_HANDHELD_CALL(Vibrate);
    VELTO_HANDHELD_CALL(get_use32BitDisplayBuffer);
    VELTO_HANDHELD_CALL(set_use32BitDisplayBuffer);
    VELTO_HANDHELD_CALL(SetActivityIndicatorStyleImpl);
    VELTO_HANDHELD_CALL(GetActivityIndicatorStyle);
    VELTO_HANDHELD_CALL(StartActivityIndicator);
    VELTO_HANDHELD_CALL(StopActivityIndicator);
    VELTO_HANDHELD_CALL(ClearShaderCache);
#undef VELTO_HANDHELD_CALL
}
