/*
 * Builds load operations, reads their objects on the preload thread and hands a level over on the
 * main thread. The factories fill in an operation and queue it; the manager's loop then calls
 * RunOnLoadingThread and, if there is a level path, waits until FinishOnMainThread has run. The
 * preload list and the awake queue carry the data between these steps. They have no lock of their
 * own: the two threads use them in turn, so the set-up must be over before queueing.
 */
#include "Runtime/objects/streaming/PreloadLevelOperation.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/PreloadData.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/PreloadManagerHooks.h"

namespace
{
/// The share of a level load's progress that its loading thread step reports;
/// the rest is the main-thread integration.
constexpr float kLevelThreadProgress = 0.9f;
/// The path ID of a level's PreloadData in its shared-assets file.
constexpr int kPreloadDataPathID = 1;
} // namespace

PreloadLevelOperation::PreloadLevelOperation() : m_PreloadList(kMemDynamicArray), m_AwakeQueue(kMemSerialization)
{
}

PreloadLevelOperation* PreloadLevelOperation::LoadLevel(const std::string& levelPath,
                                                        const std::string& sharedAssetsPath, int buildIndex,
                                                        LoadKind kind, bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    if (operation == nullptr)
        return nullptr;
    operation->SetLevel(levelPath, sharedAssetsPath, buildIndex);
    operation->SetLoadKind(kind);
    operation->SetMustCompleteNextFrame(mustCompleteNextFrame);
    // Queued last, because the preload thread may take the operation as soon as it is in the
    // queue.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* PreloadLevelOperation::LoadAssets(LoadKind kind, const int* instanceIDs, size_t count)
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    if (operation == nullptr)
        return nullptr;
    operation->SetLoadKind(kind);
    // A count of zero leaves the list empty; the operation is still queued and completes with
    // nothing to load.
    if (count > 0)
        operation->m_PreloadList.assign(instanceIDs, instanceIDs + count);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void PreloadLevelOperation::SetLevel(const std::string& levelPath, const std::string& sharedAssetsPath,
                                     int buildIndex)
{
    m_LevelPath = levelPath;
    m_SharedAssetsPath = sharedAssetsPath;
    m_BuildIndex = buildIndex;
}

void PreloadLevelOperation::MarkCompleted()
{
    SetProgress(1.0f);
    MarkDone();
}

void PreloadLevelOperation::ReadPreloadData()
{
    PersistentManager& persistentManager = *GetPersistentManager();
    const int instanceID = persistentManager.GetInstanceIDFromPathAndFileID(m_SharedAssetsPath, kPreloadDataPathID);
    Object* object = Object::FindObjectByInstanceIDLocked(instanceID);
    if (object == nullptr)
        object = persistentManager.LoadObjectThreaded(instanceID);
    // With no object, or one of another class, the list keeps what it held before.
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(PreloadData)))
        return;
    const std::vector<PPtr<Object>>& assets = static_cast<PreloadData*>(object)->m_Assets;
    m_PreloadList.clear();
    m_PreloadList.reserve(assets.size());
    for (const PPtr<Object>& asset : assets)
        m_PreloadList.push_back(asset.GetInstanceID());
}

void PreloadLevelOperation::CollectLevelObjects(std::vector<int>& pathIDs)
{
    PersistentManager& persistentManager = *GetPersistentManager();
    // The lock covers each use of the file pointer below, so every way out of this method has to
    // unlock.
    persistentManager.Lock();
    SerializedFile* file = persistentManager.GetSerializedFile(m_LevelPath);
    if (file == nullptr)
    {
        persistentManager.Unlock();
        ErrorString(FormatString("The level '%s' could not be opened; it loads no objects", m_LevelPath.c_str()));
        // The caller's list stays empty and the operation carries on, so whoever waits for it
        // still sees it finish.
        return;
    }
    std::vector<int> all;
    file->GetAllFileIDs(all);
    pathIDs.reserve(all.size());
    for (int pathID : all)
    {
        const int classID = file->GetClassID(pathID);
        // Global managers live from engine start to quit; a level never brings them.
        if (IsDerivedFrom(classID, ClassID(GlobalGameManager)))
            continue;
        // An additive level keeps the loaded level's managers, but its lightmaps come along.
        if (IsDerivedFrom(classID, ClassID(LevelGameManager)) && m_Kind == kLoadAdditiveLevel &&
            classID != ClassID(LightmapSettings))
            continue;
        pathIDs.push_back(pathID);
    }
    persistentManager.Unlock();
}

void PreloadLevelOperation::RunOnLoadingThread()
{
    PersistentManager& persistentManager = *GetPersistentManager();
    CallBeginSubstanceLoadWork();
    // A load of assets has no shared-assets path, so the list given to LoadAssets is kept.
    if (!m_SharedAssetsPath.empty())
        ReadPreloadData();

    std::vector<int> levelObjects;
    if (!m_LevelPath.empty())
        CollectLevelObjects(levelObjects);

    LoadProgress progress;
    progress.progress = GetProgressStorage();
    progress.scale = kLevelThreadProgress;
    // With 30 preload entries and 70 level objects the total is 100 steps, scaled to end at 0.9.
    progress.totalSteps = static_cast<int>(m_PreloadList.size() + levelObjects.size());
    progress.stepsDone = 0;

    persistentManager.LoadObjectsThreaded(m_PreloadList.data(), static_cast<int>(m_PreloadList.size()), &progress);

    if (m_LevelPath.empty())
    {
        persistentManager.WaitForIntegration();
        CallWaitForSubstanceLoadWork(progress);
        // RunLoop calls no main-thread step when the level path is empty, so the operation has to
        // be marked done here.
        MarkCompleted();
        return;
    }

    if (!m_SharedAssetsPath.empty())
        persistentManager.LoadFileCompletelyThreaded(m_SharedAssetsPath, nullptr, -1, nullptr, false, &progress);
    // The wait comes before the lock, so this thread does not hold the persistent manager while it
    // depends on the main thread.
    persistentManager.WaitForIntegration();
    // One lock around both: the level's objects go into this operation's queue
    // and no one else's.
    persistentManager.Lock();
    persistentManager.LoadFileCompletelyThreaded(m_LevelPath, levelObjects.data(),
                                                 static_cast<int>(levelObjects.size()), nullptr, true, &progress);
    persistentManager.ExtractActivationQueue(m_AwakeQueue);
    persistentManager.Unlock();
    CallWaitForSubstanceLoadWork(progress);
    // Progress rests at 0.9 until the main-thread step sets it to 1, which can take many frames
    // while scene activation is not allowed.
    SetProgress(kLevelThreadProgress);
}

void PreloadLevelOperation::FinishOnMainThread()
{
    CallUploadPendingTextures();
    if (m_LevelPath.empty())
    {
        GetPersistentManager()->IntegrateAllThreadedObjects();
    }
    else
    {
        PlayerLoopInterface& playerLoop = GetPlayerLoop();
        // Only kLoadLevel passes on the build index; the first level needs just the awake queue.
        switch (m_Kind)
        {
        case kLoadLevel: playerLoop.IntegrateSingleLevel(m_BuildIndex, m_LevelPath, m_AwakeQueue); break;
        case kLoadAdditiveLevel: playerLoop.IntegrateAdditiveLevel(m_LevelPath, m_AwakeQueue); break;
        case kLoadMainData: playerLoop.IntegrateFirstLevel(m_AwakeQueue); break;
        default: break;
        }
        playerLoop.LevelLoadedHook(m_LevelPath);
    }
    // A caller may hold its reference long after the load, so the list's memory is given back now.
    // This follows the integration, which still reads the awake queue, and precedes the done mark.
    m_PreloadList.clear_dealloc();
    m_AwakeQueue.Clear();
    MarkCompleted();
}

// It bypasses AddToQueue, so the manager holds no reference to it and runs none of its steps.
PreloadLevelOperation* CreateCompletedLoadOperation()
{
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    if (operation != nullptr)
        operation->MarkCompleted();
    return operation;
}
