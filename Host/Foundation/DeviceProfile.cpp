/*
 * Keeps one process-wide device profile behind a mutex. It is built on the first read from
 * built-in values and environment overrides, then handed out by copy, so a caller's profile does
 * not change under it. Setting replaces the stored profile; resetting empties it, so the next read
 * consults the environment again.
 */
#include "Host/Foundation/DeviceProfile.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace HostFoundation
{
namespace
{
std::mutex g_ProfileLock;
std::optional<DeviceProfile> g_Profile;

std::string EnvironmentOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

/// "375x667@2": the whole text or nothing; sizes and scale must be positive.
void ApplyScreenSetting(const char* text, DeviceProfile& profile)
{
    if (text == nullptr || *text == '\0')
        return;
    float width = 0.0f, height = 0.0f, scale = 0.0f;
    int consumed = 0;
    // %n stores the number of characters read and does not count as a conversion, so 3 means that
    // all the numbers were found. "375x667@2" consumes 9 characters and text[9] is the terminator;
    // "375x667@2x" leaves an 'x' there and is refused.
    if (std::sscanf(text, "%fx%f@%f%n", &width, &height, &scale, &consumed) != 3 || text[consumed] != '\0' ||
        width <= 0.0f || height <= 0.0f || scale <= 0.0f)
    {
        std::fprintf(stderr, "VELTO_SCREEN \"%s\" is not WIDTHxHEIGHT@SCALE; keeping %gx%g@%g\n", text,
                     profile.screenWidthPoints, profile.screenHeightPoints, profile.scale);
        return;
    }
    profile.screenWidthPoints = width;
    profile.screenHeightPoints = height;
    profile.scale = scale;
}

DeviceProfile DefaultProfile()
{
    DeviceProfile profile;
    profile.model = EnvironmentOr("VELTO_DEVICE_MODEL", "iPhone7,2");
    // Follows the model, so overriding it with "iPad4,1" changes the idiom too; a model without
    // that prefix counts as a phone.
    profile.idiom = profile.model.compare(0, 4, "iPad") == 0 ? DeviceIdiom::Pad : DeviceIdiom::Phone;
    profile.name = EnvironmentOr("VELTO_DEVICE_NAME", "Velto Host");
    profile.systemName = "iPhone OS";
    profile.systemVersion = EnvironmentOr("VELTO_SYSTEM_VERSION", "8.1");
    profile.identifierForVendor = "5E1F3C2A-7B4D-4E8A-9C06-2D7F1B3A4C5E";
    ApplyScreenSetting(std::getenv("VELTO_SCREEN"), profile);
    return profile;
}
} // namespace

DeviceProfile GetDeviceProfile()
{
    std::lock_guard<std::mutex> lock(g_ProfileLock);
    if (!g_Profile)
        g_Profile = DefaultProfile();
    return *g_Profile;
}

void SetDeviceProfile(const DeviceProfile& profile)
{
    std::lock_guard<std::mutex> lock(g_ProfileLock);
    g_Profile = profile;
}

void ResetDeviceProfile()
{
    std::lock_guard<std::mutex> lock(g_ProfileLock);
    g_Profile.reset();
}
} // namespace HostFoundation
