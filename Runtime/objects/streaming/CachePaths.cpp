/*
 * Decides where cached downloads live on disk and what their folders are called. Every path is
 * built on GetCacheRoot, and an empty string means that no path could be had, which callers must
 * test before joining anything to it.
 */
#include "Runtime/objects/streaming/CachePaths.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/UUID.h"
#include "Runtime/objects/streaming/Sha1Hex.h"

#include <ctime>
#include <set>

namespace
{
constexpr const char* kCacheFolderName = "VeltoCache";
} // namespace

std::string GetCacheRoot()
{
    const std::string library = GetLibraryFolder();
    if (library.empty())
        return std::string();
    return JoinPath(library, kCacheFolderName);
}

std::string GetCachePath(const std::string& subPath, bool create)
{
    const std::string root = GetCacheRoot();
    if (root.empty())
        return std::string();
    // Only the plain root skips the join; with create set, an empty subPath makes the root folder
    // itself.
    if (subPath.empty() && !create)
        return root;
    std::string path = JoinPath(root, subPath);
    if (create && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

std::string GetTempCacheFolder()
{
    // A new UUID for each call keeps temporary folders apart.
    return GetCachePath(JoinPath(kTempFolderName, UUIDToString(CreateUUID())), true);
}

std::string GetCachedFolderName(const std::string& url, int version)
{
    // For "dir/level.bundle?x=1" and version 3 the hashed text is "level.bundle@3"; version 0 adds
    // no suffix. Changing this text would orphan folders already cached.
    std::string name = GetFileNamePart(url);
    const size_t query = name.find('?');
    if (query != std::string::npos)
        name.resize(query);
    if (version != 0)
        name += FormatString("@%d", version);
    return Sha1Hex(name.data(), name.size());
}

int32_t GetFolderSize(const std::string& folder)
{
    if (!DirectoryExists(folder))
        return 0;
    std::set<std::string> entries;
    if (!ListDirectory(folder, entries))
        return 0;
    // Summed in 64 bits, so adding up large entries cannot wrap before the limit is applied.
    int64_t total = 0;
    for (const std::string& entry : entries)
        total += DirectoryExists(entry) ? GetFolderSize(entry) : FileSizeOf(entry);
    // The records keep 32-bit sizes; a folder beyond that is counted as full.
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

bool RenameCacheFolder(const std::string& from, const std::string& to)
{
    return RenamePath(from, to);
}

int32_t GetCurrentTimeSeconds()
{
    return static_cast<int32_t>(std::time(nullptr));
}
