#include "Runtime/objects/streaming/DownloadCache.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/CacheIndex.h"
#include "Runtime/objects/streaming/CacheInfoFiles.h"
#include "Runtime/objects/streaming/CachePaths.h"
#include "Runtime/objects/streaming/CachingManager.h"

#include <algorithm>
#include <set>

namespace
{
/// now + delay, kept inside the 32-bit time the cache stores.
int32_t ExpirationFromNow(int32_t delay)
{
    const int64_t when = static_cast<int64_t>(GetCurrentTimeSeconds()) + delay;
    return static_cast<int32_t>(std::clamp<int64_t>(when, INT32_MIN, INT32_MAX));
}
} // namespace

DownloadCache::~DownloadCache()
{
    m_Ready.store(true);
    m_ScanThread.Join(true);
}

void DownloadCache::StopScan()
{
    m_ScanThread.Join(true);
}

void DownloadCache::StartScan(const std::string& name, bool startThread)
{
    StopScan();
    m_Name = name;
    int32_t expiration = ExpirationFromNow(m_ExpirationDelay.load());
    int32_t oldest = 0;
    ReadCacheInfo(GetPath(std::string(), false), expiration, oldest);
    {
        Mutex::AutoLock lock(m_Lock);
        m_ExpirationTime = expiration;
    }
    if (!startThread)
    {
        m_Ready.store(true);
        return;
    }

    m_Ready.store(false);
    {
        Mutex::AutoLock lock(m_Lock);
        m_BytesUsed = 0;
        m_Records.clear();
    }
    m_ScanThread.SetName("VeltoCacheScan");
    m_ScanThread.Start(ScanThread, this, 0, -1);
    // Without a thread the cache would never become ready: scan here instead.
    if (!m_ScanThread.GetHandle().m_HasThread)
        ScanThread(this);
}

int32_t DownloadCache::ScanThread(void* userData)
{
    DownloadCache& cache = *static_cast<DownloadCache*>(userData);
    std::set<std::string> entries;
    ListDirectory(cache.GetPath(std::string(), false), entries);
    for (const std::string& entry : entries)
    {
        if (cache.m_Ready.load() || cache.m_ScanThread.IsQuitSignaled())
            break;
        if (DirectoryExists(entry))
            cache.AddFolderRecord(entry, static_cast<uint32_t>(GetFolderSize(entry)));
    }
    Mutex::AutoLock lock(cache.m_Lock);
    cache.WriteCacheInfo(false);
    cache.m_Ready.store(true);
    return 0;
}

std::string DownloadCache::GetPath(const std::string& subPath, bool create) const
{
    return GetCachePath(JoinPath(m_Name, subPath), create);
}

void DownloadCache::InsertRecordLocked(CachedFolderRecord record)
{
    // After every record of the same time, so equal times keep their order.
    auto position = std::upper_bound(m_Records.begin(), m_Records.end(), record.lastUsed,
                                     [](int32_t time, const CachedFolderRecord& r) { return time < r.lastUsed; });
    m_Records.insert(position, std::move(record));
}

bool DownloadCache::EraseRecordLocked(const std::string& folder)
{
    auto found = std::find_if(m_Records.begin(), m_Records.end(),
                              [&](const CachedFolderRecord& r) { return r.path == folder; });
    if (found == m_Records.end())
        return false;
    m_BytesUsed -= std::min<uint64_t>(m_BytesUsed, found->size);
    m_Records.erase(found);
    return true;
}

void DownloadCache::AddFolderRecord(const std::string& folder, uint32_t size)
{
    int32_t lastUsed = 0;
    if (!CachingManager::ReadInfoFile(folder, &lastUsed, nullptr))
        lastUsed = 0;
    const int64_t oldestKept = static_cast<int64_t>(GetCurrentTimeSeconds()) - m_ExpirationDelay.load();
    if (lastUsed >= 1 && lastUsed < oldestKept)
    {
        RemovePath(folder);
        Mutex::AutoLock lock(m_Lock);
        EraseRecordLocked(folder);
        return;
    }
    Mutex::AutoLock lock(m_Lock);
    // A download written again over its old folder replaces the old record.
    EraseRecordLocked(folder);
    m_BytesUsed += size;
    InsertRecordLocked(CachedFolderRecord{folder, size, lastUsed});
}

bool DownloadCache::RemoveFolderRecord(const std::string& folder)
{
    Mutex::AutoLock lock(m_Lock);
    return EraseRecordLocked(folder);
}

void DownloadCache::MarkFolderUsed(const std::string& folder, int32_t time)
{
    Mutex::AutoLock lock(m_Lock);
    auto found = std::find_if(m_Records.begin(), m_Records.end(),
                              [&](const CachedFolderRecord& r) { return r.path == folder; });
    if (found == m_Records.end())
        return;
    CachedFolderRecord record = std::move(*found);
    m_Records.erase(found);
    record.lastUsed = time;
    InsertRecordLocked(std::move(record));
}

bool DownloadCache::HasRoomLocked(uint64_t bytes) const
{
    const int64_t room = m_MaximumAvailableDiskSpace - static_cast<int64_t>(m_BytesUsed);
    return room >= 0 && static_cast<uint64_t>(room) >= bytes;
}

bool DownloadCache::FreeSpaceFor(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Lock);
    size_t index = 0;
    while (!HasRoomLocked(bytes) && index < m_Records.size())
    {
        const CachedFolderRecord& record = m_Records[index];
        const bool gone = !DirectoryExists(record.path) || (!IsPathLocked(record.path) && RemovePath(record.path));
        if (!gone)
        {
            ++index;  // in use or not removable: it stays
            continue;
        }
        m_BytesUsed -= std::min<uint64_t>(m_BytesUsed, record.size);
        m_Records.erase(m_Records.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return HasRoomLocked(bytes);
}

bool DownloadCache::Clean()
{
    StopScan();
    Mutex::AutoLock lock(m_Lock);
    if (!RemoveCacheFolder(m_Name))
        return false;
    m_BytesUsed = 0;
    m_Records.clear();
    return true;
}

void DownloadCache::SetExpirationDelay(int32_t seconds)
{
    if (seconds > kMaxExpirationDelay)
    {
        ErrorString(FormatString("Cache expiration may not be higher then %d", kMaxExpirationDelay));
        seconds = kMaxExpirationDelay;
    }
    m_ExpirationDelay.store(seconds);
    WriteCacheInfo(true);
}

void DownloadCache::WriteCacheInfo(bool refresh)
{
    const std::string folder = GetPath(std::string(), false);
    if (folder.empty() || !DirectoryExists(folder))
        return;
    Mutex::AutoLock lock(m_Lock);
    if (refresh)
        m_ExpirationTime = ExpirationFromNow(m_ExpirationDelay.load());
    const int32_t oldest = m_Records.empty() ? 0 : m_Records.front().lastUsed;
    WriteCacheTextFile(JoinPath(folder, kCacheInfoFileName), FormatCacheInfo(m_ExpirationTime, oldest));
}

uint64_t DownloadCache::GetBytesUsed()
{
    Mutex::AutoLock lock(m_Lock);
    return m_BytesUsed;
}

int64_t DownloadCache::GetSpaceFree()
{
    Mutex::AutoLock lock(m_Lock);
    return m_MaximumAvailableDiskSpace - static_cast<int64_t>(m_BytesUsed);
}

int64_t DownloadCache::GetMaximumAvailableDiskSpace()
{
    Mutex::AutoLock lock(m_Lock);
    return m_MaximumAvailableDiskSpace;
}

void DownloadCache::SetMaximumAvailableDiskSpace(int64_t bytes)
{
    Mutex::AutoLock lock(m_Lock);
    m_MaximumAvailableDiskSpace = bytes;
}

int32_t DownloadCache::GetExpirationTime()
{
    Mutex::AutoLock lock(m_Lock);
    return m_ExpirationTime;
}

std::vector<CachedFolderRecord> DownloadCache::GetRecords()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Records;
}
