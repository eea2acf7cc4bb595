#pragma once
// Builds an asset bundle from a container held in memory without blocking
// the main thread: the bytes are copied into a web stream whose worker
// decodes them, the preload thread waits for the worker, and the main-thread
// step registers the files and makes the bundle.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/streaming/PreloadManagerOperation.h"

#include <atomic>
#include <cstddef>

class AssetBundle;
class VeltoWebStream;

class AssetBundleCreateRequest final : public PreloadManagerOperation
{
public:
    /// Copies the bytes (the caller's buffer may go away) and queues the
    /// request. Bytes that are not a complete container header are reported
    /// and give a request that is done at once, with progress 1 and no bundle.
    AssetBundleCreateRequest(const UInt8* bytes, size_t length);
    /// Releases the stream.
    ~AssetBundleCreateRequest() override;

    /// 1 without a stream; otherwise the stream's progress, also kept as the request's.
    float GetProgress() override;
    void RunOnLoadingThread() override;
    void FinishOnMainThread() override;
    bool HasMainThreadStep() override { return true; }
    bool BlocksMainThread() override { return false; }

    /// Called before completion: the bundle is loaded without its compatibility check.
    void DisableCompatibilityChecks() { m_CheckCompatibility.store(false); }

    /// The bundle's instance ID once done; 0 while loading and after a failure.
    int GetAssetBundleInstanceID() const { return m_AssetBundle.load(std::memory_order_acquire); }
    /// The bundle, or null.
    AssetBundle* GetAssetBundle() const;

private:
    VeltoWebStream* m_WebStream = nullptr;
    std::atomic<int> m_AssetBundle{0};
    std::atomic<bool> m_CheckCompatibility{true};
};
