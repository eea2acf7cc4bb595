#include "Runtime/bindings/platform/VeltoEngineDevice.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"

namespace
{
int iPhone_get_generation()
{
    return GetDeviceGeneration();
}

void iPhone_SetNoBackupFlag(MonoString* path)
{
    SetFileNoBackupAttribute(ScriptingStringToStdString(path));
}

void iPhone_ResetNoBackupFlag(MonoString* path)
{
    RemoveFileNoBackupAttribute(ScriptingStringToStdString(path));
}

MonoString* iPhone_get_vendorIdentifier()
{
    const char* identifier = GetVendorIdentifier();
    return CreateScriptingStringFromCString(identifier != nullptr ? identifier : "");
}

// The advertising identifier is never read: none, which reaches scripts as "".
MonoString* iPhone_get_advertisingIdentifier()
{
    const char* identifier = GetAdvertisingIdentifier();
    return CreateScriptingStringFromCString(identifier != nullptr ? identifier : "");
}

MonoBoolean iPhone_get_advertisingTrackingEnabled()
{
    return IsAdvertisingTrackingEnabled();
}
} // namespace

void RegisteriPhoneInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_IPHONE_CALL(member) registrar("VeltoEngine.iPhone::" #member, ToInternalCallFunction(&iPhone_##member))
    VELTO_IPHONE_CALL(get_generation);
    VELTO_IPHONE_CALL(SetNoBackupFlag);
    VELTO_IPHONE_CALL(ResetNoBackupFlag);
    VELTO_IPHONE_CALL(get_vendorIdentifier);
    VELTO_IPHONE_CALL(get_advertisingIdentifier);
    VELTO_IPHONE_CALL(get_advertisingTrackingEnabled);
#undef VELTO_IPHONE_CALL
}
