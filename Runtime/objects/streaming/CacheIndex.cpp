#include "Runtime/objects/streaming/CacheIndex.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/CachePaths.h"

#include <mutex>
#include <set>

namespace
{

std::recursive_mutex g_IndexLock;
CacheIndexList* g_Index = nullptr;
} // namespace

const CacheIndexList& GetCacheIndex()
{
    std::lock_guard<std::recursive_mutex> lock(g_IndexLock);
    if (!g_Index)
    {
        g_Index = new CacheIndexList();
        BuildCacheIndex(*g_Index, true);
    }
    return *g_Index;
}

void BuildCacheIndex(CacheIndexList& list, bool startScans)
{
    const std::string root = GetCacheRoot();
    if (root.empty())
        return;
    std::set<std::string> entries;
    if (!ListDirectory(root, entries))
        return;
    const int32_t now = GetCurrentTimeSeconds();
    for (const std::string& entry : entries)
    {
        const std::string name = GetFileNamePart(entry);
        if (!DirectoryExists(entry) || name == kTempFolderName)
            continue;
        DownloadCache* cache = new DownloadCache();
        cache->StartScan(name, startScans);
        if (cache->GetExpirationTime() < now)
        {
            delete cache;  // its scan must end before the folder goes
            RemovePath(entry);
            continue;
        }
        list.push_back(cache);
    }
}

void DestroyCacheIndexList()
{
    std::lock_guard<std::recursive_mutex> lock(g_IndexLock);
    if (!g_Index)
        return;
    for (DownloadCache* cache : *g_Index)
        delete cache;
    delete g_Index;
    g_Index = nullptr;
}

bool RemoveCacheFolder(const std::string& name)
{
    // An empty name would be the whole root. Names come from scripts: a cache
    // is one folder right below the root, never a path reaching elsewhere.
    if (name.empty())
        return false;
    const std::string root = GetCacheRoot();
    std::string path;
    if (root.empty() || !JoinPathSafe(root, name, path))
        return false;
    if (GetDirectoryPart(path) != root)
    {
        ErrorString(FormatString("'%s' names no cache: a cache is one folder of the cache root.", name.c_str()));
        return false;
    }
    if (IsPathLocked(path))
        return false;
    DestroyCacheIndexList();
    // A cache without a folder is as clean as one whose folder was removed.
    if (!DirectoryExists(path) && !FileExists(path))
        return true;
    return RemovePath(path);
}
