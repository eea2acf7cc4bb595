#pragma once
// A download of an asset bundle that goes through the download cache: it
// first tries to load the bundle from the cache; only content that is not
// cached is downloaded, written into the cache and loaded back from there.
// Whenever the cache cannot serve or keep the content, the bundle is
// downloaded without it. Its bytes are not handed out: only its bundle.

#include "Runtime/objects/streaming/WWW.h"

#include <string>

class AsyncCachedVeltoWebStream;

class WWWCached final : public WWW
{
public:
    /// Starts a cached load when the cache is enabled, else (or when none can
    /// start) a download without caching.
    WWWCached(const char* url, int version, UInt32 expectedCRC);
    ~WWWCached() override;

    /// Slots 0-3 refuse with an error and answer 0.
    const UInt8* GetData() override;
    const UInt8* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetEstimatedTimeRemaining() override;
    void BeginPartialRead() override {}
    void EndPartialRead() override {}
    /// Cancels the download; a bundle being loaded from the cache and not
    /// handed out is waited for and unloaded with its objects.
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0F; }
    const char* GetError() override;
    /// The URL without user and password.
    std::string GetUrl() override;
    bool IsReadyForData() override;
    void WaitUntilDone() override;
    int GetKind() override { return kCachedDownload; }
    void SetThreadPriority(ThreadPriority priority) override;
    /// The step that drives the object from cache to download and back.
    bool IsDownloadDone() override;

    /// The bundle (after waiting for it), or null.
    AssetBundle* GetAssetBundle();

private:
    void StartDownload(bool cacheIt);
    /// False when the cache would not start a load.
    bool StartCachedLoad();
    void ReleaseDownload();
    void ReleaseCachedLoad();
    AssetBundle* ResolveCachedBundle() const;
    /// Runs the preload manager once and sleeps a little: the cached load
    /// moves on only through the preload queue.
    static void StepPreloading();

    /// The URL as given (the download needs its user and password).
    std::string m_Url;
    /// The URL without user and password: what the cache, reports and GetUrl see.
    std::string m_PublicUrl;
    bool m_ReloadingFromCache = false;
    bool m_Done = false;
    bool m_BundleHandedOut = false;
    WWW* m_Download = nullptr;
    AsyncCachedVeltoWebStream* m_CachedLoad = nullptr;
};
