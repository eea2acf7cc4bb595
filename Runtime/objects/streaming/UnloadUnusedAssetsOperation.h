#pragma once
// Unloads every asset nothing references, as a queued operation: it waits its
// turn behind the loads queued before it, and the unloading itself runs on
// the main thread when the preload thread reaches it.

#include "Runtime/objects/streaming/PreloadManagerOperation.h"

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    /// A new operation, queued. The caller owns the first reference. Null when
    /// memory runs out.
    static UnloadUnusedAssetsOperation* Create();

    void RunOnLoadingThread() override {}
    void FinishOnMainThread() override;
    bool HasMainThreadStep() override { return true; }
    bool BlocksMainThread() override { return false; }
};
