#pragma once
// Loading an asset bundle from the download cache without the network. On
// the preload thread the cached files are checked (their info file, their
// CRC), registered with the persistent manager and the bundle object is found
// or made; on the main thread the loaded objects are integrated and the
// bundle gets its place in the instance-ID table.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/streaming/PreloadManagerOperation.h"

#include <string>
#include <vector>

class AssetBundle;

class AsyncCachedVeltoWebStream : public PreloadManagerOperation
{
public:
    /// crc 0 skips the check. Not queued (see CachingManager::LoadCachedBundleAsync).
    AsyncCachedVeltoWebStream(const std::string& url, int version, UInt32 crc);
    /// A bundle made on the loading thread and never handed over is freed.
    ~AsyncCachedVeltoWebStream() override;

    void RunOnLoadingThread() override;
    void FinishOnMainThread() override;
    bool HasMainThreadStep() override { return true; }
    bool BlocksMainThread() override { return false; }

    /// Loading thread: checks and registers the cached files and finds or
    /// makes the bundle. A failure leaves its text in the error.
    void LoadCachedBundle();

    /// The bundle's instance ID once integrated; 0 before, and after a failure.
    int GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID; }
    const std::string& GetURL() const { return m_URL; }
    int GetVersion() const { return m_Version; }
    UInt32 GetCRC() const { return m_CRC; }
    /// Empty on success.
    const std::string& GetError() const { return m_Error; }
    /// The error is one a fresh download cannot cure: report it instead.
    bool HasFinalError() const { return m_FinalError; }

private:
    /// The CRC-32 of the files in order, each read from its start; files that
    /// do not open are skipped. False when no read buffer could be had.
    static bool ComputeFilesCRC(const std::string& folder, const std::vector<std::string>& names, UInt32& result);
    /// Registers every file with the persistent manager, or none.
    bool RegisterCachedFiles(const std::string& folder, const std::vector<std::string>& names);
    /// The bundle object of the first file (at path ID 2 behind a level's
    /// PreloadData at path ID 1, else at path ID 1), or a new one.
    AssetBundle* FindOrMakeBundle(const std::string& firstFile);

    int m_AssetBundleInstanceID = 0;
    /// Found or made on the loading thread; handed over on the main thread.
    AssetBundle* m_LoadedBundle = nullptr;
    /// The instance ID of a bundle found in the files: integration may replace
    /// the object read, so the main thread looks it up again by this.
    int m_LoadedBundleInstanceID = 0;
    std::string m_URL;
    std::string m_Error;
    int m_Version;
    UInt32 m_CRC;
    bool m_FinalError = false;
};
