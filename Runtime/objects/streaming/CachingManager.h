#pragma once
// The process's download cache front: owns the current cache ("Shared"),
// the enabled switch the cached downloads obey, the folder info files of the
// cached downloads and the per-download queries.

#include "Runtime/objects/streaming/CacheInfoFiles.h"
#include "Runtime/objects/streaming/CachePaths.h"
#include "Runtime/objects/streaming/DownloadCache.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AsyncCachedVeltoWebStream;

class CachingManager
{
public:
    /// Creates the "Shared" cache with an unlimited budget, then removes the
    /// temporary folders of downloads that did not finish.
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    /// Replaces the current cache (its scan is stopped) by a new one of that
    /// name and budget, and starts its scan.
    void CreateCache(const std::string& name, int64_t maximumAvailableDiskSpace);
    DownloadCache& GetCurrentCache() { return *m_CurrentCache; }

    /// Removes every root/Temp entry that is not a download being written
    /// (a folder whose "__lock" file is held locked).
    static void CleanTempFolder();

    /// Reads folder/__info. False when it is missing or invalid (see
    /// ParseFolderInfo); time and names may be null.
    static bool ReadInfoFile(const std::string& folder, int32_t* time, std::vector<std::string>* names);
    /// Writes folder/__info: the bytes written, 0 on failure (not reported).
    static size_t WriteInfoFile(const std::string& folder, const std::vector<std::string>& names, int32_t time);
    static size_t WriteInfoFileNow(const std::string& folder, const std::vector<std::string>& names);

    // The current cache's figures and settings.
    uint64_t GetSpaceUsed();
    int64_t GetSpaceFree();
    int64_t GetMaximumAvailableDiskSpace();
    void SetMaximumAvailableDiskSpace(int64_t bytes);
    int32_t GetExpirationDelay();
    void SetExpirationDelay(int32_t seconds);
    bool IsReady();
    /// Removes the current cache's folder; true when removed.
    bool CleanCache();

    /// Cached downloads are used only while this is true (true from creation).
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // Per download (URL, version), in the current cache. Each is false when
    // the download's folder path cannot be made.
    /// The folder's info file is valid with its file names.
    bool IsVersionCached(const std::string& url, int version);
    /// Dates the folder's info file and record with the current time.
    bool MarkAsUsed(const std::string& url, int version);
    /// Sets or removes the no-backup attribute on every listed file.
    bool SetNoBackupFlag(const std::string& url, int version);
    bool ResetNoBackupFlag(const std::string& url, int version);

    /// Starts loading the cached bundle of (url, version) on the preload
    /// thread; defined with AsyncCachedVeltoWebStream.
    AsyncCachedVeltoWebStream* LoadCachedBundleAsync(const std::string& url, int version, uint32_t crc);

private:
    /// The download's folder and the files its info file lists; false when
    /// the folder path can't be made or the info file is not valid.
    bool ReadDownloadFolder(const std::string& url, int version, std::string& folder, std::vector<std::string>& names);
    bool ApplyNoBackupFlag(const std::string& url, int version, bool set);

    DownloadCache* m_CurrentCache = nullptr;
    bool m_Enabled = false;
};

/// The one manager of the process, created on first use.
CachingManager& GetCachingManager();
/// Destroys the manager (stopping its scan) so the next GetCachingManager
/// makes a new one (tests only).
void DestroyCachingManagerForTests();
