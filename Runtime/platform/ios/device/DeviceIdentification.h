#pragma once
// What the device says about itself: the hardware model string, the
// generation number the script API derives from it, the identifier for the
// vendor and the current device's name, system name and system version.
// Each is asked of the platform once and kept; the texts are UTF-8 and stay
// valid for the process. Main thread.

/// The hardware model, for example "iPhone5,2"; never null.
const char* GetDeviceModel();
/// The script API's device generation of the model; 0 for a model no row of
/// the table knows. A result of 0 is computed again at the next call.
int GetDeviceGeneration();
/// The generation of a model string (the table alone, nothing kept).
int DeviceGenerationFromModel(const char* model);
/// The UUID text of the identifier for the vendor; null when the platform
/// offers none. The unique identifier is the same text.
const char* GetVendorIdentifier();
const char* GetDeviceUniqueIdentifier();
/// Null when the device does not answer.
const char* GetDeviceName();
const char* GetSystemName();
const char* GetSystemVersion();
/// The advertising identifier is never offered; tracking is never enabled.
const char* GetAdvertisingIdentifier();
bool IsAdvertisingTrackingEnabled();

/// Pixels per point of the main screen; 1 when the platform gives no scale.
float GetMainScreenScale();
/// The main screen's size in pixels, in portrait.
void GetMainScreenPixelSize(int& width, int& height);
/// The screen DPI of a model (the table alone): 160 for anything but an
/// iPad; for an iPad 163 on generation 15 (the iPad mini), else 130; times the scale.
float ScreenDPIForModel(const char* model, int generation, float scale);
/// The main screen's DPI, computed on the first call and kept.
float GetScreenDPI();

/// Forgets the kept answers (tests only).
void ResetDeviceIdentificationForTests();
