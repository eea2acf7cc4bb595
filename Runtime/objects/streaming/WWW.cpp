/*
 * Shares the work common to downloads between a platform class, which moves the bytes, and a web
 * stream, which decodes them. Create passes the request to the installed factory; the platform
 * class then calls FeedWebStream as bytes arrive, and that call tests the start of the data and
 * creates the stream once a whole header is there. From then on completion, errors and the cache
 * answer come from the stream instead of the download. Coroutine waits are delayed calls that test
 * IsDone and hold a reference until their cleanup runs.
 */
#include "Runtime/objects/streaming/WWW.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/SerializedFile.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/WWWCached.h"
#include "Runtime/objects/streaming/WebStreamHeader.h"

#include <cstring>
#include <new>

namespace
{
constexpr const char* kVersionHeader = "X-Velto-Version";

// Null until a factory is installed; Create reports an error and answers null meanwhile.
WWW::PlatformFactory g_PlatformFactory = nullptr;

// One coroutine waiting for one download.
struct CoroutineWait
{
    // Counted reference, taken in WaitInCoroutine and given back in EndCoroutineWait.
    WWW* www;
    WWW::Continuation continuation;
    void* data;
    WWW::ContinuationCleanup cleanup;
};

// Matches by record address, so cancelling one wait leaves the same behaviour's waits for other
// downloads scheduled.
bool IsThisWait(void* callUserData, void* cancelUserData)
{
    return callUserData == cancelUserData;
}

void CheckCoroutineWait(Object* behaviour, void* userData)
{
    CoroutineWait* wait = static_cast<CoroutineWait*>(userData);
    if (!wait->www->IsDone())
        return;
    // Read before the continuation runs, because the continuation may destroy the behaviour; the
    // pointer must not be used afterwards, only the ID looked up again.
    const int behaviourID = behaviour->GetInstanceID();
    wait->continuation(behaviour, wait->data);
    // Cancelling runs the record's cleanup, which frees it. A behaviour the
    // continuation destroyed takes its records along at the next pass.
    if (Object* target = Object::FindObjectByInstanceID(behaviourID))
        GetDelayedCallManager().CancelScheduledCalls(target, &CheckCoroutineWait, &IsThisWait, wait);
}

// The one place where a scheduled record ends, whether the continuation ran or the wait was
// cancelled earlier.
void EndCoroutineWait(void* userData)
{
    CoroutineWait* wait = static_cast<CoroutineWait*>(userData);
    wait->www->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->data);
    VELTO_DELETE(wait, kMemNetwork);
}
} // namespace

void* WWW::operator new(std::size_t size) noexcept
{
    // Since this operator is noexcept, a null result makes the new expression yield null without
    // running the constructor.
    return AllocateLabelled(size, alignof(std::max_align_t), kMemoryLabel, kAllocateOptionNone, __FILE__, __LINE__);
}

void WWW::operator delete(void* memory) noexcept
{
    FreeLabelled(memory, kMemoryLabel);
}

void WWW::SetPlatformFactory(PlatformFactory factory)
{
    g_PlatformFactory = factory;
}

WWW::RequestHeaders WWW::RequestHeadersFor(const char* url, const RequestHeaders& headers)
{
    RequestHeaders copy = headers;
    if (url != nullptr && std::strlen(url) >= 4 && std::strncmp(url, "http", 4) == 0)
        copy[kVersionHeader] = SerializedFile::GetEngineVersionString();
    return copy;
}

WWW* WWW::Create(const char* url, const UInt8* postData, int postLength, const RequestHeaders& headers,
                 bool cacheContent, int cacheVersion, UInt32 expectedCRC)
{
    if (g_PlatformFactory == nullptr)
    {
        ErrorString("WWW: downloads are not available: no platform download is installed.");
        return nullptr;
    }
    if (url == nullptr)
    {
        ErrorString("WWW: a download needs a URL.");
        return nullptr;
    }
    return g_PlatformFactory(url, postData, postLength, RequestHeadersFor(url, headers), cacheContent, cacheVersion,
                             expectedCRC);
}

WWW::WWW(bool cacheContent, int cacheVersion, UInt32 expectedCRC)
    : m_CacheContent(cacheContent), m_CacheVersion(cacheVersion), m_ExpectedCRC(expectedCRC)
{
}

WWW::~WWW()
{
    // Gives back the reference taken in FeedWebStream; the stream lives on if someone else still
    // holds one.
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void WWW::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void WWW::Release()
{
    // Acquire-release ordering lets the thread that drops the last reference see what other
    // threads wrote before dropping theirs.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool WWW::IsDone()
{
    if (m_WebStream != nullptr)
        return m_WebStream->IsDone();
    return IsDownloadDone();
}

const char* WWW::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    if (m_WebStream != nullptr && m_WebStream->HasFailed())
    {
        // Stored in the member so that the returned pointer outlives this call; later calls return
        // this same text from the first test.
        m_Error = m_WebStream->GetError() + " URL: " + GetUrl();
        return m_Error.c_str();
    }
    return nullptr;
}

void WWW::SetError(const std::string& error)
{
    m_Error = error;
}

std::string WWW::GetResponseHeaders()
{
    return m_ResponseHeaders;
}

bool WWW::IsAccessAllowed()
{
    return true;
}

VeltoWebStream* WWW::GetWebStream()
{
    return m_WebStream;
}

bool WWW::IsCachedDownload()
{
    // The stream's address becomes empty when it gives up the cache, so the answer can change from
    // true to false during a download.
    if (m_WebStream != nullptr)
        return !m_WebStream->GetCacheURL().empty();
    return m_CacheContent;
}

void WWW::SetThreadPriority(ThreadPriority priority)
{
    // Kept even without a stream, because FeedWebStream applies it to the worker it creates later.
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->SetWorkerPriority(priority);
}

UInt32 WWW::GetWebStreamTotalSize()
{
    if (m_WebStream != nullptr && m_WebStream->IsHeaderParsed())
        return m_WebStream->GetCompleteFileSize();
    return 0;
}

void WWW::FeedWebStream(bool isFinal)
{
    if (!m_StreamChecked)
    {
        BeginPartialRead();
        const UInt8* begin = GetPartialData();
        const size_t size = GetPartialSize();
        WebStreamHeader header;
        // While the header is incomplete m_StreamChecked stays false and the next call parses
        // again from the first byte.
        const int result = begin != nullptr ? WebStreamHeader::Parse(header, begin, begin + size)
                                            : static_cast<int>(kWebStreamHeaderNeedsMoreData);
        EndPartialRead();

        // Not a container: parsing is never tried again, and the download stays a plain one.
        if (result == kWebStreamHeaderInvalid)
            m_StreamChecked = true;
        else if (result == kWebStreamHeaderComplete)
        {
            const std::string url = GetUrl();
            VeltoWebStream* stream = new (std::nothrow) VeltoWebStream(
                m_CacheContent ? url.c_str() : nullptr, m_CacheContent ? m_CacheVersion : 0, m_ExpectedCRC);
            if (stream == nullptr)
            {
                SetError("Out of memory while starting to decode the download.");
                m_StreamChecked = true;
                return;
            }
            stream->SetWorkerPriority(m_ThreadPriority);
            // A new stream counts 0 references, so this one makes the download an owner.
            stream->Retain();
            m_WebStream = stream;
            m_StreamChecked = true;
        }
    }

    if (m_WebStream != nullptr)
    {
        BeginPartialRead();
        const UInt8* data = GetPartialData();
        const int size = static_cast<int>(GetPartialSize());
        // Feeds only the part past m_BytesFed. If 100 bytes are too few for the header and 300
        // suffice, the call at 300 feeds all 300 from offset 0, header included; at 1000 it feeds
        // the next 700.
        if (size > m_BytesFed)
            m_WebStream->FeedData(data + m_BytesFed, static_cast<size_t>(size - m_BytesFed),
                                  isFinal ? VeltoWebStream::kFeedLastBytes : VeltoWebStream::kFeedMoreToCome);
        else if (isFinal)
            m_WebStream->FeedData(nullptr, 0, VeltoWebStream::kFeedLastBytes);
        m_BytesFed = size;
        EndPartialRead();
    }
}

void WWW::WaitInCoroutine(WWW* www, Continuation continuation, Object* behaviour, void* data,
                          ContinuationCleanup cleanup)
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    CoroutineWait* wait = manager != nullptr && www != nullptr
                              ? VELTO_NEW(CoroutineWait, kMemNetwork){www, continuation, data, cleanup}
                              : nullptr;
    // Data is cleaned up on this path too, so the caller never has to free it after a failed wait.
    if (wait == nullptr)
    {
        ErrorString("WWW: a coroutine cannot wait for this download.");
        if (cleanup != nullptr)
            cleanup(data);
        return;
    }
    // Taken before scheduling, so the cleanup always has a reference to release.
    www->Retain();
    manager->ScheduleCall(&CheckCoroutineWait, behaviour, 0.0F, wait, -1.0F, &EndCoroutineWait,
                          kDelayedCallUpdate | kDelayedCallNextFrame);
}

AssetBundle* GetAssetBundleFromWWW(WWW* www)
{
    if (www == nullptr || !www->IsReadyForData())
        return nullptr;
    www->WaitUntilDone();
    // The kind decides the cast: only a download answering kCachedDownload may be treated as
    // WWWCached, which supplies its own bundle.
    if (www->GetKind() == WWW::kCachedDownload)
        return static_cast<WWWCached*>(www)->GetAssetBundle();
    VeltoWebStream* stream = www->GetWebStream();
    if (stream == nullptr)
        return nullptr;
    return LoadAssetBundleFromStream(stream, www->GetUrl(), true);
}
