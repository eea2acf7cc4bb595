/*
 * Keeps the host device profile's answers in file-level state, so a text is queried once and its
 * pointer stays the same until the test reset. The generation number is derived from the kept
 * model through an ordered table, and the DPI from model, generation and scale together. Scale and
 * pixel size are instead read from the profile at each call. No lock guards the kept state, so
 * calls from several threads must not overlap.
 */
#include "Runtime/platform/ios/device/DeviceIdentification.h"

#include "Host/Foundation/DeviceProfile.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace
{
// One kept answer of the platform: asked on first use, absent when the
// platform has none.
struct KeptText
{
    // A flag of its own, because an empty text is also a valid answer: a name the device lacks is
    // not asked for again.
    bool asked = false;
    std::optional<std::string> text;

    template <class Query>
    const char* Get(Query query)
    {
        if (!asked)
        {
            text = query(HostFoundation::GetDeviceProfile());
            asked = true;
        }
        return text ? text->c_str() : nullptr;
    }
};

KeptText g_Model;
KeptText g_VendorIdentifier;
KeptText g_Name;
KeptText g_SystemName;
KeptText g_SystemVersion;
int g_Generation = 0;
// Negative means not computed. A computed DPI is above zero, since GetMainScreenScale gives only
// positive scales.
float g_ScreenDPI = -1.0f;

bool Equals(const char* model, const char* text)
{
    return std::strcmp(model, text) == 0;
}

bool BeginsWith(const char* model, const char* prefix)
{
    return std::strncmp(model, prefix, std::strlen(prefix)) == 0;
}

// The number after the comma; 0 without one.
int MinorNumber(const char* model)
{
    const char* comma = std::strchr(model, ',');
    return comma ? std::atoi(comma + 1) : 0;
}
} // namespace

int DeviceGenerationFromModel(const char* model)
{
    if (model == nullptr)
        return 0;
    // The order matters: exact models and families before the catch-alls.
    if (Equals(model, "iPhone2,1")) return 3;
    if (BeginsWith(model, "iPhone3,")) return 8;
    if (BeginsWith(model, "iPhone4,")) return 11;
    if (BeginsWith(model, "iPhone6,")) return 18;
    // The two iPhone7 rows are told apart by the digit after the comma, and the lower digit has
    // the higher generation.
    if (BeginsWith(model, "iPhone7,2")) return 21;
    if (BeginsWith(model, "iPhone7,1")) return 22;
    if (Equals(model, "iPod1,1")) return 4;
    if (Equals(model, "iPod2,1")) return 5;
    if (Equals(model, "iPod3,1")) return 6;
    if (Equals(model, "iPod4,1")) return 9;
    if (BeginsWith(model, "iPod5,")) return 14;
    if (Equals(model, "iPad1,1")) return 7;
    // "iPhone5,2" gives 13 and "iPhone5,3" gives 17. "iPhone5" without a comma misses this prefix
    // and falls through to 10001.
    if (BeginsWith(model, "iPhone5,")) return MinorNumber(model) < 3 ? 13 : 17;
    // "iPad2,4" gives 10 and "iPad2,5" gives 15. For "iPad2," the empty number reads as 0, so it
    // gives 10.
    if (BeginsWith(model, "iPad2,")) return MinorNumber(model) < 5 ? 10 : 15;
    if (BeginsWith(model, "iPad3,")) return MinorNumber(model) < 4 ? 12 : 16;
    if (BeginsWith(model, "iPad4,")) return MinorNumber(model) < 4 ? 19 : 20;
    if (BeginsWith(model, "iPhone")) return 10001;
    if (BeginsWith(model, "iPad")) return 10002;
    if (BeginsWith(model, "iPod")) return 10003;
    return 0;
}

const char* GetDeviceModel()
{
    // Wrapped because the other queries hand Get an optional too. IsRunningOnIPhone passes the
    // result to strncmp unchecked, so it must not be null.
    return g_Model.Get([](const HostFoundation::DeviceProfile& device) { return std::optional<std::string>(device.model); });
}

int GetDeviceGeneration()
{
    if (g_Generation == 0)
        g_Generation = DeviceGenerationFromModel(GetDeviceModel());
    return g_Generation;
}

const char* GetVendorIdentifier()
{
    return g_VendorIdentifier.Get([](const HostFoundation::DeviceProfile& device) { return device.identifierForVendor; });
}

const char* GetDeviceUniqueIdentifier()
{
    return GetVendorIdentifier();
}

const char* GetDeviceName()
{
    return g_Name.Get([](const HostFoundation::DeviceProfile& device) { return device.name; });
}

const char* GetSystemName()
{
    return g_SystemName.Get([](const HostFoundation::DeviceProfile& device) { return device.systemName; });
}

const char* GetSystemVersion()
{
    return g_SystemVersion.Get([](const HostFoundation::DeviceProfile& device) { return device.systemVersion; });
}

const char* GetAdvertisingIdentifier()
{
    return nullptr;
}

bool IsAdvertisingTrackingEnabled()
{
    return false;
}

namespace
{
// Truncated; a size no screen has (negative, not a number, beyond int) gives 0.
int PointsToPixels(float points, float scale)
{
    // The range is tested before the cast, because converting a value beyond int is undefined.
    // Not-a-number fails both comparisons and gives 0. 320 points at scale 2 give 640.
    const double pixels = static_cast<double>(points) * scale;
    return pixels >= 0.0 && pixels <= 1e9 ? static_cast<int>(pixels) : 0;
}
} // namespace

float GetMainScreenScale()
{
    const float scale = HostFoundation::GetDeviceProfile().scale;
    // Zero, negative values, not-a-number and anything from 1000 up fail this test and count as
    // scale 1.
    return scale > 0.0f && scale < 1000.0f ? scale : 1.0f;
}

void GetMainScreenPixelSize(int& width, int& height)
{
    const HostFoundation::DeviceProfile device = HostFoundation::GetDeviceProfile();
    const float scale = GetMainScreenScale();
    width = PointsToPixels(device.screenWidthPoints, scale);
    height = PointsToPixels(device.screenHeightPoints, scale);
}

float ScreenDPIForModel(const char* model, int generation, float scale)
{
    float dpi = 160.0f;
    // "iPad2,5" is generation 15, so at scale 1 it gives 163. "iPhone7,2" at scale 2 gives 320.
    if (model != nullptr && BeginsWith(model, "iPad"))
        dpi = generation == 15 ? 163.0f : 130.0f;
    return dpi * scale;
}

float GetScreenDPI()
{
    if (g_ScreenDPI < 0.0f)
        g_ScreenDPI = ScreenDPIForModel(GetDeviceModel(), GetDeviceGeneration(), GetMainScreenScale());
    return g_ScreenDPI;
}

void ResetDeviceIdentificationForTests()
{
    g_ScreenDPI = -1.0f;
    // Replacing the kept texts ends the life of the pointers handed out before.
    g_Model = KeptText();
    g_VendorIdentifier = KeptText();
    g_Name = KeptText();
    g_SystemName = KeptText();
    g_SystemVersion = KeptText();
    g_Generation = 0;
}
