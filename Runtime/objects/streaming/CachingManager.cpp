#include "Runtime/objects/streaming/CachingManager.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <atomic>
#include <mutex>
#include <set>

namespace
{
constexpr const char* kSharedCacheName = "Shared";

std::mutex g_ManagerCreation;
std::atomic<CachingManager*> g_Manager{nullptr};
} // namespace

CachingManager::CachingManager()
{
    CreateCache(kSharedCacheName, DownloadCache::kUnlimitedDiskSpace);
    CleanTempFolder();
    m_Enabled = true;
}

CachingManager::~CachingManager()
{
    delete m_CurrentCache;
}

void CachingManager::CreateCache(const std::string& name, int64_t maximumAvailableDiskSpace)
{
    delete m_CurrentCache;  // stops its scan
    m_CurrentCache = nullptr;
    DownloadCache* cache = new DownloadCache();
    cache->SetMaximumAvailableDiskSpace(maximumAvailableDiskSpace);
    cache->StartScan(name, true);
    // Using a cache again dates its expiration from now, in its own info
    // file; a cache folder that does not exist yet is left alone.
    cache->WriteCacheInfo(true);
    m_CurrentCache = cache;
}

void CachingManager::CleanTempFolder()
{
    const std::string temp = GetCachePath(kTempFolderName, false);
    if (temp.empty())
        return;
    std::set<std::string> entries;
    if (!ListDirectory(temp, entries))
        return;
    for (const std::string& entry : entries)
    {
        // A download still being written keeps its "__lock" file locked.
        if (!FileExists(JoinPath(entry, kCacheLockFileName)) || !IsPathLocked(entry))
            RemovePath(entry);
    }
}

bool CachingManager::ReadInfoFile(const std::string& folder, int32_t* time, std::vector<std::string>* names)
{
    std::string text;
    if (!ReadFileToString(JoinPath(folder, kCacheInfoFileName), text))
        return false;
    return ParseFolderInfo(text, folder, time, names);
}

size_t CachingManager::WriteInfoFile(const std::string& folder, const std::vector<std::string>& names, int32_t time)
{
    std::string text;
    if (!FormatFolderInfo(names, time, text))
        return 0;
    return WriteCacheTextFile(JoinPath(folder, kCacheInfoFileName), text);
}

size_t CachingManager::WriteInfoFileNow(const std::string& folder, const std::vector<std::string>& names)
{
    return WriteInfoFile(folder, names, GetCurrentTimeSeconds());
}

uint64_t CachingManager::GetSpaceUsed() { return m_CurrentCache->GetBytesUsed(); }
int64_t CachingManager::GetSpaceFree() { return m_CurrentCache->GetSpaceFree(); }
int64_t CachingManager::GetMaximumAvailableDiskSpace() { return m_CurrentCache->GetMaximumAvailableDiskSpace(); }
void CachingManager::SetMaximumAvailableDiskSpace(int64_t bytes) { m_CurrentCache->SetMaximumAvailableDiskSpace(bytes); }
int32_t CachingManager::GetExpirationDelay() { return m_CurrentCache->GetExpirationDelay(); }
void CachingManager::SetExpirationDelay(int32_t seconds) { m_CurrentCache->SetExpirationDelay(seconds); }
bool CachingManager::IsReady() { return m_CurrentCache->IsReady(); }
bool CachingManager::CleanCache() { return m_CurrentCache->Clean(); }

bool CachingManager::ReadDownloadFolder(const std::string& url, int version, std::string& folder,
                                        std::vector<std::string>& names)
{
    folder = m_CurrentCache->GetPath(GetCachedFolderName(url, version), false);
    return !folder.empty() && ReadInfoFile(folder, nullptr, &names);
}

bool CachingManager::IsVersionCached(const std::string& url, int version)
{
    std::string folder;
    std::vector<std::string> names;
    return ReadDownloadFolder(url, version, folder, names);
}

bool CachingManager::MarkAsUsed(const std::string& url, int version)
{
    std::string folder;
    std::vector<std::string> names;
    if (!ReadDownloadFolder(url, version, folder, names))
        return false;
    const int32_t now = GetCurrentTimeSeconds();
    WriteInfoFile(folder, names, now);
    m_CurrentCache->MarkFolderUsed(folder, now);
    return true;
}

bool CachingManager::ApplyNoBackupFlag(const std::string& url, int version, bool set)
{
    std::string folder;
    std::vector<std::string> names;
    if (!ReadDownloadFolder(url, version, folder, names))
        return false;
    for (const std::string& name : names)
    {
        std::string path;
        if (!JoinPathSafe(folder, name, path))
            continue;  // ReadInfoFile refuses such lists; kept for safety
        if (set)
            SetFileNoBackupAttribute(path);
        else
            RemoveFileNoBackupAttribute(path);
    }
    return true;
}

bool CachingManager::SetNoBackupFlag(const std::string& url, int version)
{
    return ApplyNoBackupFlag(url, version, true);
}

bool CachingManager::ResetNoBackupFlag(const std::string& url, int version)
{
    return ApplyNoBackupFlag(url, version, false);
}

CachingManager& GetCachingManager()
{
    CachingManager* manager = g_Manager.load(std::memory_order_acquire);
    if (manager)
        return *manager;
    std::lock_guard<std::mutex> lock(g_ManagerCreation);
    manager = g_Manager.load(std::memory_order_relaxed);
    if (!manager)
    {
        manager = new CachingManager();
        g_Manager.store(manager, std::memory_order_release);
    }
    return *manager;
}

void DestroyCachingManagerForTests()
{
    std::lock_guard<std::mutex> lock(g_ManagerCreation);
    delete g_Manager.exchange(nullptr);
}
