#pragma once
// The engine's download object: a request for a URL (optional post data and
// request headers) whose bytes arrive over time through the platform's URL
// connection, polled by scripts (done, progress, bytes, error) or waited for
// in a coroutine. The platform class does the transfer; this base keeps what
// every download shares: the reference count, the error text, the response
// headers and the coupling to the web stream: bytes recognised as a web
// stream container are fed to a VeltoWebStream while they arrive, so an asset
// bundle is decoded during the download.
//
// Main thread only, except Retain and Release.

#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <string>

class AssetBundle;
class Object;
class VeltoWebStream;

class WWW
{
public:
    using RequestHeaders = std::map<std::string, std::string>;

    /// What GetKind answers.
    enum Kind
    {
        kPlatformDownload = 1,
        kCachedDownload = 2,
    };

    /// The memory label of every download (class-level new and delete).
    static constexpr MemoryLabel kMemoryLabel = kMemNetwork;
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* memory) noexcept;

    /// Makes the platform's download; installed by the platform layer.
    using PlatformFactory = WWW* (*)(const char* url, const UInt8* postData, int postLength,
                                     const RequestHeaders& headers, bool cacheContent, int cacheVersion,
                                     UInt32 expectedCRC);
    /// Null removes the factory.
    static void SetPlatformFactory(PlatformFactory factory);

    /// A new platform download (reference count 1), or null, reported, when
    /// no platform download is installed or the URL is null. The headers are
    /// copied; http and https URLs get "X-Velto-Version" (see RequestHeadersFor).
    static WWW* Create(const char* url, const UInt8* postData, int postLength, const RequestHeaders& headers,
                       bool cacheContent = false, int cacheVersion = 0, UInt32 expectedCRC = 0);
    /// The headers a request for url sends: a copy of headers in which a URL of
    /// at least 4 characters that begins with "http" sets "X-Velto-Version"
    /// to the engine version, replacing the caller's value.
    static RequestHeaders RequestHeadersFor(const char* url, const RequestHeaders& headers);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    /// Any thread.
    void Retain();
    /// Any thread; the last reference destroys the download.
    void Release();
    int GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    /// With a web stream, whether the stream is done; else the download's own
    /// completion.
    bool IsDone();

    // Slots 0-23.
    virtual const UInt8* GetData() = 0;
    virtual const UInt8* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    /// Seconds still expected, 0 once done.
    virtual double GetEstimatedTimeRemaining() = 0;
    /// Bracket a read of the partial data.
    virtual void BeginPartialRead() = 0;
    virtual void EndPartialRead() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    /// The error text, or null: a stored text as it is, else the web stream's
    /// failure followed by " URL: " and the URL.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    /// Never holds the user and password of the request's URL.
    virtual std::string GetUrl() = 0;
    virtual std::string GetResponseHeaders();
    /// True when the data may be taken (GetAssetBundleFromWWW then waits).
    virtual bool IsReadyForData() = 0;
    /// Blocks until the download and its web stream are complete.
    virtual void WaitUntilDone() = 0;
    /// No cross-domain policy applies on this platform.
    virtual bool IsAccessAllowed();
    virtual int GetKind() = 0;
    virtual VeltoWebStream* GetWebStream();
    /// With a web stream: it writes to the cache; else whether caching was asked.
    virtual bool IsCachedDownload();
    /// Also applied to the web stream's worker when there is one.
    virtual void SetThreadPriority(ThreadPriority priority);
    virtual ~WWW();
    /// The platform's own completion.
    virtual bool IsDownloadDone() = 0;

    ThreadPriority GetThreadPriority() const { return m_ThreadPriority; }
    int GetCacheVersion() const { return m_CacheVersion; }
    UInt32 GetExpectedCRC() const { return m_ExpectedCRC; }

    /// Lets a coroutine of behaviour wait: continuation(behaviour, data) runs
    /// in the first frame update in which the download is done, then
    /// cleanup(data) (also when the wait ends otherwise). Holds a reference
    /// on the download meanwhile.
    using Continuation = void (*)(Object* behaviour, void* data);
    using ContinuationCleanup = void (*)(void* data);
    static void WaitInCoroutine(WWW* www, Continuation continuation, Object* behaviour, void* data,
                                ContinuationCleanup cleanup);

protected:
    /// Reference count 1 (the creator's).
    WWW(bool cacheContent, int cacheVersion, UInt32 expectedCRC);

    /// The platform calls it each time bytes arrived and once more at the end
    /// (isFinal). Recognises a web stream container in the first bytes and
    /// feeds the stream what arrived since the last call.
    void FeedWebStream(bool isFinal);
    void SetResponseHeaders(const std::string& headers) { m_ResponseHeaders = headers; }
    /// The stream's complete file size once its header is parsed, else 0.
    UInt32 GetWebStreamTotalSize();

private:
    VeltoWebStream* m_WebStream = nullptr;
    bool m_StreamChecked = false;
    int m_BytesFed = 0;
    std::string m_Error;
    bool m_CacheContent;
    int m_CacheVersion;
    UInt32 m_ExpectedCRC;
    ThreadPriority m_ThreadPriority = kNormalPriority;
    std::string m_ResponseHeaders;
    std::atomic<int> m_ReferenceCount{1};
};

/// The managed assetBundle property: null while the data is not ready; else,
/// once the download and its web stream are complete, the bundle made from
/// the web stream (null, reported, when it is none).
AssetBundle* GetAssetBundleFromWWW(WWW* www);
