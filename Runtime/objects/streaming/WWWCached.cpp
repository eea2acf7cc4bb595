#include "Runtime/objects/streaming/WWWCached.h"

#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/AsyncCachedVeltoWebStream.h"
#include "Runtime/objects/streaming/CachingManager.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/WWWUrl.h"

namespace
{
constexpr double kWaitSliceSeconds = 0.05;
constexpr const char* kBytesRefused = "WWWCached data can only be accessed using the assetBundle property!";
} // namespace

WWWCached::WWWCached(const char* url, int version, UInt32 expectedCRC)
    : WWW(false, version, expectedCRC), m_Url(url ? url : ""), m_PublicUrl(RemoveURLCredentials(m_Url))
{
    if (GetCachingManager().GetEnabled() && StartCachedLoad())
        return;
    StartDownload(false);
}

WWWCached::~WWWCached()
{
    ReleaseCachedLoad();
    ReleaseDownload();
}

bool WWWCached::StartCachedLoad()
{
    ReleaseCachedLoad();
    m_CachedLoad = GetCachingManager().LoadCachedBundleAsync(m_PublicUrl, GetCacheVersion(), GetExpectedCRC());
    return m_CachedLoad != nullptr;
}

void WWWCached::StartDownload(bool cacheIt)
{
    ReleaseDownload();
    PrintConsole("starting www download: %s\n", m_PublicUrl.c_str());
    m_Download = WWW::Create(m_Url.c_str(), nullptr, 0, RequestHeaders(), cacheIt, GetCacheVersion(),
                             GetExpectedCRC());
    if (m_Download == nullptr)
    {
        SetError("The download could not be started.");
        m_Done = true;
        return;
    }
    m_Download->SetThreadPriority(GetThreadPriority());
}

void WWWCached::ReleaseDownload()
{
    if (m_Download != nullptr)
    {
        m_Download->Release();
        m_Download = nullptr;
    }
}

void WWWCached::ReleaseCachedLoad()
{
    if (m_CachedLoad != nullptr)
    {
        m_CachedLoad->Release();
        m_CachedLoad = nullptr;
    }
}

AssetBundle* WWWCached::ResolveCachedBundle() const
{
    if (m_CachedLoad == nullptr || m_CachedLoad->GetAssetBundleInstanceID() == 0)
        return nullptr;
    Object* object = Object::ResolveInstanceID(m_CachedLoad->GetAssetBundleInstanceID());
    return object != nullptr && object->IsDerivedFromClassID(ClassID(AssetBundle)) ? static_cast<AssetBundle*>(object)
                                                                                    : nullptr;
}

void WWWCached::StepPreloading()
{
    GetPreloadManager().Update();
    Thread::Sleep(kWaitSliceSeconds);
}

bool WWWCached::IsDownloadDone()
{
    if (m_Done)
        return true;

    if (m_Download == nullptr)
    {
        if (m_CachedLoad == nullptr || !m_CachedLoad->IsDone())
            return false;
        if (m_CachedLoad->GetAssetBundleInstanceID() != 0)
        {
            // Checked once: from here on the object is done either way.
            m_Done = true;
            AssetBundle* bundle = ResolveCachedBundle();
            if (bundle == nullptr)
            {
                // Unloaded since it was integrated: say so instead of ending
                // as a success without a bundle.
                SetError("The AssetBundle loaded from the cache is no longer available.");
                return true;
            }
            std::string error;
            if (!bundle->CheckCompatibility(m_PublicUrl, error))
            {
                // Nobody can get the bundle now; its files must not stay
                // registered and block a later load of the same files.
                SetError(error);
                GetPlayerLoop().UnloadAssetBundle(*bundle, true);
                return false;
            }
            return true;
        }
        if (m_CachedLoad->HasFinalError())
        {
            SetError(m_CachedLoad->GetError());
            m_Done = true;
        }
        else if (m_ReloadingFromCache)
            StartDownload(false);
        else
            StartDownload(GetCachingManager().IsReady());
        ReleaseCachedLoad();
        return false;
    }

    if (!m_Download->IsDone())
        return false;

    const char* error = m_Download->GetError();
    if (m_Download->IsCachedDownload())
    {
        if (error == nullptr)
        {
            m_ReloadingFromCache = true;
            PrintConsole("loading from cache: %s\n", m_PublicUrl.c_str());
            ReleaseDownload();
            if (!StartCachedLoad())
                StartDownload(false);
            return false;
        }
        VeltoWebStream* stream = m_Download->GetWebStream();
        if (stream != nullptr && stream->HasFailed())
        {
            // The content is delivered once more, without the cache.
            StartDownload(false);
            return false;
        }
    }
    if (error != nullptr)
    {
        SetError(error);
        m_Done = true;
        ReleaseDownload();
        return false;
    }
    return true;
}

const UInt8* WWWCached::GetData()
{
    ErrorString(kBytesRefused);
    return nullptr;
}

const UInt8* WWWCached::GetPartialData()
{
    ErrorString(kBytesRefused);
    return nullptr;
}

size_t WWWCached::GetSize()
{
    ErrorString(kBytesRefused);
    return 0;
}

size_t WWWCached::GetPartialSize()
{
    ErrorString(kBytesRefused);
    return 0;
}

double WWWCached::GetEstimatedTimeRemaining()
{
    if (m_CachedLoad != nullptr || m_Download == nullptr)
        return 0.0;
    return m_Download->GetEstimatedTimeRemaining();
}

void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    if (m_CachedLoad != nullptr && !m_BundleHandedOut)
    {
        while (!m_CachedLoad->IsDone())
            StepPreloading();
        if (AssetBundle* bundle = ResolveCachedBundle())
            GetPlayerLoop().UnloadAssetBundle(*bundle, true);
    }
    m_Done = true;
}

float WWWCached::GetProgress()
{
    if (m_ReloadingFromCache ||
        (m_CachedLoad != nullptr && m_CachedLoad->IsDone() && m_CachedLoad->GetAssetBundleInstanceID() != 0))
        return 1.0F;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0F;
}

const char* WWWCached::GetError()
{
    if (const char* own = WWW::GetError())
        return own;
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

std::string WWWCached::GetUrl()
{
    return m_PublicUrl;
}

bool WWWCached::IsReadyForData()
{
    if (const char* error = WWW::GetError())
    {
        ErrorString(FormatString(
            "You are trying to load data from a www stream which had the following error when downloading.\n%s",
            error));
        return false;
    }
    return m_Download != nullptr ? m_Download->IsReadyForData() : true;
}

void WWWCached::WaitUntilDone()
{
    while (!IsDone())
    {
        if (m_Download != nullptr)
        {
            m_Download->WaitUntilDone();
            // A download that cannot finish here (cancelled, or waited for
            // from inside its own connection's report) is not waited for.
            if (!m_Download->IsDone())
                return;
        }
        if (m_CachedLoad != nullptr)
            StepPreloading();
    }
}

void WWWCached::SetThreadPriority(ThreadPriority priority)
{
    WWW::SetThreadPriority(priority);
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

AssetBundle* WWWCached::GetAssetBundle()
{
    WaitUntilDone();
    if (m_Download != nullptr && !m_Download->IsCachedDownload())
        return GetAssetBundleFromWWW(m_Download);
    if (m_CachedLoad != nullptr)
    {
        AssetBundle* bundle = ResolveCachedBundle();
        if (bundle != nullptr)
            m_BundleHandedOut = true;
        return bundle;
    }
    return nullptr;
}
