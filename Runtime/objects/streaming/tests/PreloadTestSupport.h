#pragma once
// Shared pieces of the preloading tests: level manager classes of both kinds,
// a player loop that records what it is asked to integrate, an operation that
// records its steps, continuation records, a watchdog for calls that must
// end, and a fixture with a fresh persistent manager and preload manager.

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/objects/streaming/PreloadManagerOperation.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Free class IDs of this program; 157 takes the lightmap settings' slot.
constexpr int ClassID_PreloadTestLevelManager = 214;
constexpr int ClassID_PreloadTestGlobalManager = 215;
constexpr int ClassID_PreloadTestLightmapSettings = ClassID(LightmapSettings);

/// Appends "<class name> <m_Value>" to AwakeLog() when awoken on the main thread.
class PreloadTestLevelManager : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(PreloadTestLevelManager, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

    PreloadTestLevelManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    int m_Value = 0;
};

class PreloadTestLightmapSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(PreloadTestLightmapSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

    PreloadTestLightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    int m_Value = 0;
};

class PreloadTestGlobalManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(PreloadTestGlobalManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    PreloadTestGlobalManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    int m_Value = 0;
};

void RegisterClass_PreloadTestLevelManager();
void RegisterClass_PreloadTestLightmapSettings();
void RegisterClass_PreloadTestGlobalManager();
/// Registers the three classes above (the lightmap slot quietly).
void RegisterPreloadTestClasses();

/// Main-thread awakenings of test objects, "<kind> <value>" ("asset 3",
/// "level manager 2", ...), in order.
std::vector<std::string>& AwakeLog();

/// Records each integration it is asked for, then integrates as the default does.
class RecordingPlayerLoop : public PlayerLoopInterface
{
public:
    struct Integration
    {
        std::string kind;  // "single", "additive" or "first"
        int buildIndex;
        std::string levelPath;
        /// The queued objects' class IDs, stage by stage.
        std::vector<int> classIDs;
    };

    RecordingPlayerLoop() { SetPlayerLoop(this); }
    ~RecordingPlayerLoop() override { SetPlayerLoop(nullptr); }

    void IntegrateSingleLevel(int buildIndex, const std::string& levelPath, AwakeQueue& queue) override;
    void IntegrateAdditiveLevel(const std::string& levelPath, AwakeQueue& queue) override;
    void IntegrateFirstLevel(AwakeQueue& queue) override;
    void LevelLoadedHook(const std::string& levelPath) override { m_LoadedLevels.push_back(levelPath); }
    void CollectUnusedAssets(bool countScriptReferences) override;
    void FindResourceEntries(const std::string& path, std::vector<int>& instanceIDs) override;
    void CollectResourceDependencies(int instanceID, std::set<int>& instanceIDs) override;

    std::vector<Integration> m_Integrations;
    std::vector<std::string> m_LoadedLevels;
    std::vector<bool> m_UnloadCalls;
    /// Resource path (lower case) -> entry IDs; an empty path gives all of them.
    std::map<std::string, std::vector<int>> m_Resources;
    /// Instance ID -> the IDs it depends on.
    std::map<int, std::vector<int>> m_Dependencies;

private:
    Integration Record(const char* kind, int buildIndex, const std::string& levelPath, AwakeQueue& queue);
};

/// Steps of RecordingOperations, from both threads, in order: "run <id>" on the
/// preload thread, "finish <id>" on the main thread.
class OperationLog
{
public:
    static void Add(const std::string& entry);
    static std::vector<std::string> Entries();
    static void Clear();
};

/// An operation that records its steps; done at the end of its last step.
class RecordingOperation : public PreloadManagerOperation
{
public:
    RecordingOperation(int id, bool mainThreadStep, bool blocks)
        : m_ID(id), m_MainThreadStep(mainThreadStep), m_Blocks(blocks)
    {
    }

    void RunOnLoadingThread() override;
    void FinishOnMainThread() override;
    bool HasMainThreadStep() override { return m_MainThreadStep; }
    bool BlocksMainThread() override { return m_Blocks; }
    bool GetAllowSceneActivation() const override { return m_AllowActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowActivation = allow; }

    /// Runs on the preload thread inside RunOnLoadingThread when set.
    std::function<void()> m_OnRun;

private:
    int m_ID;
    bool m_MainThreadStep;
    bool m_Blocks;
    std::atomic<bool> m_AllowActivation{true};
};

/// What happened to a continuation: calls (with the behaviour given) and cleanups.
struct ContinuationRecord
{
    int calls = 0;
    int cleanups = 0;
    Object* behaviour = nullptr;
    /// Released inside the continuation when set.
    AsyncOperation* releaseInCall = nullptr;

    static void Call(Object* behaviour, void* record);
    static void Cleanup(void* record);
};

/// Ends the process with a message when not destroyed within the time: a call
/// that never returns can't fail a test any other way.
class Watchdog
{
public:
    Watchdog(int seconds, const char* what);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Done = false;
};

/// While set, every new thread of the process fails to be created (EAGAIN).
void SetThreadCreationFails(bool fails);

/// A fresh persistent manager, a recording player loop, and a preload manager
/// destroyed after each test.
class PreloadTest : public PersistentManagerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes objects (path IDs 1, 2, ... in order) as the file name, then
    /// forgets them, so the file is read back as a data file is.
    void WriteObjects(const std::string& name, const std::vector<Object*>& objects);
    static PersistentTestAsset* NewAsset(int value);
    template <class T>
    static T* NewManager(int value)
    {
        T* manager = ProduceObject<T>();
        manager->m_Value = value;
        return manager;
    }
    /// A shared-assets file: its PreloadData at path ID 1, then assets with
    /// values first.. first + count - 1 that it lists.
    void WriteSharedAssets(const std::string& name, int first, int count);

    /// Runs the per-frame update until done() or the time is out; false then.
    bool UpdateUntil(const std::function<bool()>& done, double seconds = 10.0);

    /// The test objects in memory, as AwakeLog names them, sorted.
    static std::vector<std::string> LoadedTestObjects();
    /// Destroys the test objects in memory (managers, preload data and assets).
    void DestroyLoadedTestObjects();
    /// The instance IDs of path IDs first..last of a file.
    std::vector<int> IDsOf(const std::string& path, int first, int last);

    RecordingPlayerLoop m_Loop;
};
