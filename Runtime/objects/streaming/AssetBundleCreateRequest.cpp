#include "Runtime/objects/streaming/AssetBundleCreateRequest.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/streaming/AssetBundleLoading.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"
#include "Runtime/objects/streaming/WebStreamHeader.h"

AssetBundleCreateRequest::AssetBundleCreateRequest(const UInt8* bytes, size_t length)
{
    WebStreamHeader header;
    const int parsed = bytes != nullptr ? WebStreamHeader::Parse(header, bytes, bytes + length)
                                        : kWebStreamHeaderNeedsMoreData;
    if (parsed != kWebStreamHeaderComplete)
    {
        ErrorString(parsed == kWebStreamHeaderInvalid ? "Error parsing asset bundle" : "Asset bundle is incomplete");
        SetProgress(1.0f);
        MarkDone();
        return;
    }

    m_WebStream = new VeltoWebStream(nullptr, 0, 0);
    if (m_WebStream == nullptr)
    {
        SetProgress(1.0f);
        MarkDone();
        return;
    }
    m_WebStream->SetWorkerPriority(GetPreloadManager().GetThreadPriority());
    m_WebStream->Retain();
    m_WebStream->FeedData(bytes, length, VeltoWebStream::kFeedLastBytes);
    GetPreloadManager().AddToQueue(this);
}

AssetBundleCreateRequest::~AssetBundleCreateRequest()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

float AssetBundleCreateRequest::GetProgress()
{
    if (m_WebStream == nullptr)
        return 1.0f;
    m_WebStream->Update();
    const float progress = m_WebStream->GetProgress();
    SetProgress(progress);
    return progress;
}

void AssetBundleCreateRequest::RunOnLoadingThread()
{
    if (m_WebStream != nullptr)
        m_WebStream->WaitForCompletion();
}

void AssetBundleCreateRequest::FinishOnMainThread()
{
    AssetBundle* bundle = LoadAssetBundleFromStream(m_WebStream, "<unknown>", m_CheckCompatibility.load());
    m_AssetBundle.store(bundle != nullptr ? bundle->GetInstanceID() : 0, std::memory_order_release);
    MarkDone();
}

AssetBundle* AssetBundleCreateRequest::GetAssetBundle() const
{
    Object* object = Object::FindObjectByInstanceID(GetAssetBundleInstanceID());
    return object != nullptr && object->IsDerivedFromClassID(ClassID(AssetBundle)) ? static_cast<AssetBundle*>(object)
                                                                                  : nullptr;
}
