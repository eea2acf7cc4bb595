#pragma once
// One named cache of downloads below the cache root: its folders with their
// sizes and last-used times, a disk budget with least-recently-used eviction,
// an expiration delay and the background scan that learns the folders at start.

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/objects/streaming/CachedFolderRecord.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

class DownloadCache
{
public:
    /// 150 days: the default and the largest expiration delay.
    static constexpr int32_t kMaxExpirationDelay = 12960000;
    static constexpr int64_t kUnlimitedDiskSpace = INT64_MAX;

    DownloadCache() = default;
    /// Stops the scan (it ends at its next folder) and waits for it.
    ~DownloadCache();
    DownloadCache(const DownloadCache&) = delete;
    DownloadCache& operator=(const DownloadCache&) = delete;

    /// Names the cache, dates its expiration now + delay (or the stored time
    /// of its info file) and, with startThread, forgets the records and scans
    /// the folder on a thread of its own; without it the cache is ready at once.
    /// A scan still running is stopped first.
    void StartScan(const std::string& name, bool startThread);

    /// GetCachePath of the cache's name joined with subPath (see GetCachePath).
    std::string GetPath(const std::string& subPath, bool create = false) const;

    /// Records a folder of this cache with its size. A folder whose info
    /// records a last use older than now - expiration delay is removed
    /// instead. A record of the same folder is replaced, not counted twice.
    void AddFolderRecord(const std::string& folder, uint32_t size);
    /// Forgets the record of the folder (its bytes too); false when none.
    bool RemoveFolderRecord(const std::string& folder);
    /// Moves the folder's record to its new last-used time.
    void MarkFolderUsed(const std::string& folder, int32_t time);

    /// Makes room for bytes more: evicts the least recently used folders that
    /// are not locked until maximum - bytes used >= bytes. True when room exists.
    bool FreeSpaceFor(uint64_t bytes);

    /// Stops the scan and removes the whole cache folder; true when removed.
    bool Clean();

    /// Stores the delay, clamped to kMaxExpirationDelay with an error, and
    /// refreshes the expiration time in the cache's info file.
    void SetExpirationDelay(int32_t seconds);
    /// Writes the cache's info file when its folder exists; with refresh the
    /// expiration time first becomes now + expiration delay.
    void WriteCacheInfo(bool refresh);

    const std::string& GetName() const { return m_Name; }
    int32_t GetExpirationTime();
    int32_t GetExpirationDelay() const { return m_ExpirationDelay.load(); }
    uint64_t GetBytesUsed();
    int64_t GetMaximumAvailableDiskSpace();
    /// Nothing is evicted until the next FreeSpaceFor.
    void SetMaximumAvailableDiskSpace(int64_t bytes);
    /// maximum - bytes used; negative when the budget was lowered below the use.
    int64_t GetSpaceFree();
    /// The scan has finished.
    bool IsReady() const { return m_Ready.load(); }
    /// A copy of the records, oldest first.
    std::vector<CachedFolderRecord> GetRecords();

private:
    static int32_t ScanThread(void* userData);
    void StopScan();
    void InsertRecordLocked(CachedFolderRecord record);
    bool EraseRecordLocked(const std::string& folder);
    bool HasRoomLocked(uint64_t bytes) const;

    std::string m_Name;
    int32_t m_ExpirationTime = INT_MAX;  // under the lock once a scan may run
    uint64_t m_BytesUsed = 0;
    int64_t m_MaximumAvailableDiskSpace = kUnlimitedDiskSpace;
    std::atomic<int32_t> m_ExpirationDelay{kMaxExpirationDelay};  // read by the scan
    Thread m_ScanThread;
    Mutex m_Lock;  // bytes used, the records and the end of the scan
    std::atomic<bool> m_Ready{false};
    std::vector<CachedFolderRecord> m_Records;  // by last-used time, oldest first
};
