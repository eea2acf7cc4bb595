/*
 * Provides the recorders, fault switches and file writers on which the preload tests rest. Test
 * objects note their awake calls in one log, operations note their steps in a second, locked one,
 * and the player loop keeps what it was asked to integrate or unload. The fixture clears both logs
 * before a test and takes down the preload manager before the loaded objects. Its helpers write
 * data files, pump updates until a condition holds, and list the objects in memory in a stable
 * order.
 */
#include "Runtime/objects/streaming/tests/PreloadTestSupport.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"
#include "Runtime/objects/streaming/PreloadData.h"
#include "Runtime/objects/streaming/PreloadManager.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_CLASS(PreloadTestLevelManager)
IMPLEMENT_OBJECT_SERIALIZE(PreloadTestLevelManager)
IMPLEMENT_CLASS(PreloadTestLightmapSettings)
IMPLEMENT_OBJECT_SERIALIZE(PreloadTestLightmapSettings)
IMPLEMENT_CLASS(PreloadTestGlobalManager)
IMPLEMENT_OBJECT_SERIALIZE(PreloadTestGlobalManager)

template <class TransferFunction>
void PreloadTestLevelManager::Transfer(TransferFunction& transfer)
{
    // The base class goes first, so its fields are stored ahead of m_Value.
    Super::Transfer(transfer);
    TRANSFER(m_Value);
}

template <class TransferFunction>
void PreloadTestLightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
}

template <class TransferFunction>
void PreloadTestGlobalManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
}

// There is no lock on this log, unlike the operation log, so objects must awake on the same thread
// that reads it.
std::vector<std::string>& AwakeLog()
{
    static std::vector<std::string> log;
    return log;
}

void PreloadTestLevelManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The number is the stored value, so a correct entry also shows that the object's data was
    // read before it awoke.
    AwakeLog().push_back("level manager " + std::to_string(m_Value));
}

void PreloadTestLightmapSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    AwakeLog().push_back("lightmap settings " + std::to_string(m_Value));
}

void PreloadTestGlobalManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    AwakeLog().push_back("global manager " + std::to_string(m_Value));
}

void RegisterPreloadTestClasses()
{
    RegisterClass_PreloadTestLevelManager();
    RegisterClass_PreloadTestGlobalManager();
    // Taking over the lightmap settings' slot is reported; it is meant here.
    ReportCapture quiet;
    RegisterClass_PreloadTestLightmapSettings();
}

// ---------------------------------------------------------------------------

RecordingPlayerLoop::Integration RecordingPlayerLoop::Record(const char* kind, int buildIndex,
                                                             const std::string& levelPath, AwakeQueue& queue)
{
    // Walks the queue stage by stage, so the class IDs come out in awake order and not in the
    // order of the file.
    Integration integration{kind, buildIndex, levelPath, {}};
    for (int stage = 0; stage < AwakeQueue::kStageCount; ++stage)
        for (size_t i = 0; i < queue.GetStageSize(stage); ++i)
            integration.classIDs.push_back(queue.GetItem(stage, i).classID);
    return integration;
}

void RecordingPlayerLoop::IntegrateSingleLevel(int buildIndex, const std::string& levelPath, AwakeQueue& queue)
{
    // Recorded before the base class gets the queue, since integrating may change its content.
    m_Integrations.push_back(Record("single", buildIndex, levelPath, queue));
    PlayerLoopInterface::IntegrateSingleLevel(buildIndex, levelPath, queue);
}

void RecordingPlayerLoop::IntegrateAdditiveLevel(const std::string& levelPath, AwakeQueue& queue)
{
    // An additive level is passed no build index, so -1 takes its place in the record.
    m_Integrations.push_back(Record("additive", -1, levelPath, queue));
    PlayerLoopInterface::IntegrateAdditiveLevel(levelPath, queue);
}

void RecordingPlayerLoop::IntegrateFirstLevel(AwakeQueue& queue)
{
    m_Integrations.push_back(Record("first", -1, std::string(), queue));
    PlayerLoopInterface::IntegrateFirstLevel(queue);
}

void RecordingPlayerLoop::CollectUnusedAssets(bool countScriptReferences)
{
    // Only the request is noted. The base class is not called and nothing is unloaded.
    m_UnloadCalls.push_back(countScriptReferences);
}

void RecordingPlayerLoop::FindResourceEntries(const std::string& path, std::vector<int>& instanceIDs)
{
    // An empty path matches every resource. Entries are appended, so what the caller already had
    // in the list stays.
    for (const auto& [resourcePath, entries] : m_Resources)
        if (path.empty() || resourcePath == path)
            instanceIDs.insert(instanceIDs.end(), entries.begin(), entries.end());
}

void RecordingPlayerLoop::CollectResourceDependencies(int instanceID, std::set<int>& instanceIDs)
{
    // The result set doubles as the list of visited objects. An ID that is already in it ends the
    // recursion, so shared dependencies are walked once and a cycle such as A to B to A comes to
    // an end.
    if (!instanceIDs.insert(instanceID).second)
        return;
    auto found = m_Dependencies.find(instanceID);
    if (found != m_Dependencies.end())
        for (int dependency : found->second)
            CollectResourceDependencies(dependency, instanceIDs);
}

// ---------------------------------------------------------------------------

namespace
{
// Operations add entries from the loading thread and the main thread while tests read them, so
// each access takes this mutex.
std::mutex g_OperationLogMutex;
std::vector<std::string> g_OperationLog;
} // namespace

void OperationLog::Add(const std::string& entry)
{
    std::lock_guard<std::mutex> lock(g_OperationLogMutex);
    g_OperationLog.push_back(entry);
}

std::vector<std::string> OperationLog::Entries()
{
    // Returns a copy made under the lock, which later entries do not change.
    std::lock_guard<std::mutex> lock(g_OperationLogMutex);
    return g_OperationLog;
}

void OperationLog::Clear()
{
    std::lock_guard<std::mutex> lock(g_OperationLogMutex);
    g_OperationLog.clear();
}

void RecordingOperation::RunOnLoadingThread()
{
    // Logged before m_OnRun, so a test can see that the operation has started while a slow
    // callback is still running.
    OperationLog::Add("run " + std::to_string(m_ID));
    if (m_OnRun)
        m_OnRun();
    // Without a main-thread step the operation ends here on the loading thread. With one, it stays
    // not done until FinishOnMainThread. In both places the progress is set before the done flag,
    // so that an operation seen as done already shows 1.0.
    if (!m_MainThreadStep)
    {
        SetProgress(1.0f);
        MarkDone();
    }
}

void RecordingOperation::FinishOnMainThread()
{
    OperationLog::Add("finish " + std::to_string(m_ID));
    SetProgress(1.0f);
    MarkDone();
}

void ContinuationRecord::Call(Object* behaviour, void* record)
{
    ContinuationRecord& self = *static_cast<ContinuationRecord*>(record);
    ++self.calls;
    self.behaviour = behaviour;
    // Lets a test drop a reference from inside the callback. It comes last, after the record has
    // been updated.
    if (self.releaseInCall != nullptr)
        self.releaseInCall->Release();
}

void ContinuationRecord::Cleanup(void* record)
{
    // Counted apart from the calls, because a cancelled operation gets a cleanup without a call.
    ++static_cast<ContinuationRecord*>(record)->cleanups;
}

// ---------------------------------------------------------------------------

Watchdog::Watchdog(int seconds, const char* what)
{
    // The description is kept as a bare pointer, so it must outlive the watchdog; string literals
    // do.
    m_Thread = std::thread([this, seconds, what] {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The condition is checked before waiting as well, so a watchdog destroyed before its
        // thread got this far still ends at once.
        if (!m_Wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_Done; }))
        {
            std::fprintf(stderr, "FAILED: %s did not return within %d s\n", what, seconds);
            std::fflush(stderr);
            // Ends the process from this thread while the watched one is stuck. _Exit runs no
            // destructors or exit handlers, which might wait for the stuck thread, hence the
            // explicit flush above.
            std::_Exit(1);
        }
    });
}

Watchdog::~Watchdog()
{
    {
        // The lock is let go before the join. The watchdog's thread needs the mutex to wake up, so
        // joining while holding it would deadlock.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Done = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

// ---------------------------------------------------------------------------
// Thread creation that can be made to fail: this program's pthread_create
// stands in front of the C library's (or the sanitizer's) and forwards to it.

namespace
{
// Atomic because any thread may create another one while a test flips the switch.
std::atomic<bool> g_ThreadCreationFails{false};
using PthreadCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
} // namespace

void SetThreadCreationFails(bool fails)
{
    g_ThreadCreationFails.store(fails);
}

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) noexcept
{
    // EAGAIN is what the real function returns when the system lacks the resources for a thread.
    // std::thread comes through here as well, so a watchdog has to be built before the switch is
    // on.
    if (g_ThreadCreationFails.load())
        return EAGAIN;
    // RTLD_NEXT finds the definition after this one in the search order; a plain lookup could
    // return this function and recurse. The result is looked up once and kept.
    static const PthreadCreate next = reinterpret_cast<PthreadCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    return next(thread, attributes, start, argument);
}

// ---------------------------------------------------------------------------

void PreloadTest::SetUp()
{
    PersistentManagerTest::SetUp();
    // Both logs are global, so entries of an earlier test would otherwise be taken for this one's.
    AwakeLog().clear();
    OperationLog::Clear();
    PersistentTestAsset::s_OnAwake = [](PersistentTestAsset& asset, AwakeFromLoadMode) {
        AwakeLog().push_back("asset " + std::to_string(asset.m_Value));
    };
}

void PreloadTest::TearDown()
{
    // The preload manager goes first, so that no operation brings in further objects while the
    // remaining ones are destroyed. The base class, whose manager the helpers use, comes last.
    DestroyPreloadManager();
    DestroyLoadedTestObjects();
    PersistentManagerTest::TearDown();
}

void PreloadTest::DestroyLoadedTestObjects()
{
    for (int classID : std::initializer_list<int>{ClassID_PreloadTestLevelManager, ClassID_PreloadTestGlobalManager,
                        ClassID_PreloadTestLightmapSettings, ClassID(PreloadData)})
    {
        // The objects are gathered in a list of their own first, so destroying them does not
        // disturb a search in progress.
        std::vector<Object*> objects;
        Object::FindObjectsOfClass(classID, &objects, false);
        for (Object* object : objects)
            DestroyObjectAndFree(object);
    }
    DestroyAllAssets();
}

std::vector<int> PreloadTest::IDsOf(const std::string& path, int first, int last)
{
    std::vector<int> ids;
    // Both ends are included: 1 to 4 gives four IDs, with path ID 1 at index 0.
    for (int pathID = first; pathID <= last; ++pathID)
        ids.push_back(m_Manager->GetInstanceIDFromPathAndFileID(path, pathID));
    return ids;
}

PersistentTestAsset* PreloadTest::NewAsset(int value)
{
    PersistentTestAsset* asset = ProduceObject<PersistentTestAsset>();
    asset->m_Value = value;
    return asset;
}

void PreloadTest::WriteObjects(const std::string& name, const std::vector<Object*>& objects)
{
    // A failed assertion leaves only this helper. The test is marked as failed but carries on.
    ASSERT_TRUE(WriteObjectsAsDataFile(*m_Manager, name, objects));
}

void PreloadTest::WriteSharedAssets(const std::string& name, int first, int count)
{
    PreloadData* preloadData = ProduceObject<PreloadData>();
    // The preload list is the first object in the file, followed by the assets it refers to in the
    // same order.
    std::vector<Object*> objects = {preloadData};
    for (int value = first; value < first + count; ++value)
    {
        PersistentTestAsset* asset = NewAsset(value);
        preloadData->m_Assets.push_back(PPtr<Object>(asset));
        objects.push_back(asset);
    }
    WriteObjects(name, objects);
}

bool PreloadTest::UpdateUntil(const std::function<bool()>& done, double seconds)
{
    const double end = GetTimeSinceStartup() + seconds;
    // The condition is checked before the first update and once between updates, so one that
    // already holds costs no update. Running out of time returns false, which the callers turn
    // into a failure.
    while (!done())
    {
        if (GetTimeSinceStartup() > end)
            return false;
        GetPreloadManager().Update();
    }
    return true;
}

namespace
{
// The class must have an m_Value. The cast relies on the search by T's class ID returning objects
// of that class.
template <class T>
void AppendLoaded(const char* kind, std::vector<std::string>& names)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(T::GetClassIDStatic(), &objects, false);
    for (Object* object : objects)
        names.push_back(kind + std::to_string(static_cast<T*>(object)->m_Value));
}
} // namespace

std::vector<std::string> PreloadTest::LoadedTestObjects()
{
    std::vector<std::string> names;
    AppendLoaded<PersistentTestAsset>("asset ", names);
    AppendLoaded<PreloadTestLevelManager>("level manager ", names);
    AppendLoaded<PreloadTestLightmapSettings>("lightmap settings ", names);
    AppendLoaded<PreloadTestGlobalManager>("global manager ", names);
    // Sorting makes the result independent of the order in which objects are found. It compares
    // text, so "asset 10" comes before "asset 3".
    std::sort(names.begin(), names.end());
    return names;
}
