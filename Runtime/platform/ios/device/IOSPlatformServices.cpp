/*
 * Fills the core's table of platform services with functions over the host layer and the
 * neighbouring device code. The rest of the program reaches them through the one table reference
 * returned at the end. The bundle path and the clock's origin are kept under one mutex, while
 * folders and the processor count are asked for at each call. Setting or removing the backup mark
 * first passes a sandbox check, and a refusal is logged, not returned.
 */
#include "Runtime/platform/ios/device/IOSPlatformServices.h"

#include "Host/Foundation/HostFoundation.h"
#include "Host/SystemFonts/HostSystemFonts.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/device/SystemInformation.h"
#include "Runtime/platform/ios/device/SystemLanguage.h"
#include "Runtime/platform/ios/device/SystemVersion.h"

#include <sys/xattr.h>

#include <cstdint>
#include <mutex>

namespace
{
constexpr const char* kNoBackupAttributeName = "user.com.apple.MobileBackup";

// Guards the kept bundle path, the clock's origin and their two flags.
std::mutex g_Lock;
bool g_HaveBundlePath = false;
std::string g_BundlePath;
bool g_HaveOrigin = false;
uint64_t g_OriginTicks = 0;

std::string BundlePath()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!g_HaveBundlePath)
    {
        g_BundlePath = HostFoundation::GetBundlePath();
        g_HaveBundlePath = true;
    }
    // The copy is made while the lock is still held, so a refill after a reset cannot change the
    // string during copying.
    return g_BundlePath;
}

std::string UserDirectoryPath(int kind)
{
    switch (kind)
    {
        case kUserDocumentDirectory:
            return HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Documents);
        case kUserLibraryDirectory:
            return HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Library);
        case kUserCachesDirectory:
            return HostFoundation::SearchPathForDirectory(HostFoundation::SearchPathDirectory::Caches);
        default:
            // An unlisted kind gives an empty path, without a report.
            return std::string();
    }
}

int ProcessorCount()
{
    return HostFoundation::ProcessorCount();
}

double TimeSinceStartup()
{
    uint64_t now = HostFoundation::AbsoluteTime();
    std::lock_guard<std::mutex> lock(g_Lock);
    // The first call sets the origin and so returns 0; time counts from that call, not from the
    // start of the process.
    if (!g_HaveOrigin)
    {
        g_OriginTicks = now;
        g_HaveOrigin = true;
    }
    HostFoundation::TimebaseInfo timebase = HostFoundation::GetTimebaseInfo();
    double ticks = static_cast<double>(now - g_OriginTicks);
    // Ticks times numer over denom are nanoseconds. With 125/3, 24,000,000 ticks make
    // 1,000,000,000 ns, which is 1 second. The product is taken in double, so it cannot wrap as an
    // integer would.
    return ticks * timebase.numer / timebase.denom * 1e-9;
}

/// The mark is the application's to give only within its own sandbox (its
/// documents, library and caches), once links and ".." are resolved: a script
/// asking for a path elsewhere is refused and told so, and nothing changes.
bool MayMarkForBackup(const std::string& path, const char* call)
{
    if (path.empty())
        return false; // names nothing, as a path that does not exist
    if (HostFoundation::IsInsideSandbox(path))
        return true;
    ErrorString(std::string(call) + ": '" + path + "' lies outside the application's sandbox; its backup mark is left as it is");
    return false;
}

void SetNoBackup(const std::string& path)
{
    if (!MayMarkForBackup(path, "SetNoBackupFlag"))
        return;
    // The mark is a single byte of 1. The result of the call is dropped, so a path that does not
    // exist passes silently.
    const uint8_t value = 1;
    (void)setxattr(path.c_str(), kNoBackupAttributeName, &value, sizeof(value), 0);
}

void RemoveNoBackup(const std::string& path)
{
    if (!MayMarkForBackup(path, "ResetNoBackupFlag"))
        return;
    (void)removexattr(path.c_str(), kNoBackupAttributeName);
}

bool ApplicationMayRead(const std::string& path)
{
    return HostFoundation::IsInsideApplicationFolders(path);
}

void ResetForTests()
{
    {
        // Clearing the flags is enough, since path and origin are written again before they are
        // next read.
        std::lock_guard<std::mutex> lock(g_Lock);
        g_HaveBundlePath = false;
        g_HaveOrigin = false;
    }
    ResetSystemLanguageForTests();
    ResetDeviceIdentificationForTests();
    ResetSystemVersionForTests();
}

uint64_t Ticks()
{
    return HostFoundation::AbsoluteTime();
}

// The entries are matched by position with the table's members. SetNoBackup and RemoveNoBackup
// have the same type, so swapping them would still compile.
const PlatformServicesTable kIOSPlatformServices = {
    &BundlePath, &UserDirectoryPath, &ProcessorCount, &TimeSinceStartup, &Ticks,
    &SystemPhysicalMemoryMB, &SetNoBackup, &RemoveNoBackup, &ApplicationMayRead, &ResetForTests,
    &HostSystemFonts::GetSystemFontFolder,
};
} // namespace

const PlatformServicesTable& GetIOSPlatformServices()
{
    return kIOSPlatformServices;
}
