/*
 * Answers the engine's questions about folders, processors and time by asking HostFoundation, and
 * sets or clears the backup mark on files. The bundle path and the clock's origin are taken on
 * first use and kept in globals guarded by g_Lock, each with a flag that says whether it is set.
 * The folder getters keep nothing and ask again on each call.
 */
#include "Runtime/platform/ios/PlatformServices.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/platform/ios/DeviceIdentification.h"
#include "Runtime/platform/ios/SystemLanguage.h"
#include "Runtime/platform/ios/SystemVersion.h"

#include <sys/xattr.h>

#include <cstdint>
#include <mutex>

namespace
{
constexpr const char* kNoBackupAttributeName = "user.com.apple.MobileBackup";

std::mutex g_Lock;
bool g_HaveBundlePath = false;
std::string g_BundlePath;
bool g_HaveOrigin = false;
uint64_t g_OriginTicks = 0;
} // namespace

std::string GetApplicationBundlePath()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!g_HaveBundlePath)
    {
        g_BundlePath = HostFoundation::GetBundlePath();
        g_HaveBundlePath = true;
    }
    // The copy is made while the lock is still held, so no caller reads the string as another
    // thread fills it.
    return g_BundlePath;
}

std::string GetUserDirectoryPath(int kind)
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
            return std::string();
    }
}

std::string GetDocumentsFolder()
{
    return GetUserDirectoryPath(kUserDocumentDirectory);
}

std::string GetLibraryFolder()
{
    return GetUserDirectoryPath(kUserLibraryDirectory);
}

std::string GetCachesFolder()
{
    return GetUserDirectoryPath(kUserCachesDirectory);
}

int GetProcessorCount()
{
    return HostFoundation::ProcessorCount();
}

double GetTimeSinceStartup()
{
    uint64_t now = HostFoundation::AbsoluteTime();
    std::lock_guard<std::mutex> lock(g_Lock);
    if (!g_HaveOrigin)
    {
        g_OriginTicks = now;
        g_HaveOrigin = true;
    }
    HostFoundation::TimebaseInfo timebase = HostFoundation::GetTimebaseInfo();
    double ticks = static_cast<double>(now - g_OriginTicks);
    // The timebase turns ticks into nanoseconds: at 125/3, 24,000,000 ticks are 1,000,000,000 ns,
    // or 1 second. Starting from a double matters, as an integer 125/3 would be cut to 41.
    return ticks * timebase.numer / timebase.denom * 1e-9;
}

void SetFileNoBackupAttribute(const std::string& path)
{
    const uint8_t value = 1;
    (void)setxattr(path.c_str(), kNoBackupAttributeName, &value, sizeof(value), 0);
}

void RemoveFileNoBackupAttribute(const std::string& path)
{
    (void)removexattr(path.c_str(), kNoBackupAttributeName);
}

void ResetPlatformServicesForTests()
{
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        g_HaveBundlePath = false;
        // Clearing the flags is enough, because the stored path and origin are rewritten before
        // their next use.
        g_HaveOrigin = false;
    }
    ResetSystemLanguageForTests();
    ResetDeviceIdentificationForTests();
    ResetSystemVersionForTests();
}
