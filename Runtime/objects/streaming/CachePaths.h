#pragma once
// Where the download cache lives on disk and how its folders are named:
// the cache root, paths below it, the folder name of a download, temporary
// download folders, folder sizes and the wall clock the cache dates with.

#include <cstdint>
#include <string>

/// The cache root's folder of downloads being written.
inline constexpr const char* kTempFolderName = "Temp";

/// GetLibraryFolder () joined with "VeltoCache"; empty when there is no
/// Library folder.
std::string GetCacheRoot();

/// The root for an empty sub-path without create; otherwise the root joined
/// with the sub-path. With create the folder and its missing parents are made
/// and an empty string comes back when that fails. Empty whenever the root is
/// empty, so nothing is ever written relative to the current directory.
std::string GetCachePath(const std::string& subPath, bool create);

/// A new folder root/Temp/<32 hex digits of a new UUID> for one download
/// being written; empty when it cannot be made.
std::string GetTempCacheFolder();

/// The folder name of a download: the URL's text after its last '/', cut
/// before its first '?', with "@<version>" appended when the version is not
/// 0, digested with SHA-1 (40 hex digits). Only the URL's last component
/// counts: two URLs that end in the same file name share a folder.
std::string GetCachedFolderName(const std::string& url, int version);

/// Bytes in the folder and every folder below it; ignored names are not
/// counted. 0 for a path that is not a folder.
int32_t GetFolderSize(const std::string& folder);

/// Moves a finished download folder into place; true on success.
bool RenameCacheFolder(const std::string& from, const std::string& to);

/// The wall clock in seconds since 1970, the time every cache record uses.
int32_t GetCurrentTimeSeconds();
