/*
 * Answers from the kept device texts whether the system version lies in a half-open range and
 * whether the model is an iPhone. Only the iPhone answer is kept here.
 */
#include "Runtime/platform/ios/device/SystemVersion.h"

#include "Host/Foundation/NumericStringCompare.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"

#include <cstring>

namespace
{
// A third state lets a No be kept like a Yes, without another look at the model.
enum class IPhoneTest { NotDecided, No, Yes };
IPhoneTest g_IsIPhone = IPhoneTest::NotDecided;
} // namespace

bool IsSystemVersionInRange(const char* minimum, const char* bound)
{
    const char* version = GetSystemVersion();
    if (version == nullptr || minimum == nullptr || bound == nullptr)
        return false;
    return HostFoundation::CompareNumeric(version, minimum) >= 0 && HostFoundation::CompareNumeric(version, bound) < 0;
}

bool IsRunningOnIPhone()
{
    if (g_IsIPhone == IPhoneTest::NotDecided)
        g_IsIPhone = std::strncmp(GetDeviceModel(), "iPhone", 6) == 0 ? IPhoneTest::Yes : IPhoneTest::No;
    return g_IsIPhone == IPhoneTest::Yes;
}

void ResetSystemVersionForTests()
{
    g_IsIPhone = IPhoneTest::NotDecided;
}
