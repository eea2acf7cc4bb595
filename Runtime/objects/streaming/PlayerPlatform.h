#pragma once
// What kind of player this build is: constants of the iOS player, read by
// scripts and by the hardware report at start-up.

/// Numbers of the runtime platform enumeration that this build tells apart.
enum RuntimePlatformNumber
{
    kOSXWebPlayerPlatform = 3,
    kWindowsWebPlayerPlatform = 5,
    kIPhonePlayerPlatform = 8,
};

/// Numbers of the device type enumeration.
enum PlayerDeviceType
{
    kDeviceTypeUnknown = 0,
    kDeviceTypeHandheld = 1,
    kDeviceTypeConsole = 2,
    kDeviceTypeDesktop = 3,
};

int GetRuntimePlatform();
/// Whether the platform number is one of the web players.
bool IsWebPlayerPlatform(int platform);
bool SupportsAccelerometer();
bool SupportsLocationService();
int GetDeviceType();
