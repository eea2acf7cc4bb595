#pragma once
// The engine's system-information queries that are not kept elsewhere: the
// operating system text, the processor architecture, the physical memory and
// whether the device can vibrate. The folders, the processor count and the
// system language are in PlatformServices.h and SystemLanguage.h; the
// physical memory reaches the engine through PlatformServices.h too.

#include "Runtime/core/os/PlatformServices.h"

#include <string>

/// "<system name> <system version>"; a part the device does not give is empty.
void GetOperatingSystem(std::string& text);
/// The name of the processor architecture (for example "arm64"), or "UNKNOWN".
void GetProcessorType(std::string& text);
/// The physical memory in MiB, computed on the first call and kept; the
/// platform's answer to GetPhysicalMemoryMB.
int SystemPhysicalMemoryMB();
/// Only iPhones vibrate.
bool SupportsVibration();
/// Forgets the kept memory size (tests only).
void ResetSystemInformationForTests();
