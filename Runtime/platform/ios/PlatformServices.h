#pragma once
// The platform services the engine core asks of the application shell:
// sandbox folders, the bundle, the processor count and the start-up clock.

#include <string>

/// The application bundle's path, asked of the platform once and kept.
std::string GetApplicationBundlePath();
/// The platform's numbers of the user folders the engine asks for.
enum UserDirectoryKind
{
    kUserLibraryDirectory = 5,
    kUserDocumentDirectory = 9,
    kUserCachesDirectory = 13,
};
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
/// Marks the file as not to be backed up by the device (the extended
/// attribute "user.com.apple.MobileBackup" of one byte 1), or clears the mark.
/// Best effort: the platform's result is not examined.
void SetFileNoBackupAttribute(const std::string& path);
void RemoveFileNoBackupAttribute(const std::string& path);
/// Forgets everything the platform layer computes once and keeps: the bundle
/// path, the clock's origin, the system language, the device strings and
/// generation, and the iPhone test (tests only).
void ResetPlatformServicesForTests();
