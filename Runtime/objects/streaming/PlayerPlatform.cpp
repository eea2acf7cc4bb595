/*
 * Answers platform queries with fixed values; only the web player check depends on its argument,
 * so 8 gives false.
 */
#include "Runtime/objects/streaming/PlayerPlatform.h"

int GetRuntimePlatform()
{
    return kIPhonePlayerPlatform;
}

bool IsWebPlayerPlatform(int platform)
{
    return platform == kOSXWebPlayerPlatform || platform == kWindowsWebPlayerPlatform;
}

bool SupportsAccelerometer()
{
    return true;
}

bool SupportsLocationService()
{
    return true;
}

int GetDeviceType()
{
    return kDeviceTypeHandheld;
}
