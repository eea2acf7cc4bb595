/*
 * Queues a sweep of unused assets whose whole work is the main-thread step.
 */
#include "Runtime/objects/streaming/UnloadUnusedAssetsOperation.h"

#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/streaming/PreloadManager.h"

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::Create()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void UnloadUnusedAssetsOperation::FinishOnMainThread()
{
    // References held by scripts keep their assets.
    GetPlayerLoop().CollectUnusedAssets(true);
    // Set before MarkDone, so a thread that sees the operation done also sees full progress.
    SetProgress(1.0f);
    MarkDone();
}
