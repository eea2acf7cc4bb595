#pragma once
// The platform services the engine core and the object model ask of the
// device: sandbox folders, the bundle, the processor count, the clocks, the
// physical memory, the no-backup flag and the system font folder. The platform layer fills the table
// below when it is linked in; the core only forwards to it.

#include <cstdint>
#include <string>

/// The platform's numbers of the user folders the engine asks for.
enum UserDirectoryKind
{
    kUserLibraryDirectory = 5,
    kUserDocumentDirectory = 9,
    kUserCachesDirectory = 13,
};

/// What the platform layer answers; every entry is set.
struct PlatformServicesTable
{
    std::string (*getApplicationBundlePath)();
    std::string (*getUserDirectoryPath)(int kind);
    int (*getProcessorCount)();
    double (*getTimeSinceStartup)();
    uint64_t (*getTicks)();
    int (*getPhysicalMemoryMB)();
    void (*setFileNoBackupAttribute)(const std::string& path);
    void (*removeFileNoBackupAttribute)(const std::string& path);
    bool (*isApplicationReadablePath)(const std::string& path);
    void (*resetForTests)();
    std::string (*getSystemFontDirectory)();
};

/// Installs the platform's answers (not owned; null removes them). Without a
/// table each call reports once that the platform layer is absent and gives
/// the host's plain answer.
void SetPlatformServices(const PlatformServicesTable* table);

/// The application bundle's path, asked of the platform once and kept.
std::string GetApplicationBundlePath();
/// The user-domain folder of that kind; empty for another kind or when the
/// folder cannot be had.
std::string GetUserDirectoryPath(int kind);
/// The user's Documents, Library and Caches folders; empty when there is none.
std::string GetDocumentsFolder();
std::string GetLibraryFolder();
std::string GetCachesFolder();
/// Number of processors of the device; at least 1.
int GetProcessorCount();
/// Seconds since the first call, from the monotonic tick counter.
double GetTimeSinceStartup();
/// The platform's monotonic tick counter (nanoseconds on this host).
uint64_t GetPlatformTicks();
/// The physical memory in MiB, computed on the first call and kept.
int GetPhysicalMemoryMB();
/// Marks the file as not to be backed up by the device (the extended
/// attribute "user.com.apple.MobileBackup" of one byte 1), or clears the mark.
/// Best effort: the platform's result is not examined.
void SetFileNoBackupAttribute(const std::string& path);
void RemoveFileNoBackupAttribute(const std::string& path);
/// The folder of the system's font files, read only.
std::string GetSystemFontDirectory();
/// Whether a script may open the path for reading: it lies in the bundle
/// (with the Data folder) or the sandbox once links and ".." are resolved.
/// False without the platform layer.
bool IsApplicationReadablePath(const std::string& path);
/// Forgets everything the platform layer computes once and keeps: the bundle
/// path, the clock's origin, the system language, the device strings and
/// generation, and the iPhone test (tests only).
void ResetPlatformServicesForTests();
