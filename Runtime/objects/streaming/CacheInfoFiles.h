#pragma once
// The two text formats of the download cache.
//
// Folder info file (root/<cache>/<folder>/__info), one value per line:
//   -1, the last-used time, the number n of files, then n file names.
// Cache info file (root/<cache>/__info), three lines:
//   expiration time, format number 1, last-used time of the oldest folder.

#include <cstdint>
#include <string>
#include <vector>

/// Name of the info file in a cache folder and in each cached download folder.
constexpr const char* kCacheInfoFileName = "__info";
/// Name of the lock file a download being written keeps open in its folder.
constexpr const char* kCacheLockFileName = "__lock";

/// The text of a folder info file. False (text untouched) when a name cannot
/// be stored: an empty name or one holding a line break would read back as a
/// different list.
bool FormatFolderInfo(const std::vector<std::string>& names, int32_t time, std::string& text);

/// Parses a folder info text. Valid when, empty lines skipped, the first line
/// is negative, three lines exist, the count is not negative and at least that
/// many name lines follow (more are ignored), and every name is a safe
/// relative path below folder (JoinPathSafe). time and names may be null;
/// names are filled only for a valid text.
bool ParseFolderInfo(const std::string& text, const std::string& folder, int32_t* time,
                     std::vector<std::string>* names);

/// The text of a cache info file: "%llu\n%d\n%llu\n" with the expiration time
/// sign-extended, the format number 1 and the oldest time.
std::string FormatCacheInfo(int32_t expirationTime, int32_t oldestTime);

/// Reads folder/__info of a cache. When it has a first line, expirationTime
/// takes its value; the third line goes to oldestTime when the second line is
/// a positive number. Values not found are left alone.
void ReadCacheInfo(const std::string& folder, int32_t& expirationTime, int32_t& oldestTime);

/// Writes text to path with the cache's write mode (create or truncate,
/// silent, with retries); the bytes written, 0 on any failure.
size_t WriteCacheTextFile(const std::string& path, const std::string& text);
