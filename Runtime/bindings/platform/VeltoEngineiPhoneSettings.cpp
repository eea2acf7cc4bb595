/*
 * Answers the managed iPhoneSettings class from the screen manager and the iOS device functions.
 * Registration binds each managed name to a small function that forwards the call, converting
 * booleans and C strings on the way. The orientation calls look the screen manager up anew each
 * time and cope with its absence; the device and location calls go straight to free functions.
 * Nothing is cached here, so each read asks the platform layer again.
 */
#include "Runtime/bindings/platform/VeltoEngineDevice.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/platform/ios/device/DeviceControls.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/device/InternetReachability.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"

namespace
{
// Of the orientation numbers that the screen manager uses, only these two are needed here, for the
// vertical flag.
constexpr int kOrientationPortrait = 1;
constexpr int kOrientationLandscapeLeft = 3;

/// A text the device does not give reaches scripts as the empty string.
MonoString* DeviceText(const char* text)
{
    // Scripts can use the device texts below without a null check, but cannot tell a missing text
    // from an empty one.
    return CreateScriptingStringFromCString(text != nullptr ? text : "");
}

int iPhoneSettings_get_screenOrientation()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // The 0 given without a screen manager equals neither constant above, so the vertical flag
    // reads false then as well.
    return screen != nullptr ? screen->GetScreenOrientation() : 0;
}

void iPhoneSettings_set_screenOrientation(int orientation)
{
    // Goes through RequestOrientation, unlike the vertical flag's setter, which calls
    // SetScreenOrientation; the number is passed on unchecked. Without a screen manager the
    // request is dropped.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestOrientation(orientation);
}

MonoBoolean iPhoneSettings_get_verticalOrientation()
{
    // Only the value 1 counts as vertical: landscape left, 3, gives false, and so does every other
    // orientation.
    return iPhoneSettings_get_screenOrientation() == kOrientationPortrait;
}

// The screen manager of this platform refuses the change with its console line.
void iPhoneSettings_set_verticalOrientation(MonoBoolean vertical)
{
    // True maps to 1 and false to 3, so the flag can name just one of the landscape orientations.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetScreenOrientation(vertical != 0 ? kOrientationPortrait : kOrientationLandscapeLeft);
}

MonoBoolean iPhoneSettings_get_screenCanDarken()
{
    return GetScreenCanDarken();
}

void iPhoneSettings_set_screenCanDarken(MonoBoolean canDarken)
{
    SetScreenCanDarken(canDarken != 0);
}

MonoString* iPhoneSettings_get_uniqueIdentifier()
{
    return DeviceText(GetDeviceUniqueIdentifier());
}

MonoString* iPhoneSettings_get_name()
{
    return DeviceText(GetDeviceName());
}

MonoString* iPhoneSettings_get_model()
{
    return DeviceText(GetDeviceModel());
}

MonoString* iPhoneSettings_get_systemName()
{
    return DeviceText(GetSystemName());
}

MonoString* iPhoneSettings_get_systemVersion()
{
    return DeviceText(GetSystemVersion());
}

int iPhoneSettings_get_internetReachability()
{
    return GetInternetReachability();
}

int iPhoneSettings_get_generation()
{
    return GetDeviceGeneration();
}

int iPhoneSettings_get_locationServiceStatus()
{
    // The status goes to scripts as a plain number, so its values must agree with the managed
    // enum.
    return GetLocationServiceStatus();
}

MonoBoolean iPhoneSettings_get_locationServiceEnabledByUser()
{
    return VeltoLocationEnabledByUser();
}

void iPhoneSettings_StartLocationServiceUpdates(float desiredAccuracy, float updateDistance)
{
    // Accuracy and distance are handed over as the script gave them; any limits have to be applied
    // by the location service.
    VeltoStartLocationService(desiredAccuracy, updateDistance);
}

void iPhoneSettings_StopLocationServiceUpdates()
{
    VeltoStopLocationService();
}
} // namespace

void RegisteriPhoneSettingsInternalCalls(InternalCallRegistrar registrar)
{
// The member word is used twice, as the text after "::" and as the end of the function's name:
// get_name binds "VeltoEngine.iPhoneSettings::get_name" to iPhoneSettings_get_name.
#define VELTO_SETTINGS_CALL(member) \
    registrar("VeltoEngine.iPhoneSettings::" #member, ToInternalCallFunction(&iPhoneSettings_##member))
    VELTO_SETTINGS_CALL(get_screenOrientation);
    VELTO_SETTINGS_CALL(set_screenOrientation);
    VELTO_SETTINGS_CALL(get_verticalOrientation);
    VELTO_SETTINGS_CALL(set_verticalOrientation);
    VELTO_SETTINGS_CALL(get_screenCanDarken);
    VELTO_SETTINGS_CALL(set_screenCanDarken);
    VELTO_SETTINGS_CALL(get_uniqueIdentifier);
    VELTO_SETTINGS_CALL(get_name);
    VELTO_SETTINGS_CALL(get_model);
    VELTO_SETTINGS_CALL(get_systemName);
    VELTO_SETTINGS_CALL(get_systemVersion);
    VELTO_SETTINGS_CALL(get_internetReachability);
    VELTO_SETTINGS_CALL(get_generation);
    VELTO_SETTINGS_CALL(get_locationServiceStatus);
    VELTO_SETTINGS_CALL(get_locationServiceEnabledByUser);
    VELTO_SETTINGS_CALL(StartLocationServiceUpdates);
    VELTO_SETTINGS_CALL(StopLocationServiceUpdates);
#undef VELTO_SETTINGS_CALL
}
