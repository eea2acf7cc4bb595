/*
 * Checks how loaded objects pass from a loading thread to the main thread. Threaded loads leave
 * finished objects in a queue, out of sight of the instance ID table, until the main thread
 * integrates them or extracts the queue and awakes them itself. Some tests run the load to its end
 * before they look; others start a loader that blocks in WaitForIntegration while the test body
 * integrates, and each of those that wait has a watchdog. The hooks of PersistentTestAsset are
 * static, so a test that sets one clears it before the locals it captures are gone.
 */
#include "Runtime/core/threads/Thread.h"
#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace
{
/// Ends the process when the test makes no progress: a deadlocked main thread
/// can't fail a test any other way.
class DeadlockWatchdog
{
public:
    // The time runs from construction and isn't renewed by progress, so the seconds must cover
    // everything the test does while the watchdog lives.
    explicit DeadlockWatchdog(int seconds)
    {
        // Started in the body rather than in an initializer: m_Thread is declared before the
        // mutex, the condition and the flag, so a thread started with it could use them before
        // they exist.
        m_Thread = std::thread([this, seconds] {
            std::unique_lock<std::mutex> lock(m_Mutex);
            // False comes back only if the time is up and m_Done is still unset. The flag is
            // tested before the first sleep as well, so a destructor that runs before this thread
            // gets here is not missed.
            if (!m_Wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_Done; }))
            {
                std::fprintf(stderr, "FAILED: no progress after %d s; the loading and main threads deadlocked\n",
                             seconds);
                std::fflush(stderr);
                // Leaves without destructors or exit handlers, which could themselves wait for the
                // stuck threads; the message is therefore flushed by hand first.
                std::_Exit(1);
            }
        });
    }
    ~DeadlockWatchdog()
    {
        {
            // Setting the flag under the mutex keeps it from slipping in between the waiter's test
            // and its sleep, where the notification would be lost and the join would last until
            // the timeout.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Done = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
    }

private:
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Done = false;
};

class PersistentManagerThreadedTest : public PersistentManagerTest
{
protected:
    // Both ends are included, so index i holds path ID first + i. Asking for a place without an
    // instance ID gives it one, so a new file's objects get ascending IDs here.
    std::vector<int> IDsOf(const std::string& path, int first, int last)
    {
        std::vector<int> ids;
        for (int pathID = first; pathID <= last; ++pathID)
            ids.push_back(m_Manager->GetInstanceIDFromPathAndFileID(path, pathID));
        return ids;
    }
    // Looks in the table without loading anything, so null means the object isn't integrated yet.
    // The cast is unchecked: the ID must belong to a PersistentTestAsset.
    static PersistentTestAsset* InTable(int instanceID)
    {
        return static_cast<PersistentTestAsset*>(Object::FindObjectByInstanceID(instanceID));
    }
};

TEST_F(PersistentManagerThreadedTest, ThreadLoadedObjectsWaitForIntegration)
{
    WriteAssetFile("t.assets", 3);
    const std::vector<int> ids = IDsOf("t.assets", 1, 3);
    std::thread::id loadingThread;
    Object* loaded[2] = {};
    RunOnLoadingThread([&] {
        loadingThread = std::this_thread::get_id();
        loaded[0] = m_Manager->LoadObjectThreaded(ids[0]);
        loaded[1] = m_Manager->LoadObjectThreaded(ids[1]);
        // Asked again: the queued object, not a second one.
        EXPECT_EQ(m_Manager->LoadObjectThreaded(ids[0]), loaded[0]);
    });
    ASSERT_TRUE(loaded[0] != nullptr && loaded[1] != nullptr);
    EXPECT_EQ(static_cast<PersistentTestAsset*>(loaded[0])->m_ThreadAwakeThread, loadingThread);
    // Between the load and integration the two queries differ: the table doesn't know the object,
    // yet the manager already counts it as available.
    EXPECT_EQ(InTable(ids[0]), nullptr);
    EXPECT_TRUE(m_Manager->IsObjectAvailable(ids[0]));
    EXPECT_TRUE(m_Manager->HasThreadedObjectsToIntegrate());

    // Nothing integrates unless a loading thread waits for it.
    m_Manager->IntegrateThreadedObjects(10.0f);
    EXPECT_EQ(InTable(ids[0]), nullptr);

    // A main-thread load of a queued object integrates that one at once.
    EXPECT_EQ(m_Manager->LoadObject(ids[1]), loaded[1]);
    EXPECT_EQ(InTable(ids[1]), loaded[1]);
    // The awake mode tells how the object was read, not who asked for it: it stays the threaded
    // one although a main-thread LoadObject finished the job.
    EXPECT_EQ(static_cast<PersistentTestAsset*>(loaded[1])->m_LastAwakeMode, kDidLoadFromDiskThreaded);

    // Unlike IntegrateThreadedObjects, this needs no waiting loader and empties the queue in one
    // call.
    m_Manager->IntegrateAllThreadedObjects();
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    EXPECT_EQ(InTable(ids[0]), loaded[0]);
    EXPECT_EQ(static_cast<PersistentTestAsset*>(loaded[0])->m_LastAwakeMode, kDidLoadFromDiskThreaded);
    EXPECT_TRUE(loaded[0]->IsPersistent());
}

TEST_F(PersistentManagerThreadedTest, ActivatingAnUnfinishedThreadLoadIsAnError)
{
    WriteAssetFile("t.assets", 1);
    const int id = m_Manager->GetInstanceIDFromPathAndFileID("t.assets", 1);
    // A pointer no load would return, so the null expected below proves both that the hook ran and
    // that its LoadObject was refused.
    Object* during = reinterpret_cast<Object*>(1);
    PersistentTestAsset::s_OnThreadAwake = [&](PersistentTestAsset& asset) {
        during = m_Manager->LoadObject(asset.GetInstanceID());
    };
    ReportCapture capture;
    // Called on the test's own thread, so the hook asks for the object from inside the very load
    // that is still making it.
    Object* loaded = m_Manager->LoadObjectThreaded(id);
    EXPECT_EQ(during, nullptr);
    EXPECT_EQ(capture.Count("Internal thread activation error. Activating object that has not been fully thread "
                            "loaded."),
              1)
        << capture.Dump();
    PersistentTestAsset::s_OnThreadAwake = nullptr;
    // The refused request must not harm the load around it: the object still completes and is the
    // one handed out.
    EXPECT_EQ(m_Manager->LoadObject(id), loaded);
}

TEST_F(PersistentManagerThreadedTest, BatchLoadsSkipWhatIsLoadedOrQueued)
{
    WriteAssetFile("t.assets", 4);
    std::vector<int> ids = IDsOf("t.assets", 1, 4);
    Object* onMain = m_Manager->LoadObject(ids[0]);
    ASSERT_NE(onMain, nullptr);
    const int unknown = 77777776;
    // One entry of each kind: loaded on the main thread, zero, new, its duplicate, new, unknown,
    // and already queued by the single load before. Just ids[1] and ids[2] are read here; with
    // ids[3] the queue holds 3.
    const std::vector<int> batch = {ids[0], 0, ids[1], ids[1], ids[2], unknown, ids[3]};
    float progressValue = -1.0f;
    LoadProgress progress;
    progress.progress = &progressValue;
    progress.scale = 0.5f;
    progress.totalSteps = static_cast<int>(batch.size());
    RunOnLoadingThread([&] {
        m_Manager->LoadObjectThreaded(ids[3]);
        m_Manager->LoadObjectsThreaded(batch.data(), static_cast<int>(batch.size()), &progress);
    });
    // Skipped entries count as steps too, so all 7 of 7 are done and the value reaches the full
    // scale, 0.5.
    EXPECT_EQ(progress.stepsDone, 7);
    EXPECT_FLOAT_EQ(progressValue, 0.5f);

    AwakeQueue queue(kMemTempAlloc);
    m_Manager->ExtractActivationQueue(queue);
    EXPECT_EQ(queue.GetItemCount(), 3u);
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    // Extraction hands the remaining work to the caller. All objects enter the table before the
    // first one awakes, so an awake can find the others of its batch.
    queue.AddAllToInstanceIDTable();
    queue.AwakeAll(kDidLoadFromDiskThreaded);
    for (int i = 1; i < 4; ++i)
        ASSERT_NE(InTable(ids[static_cast<size_t>(i)]), nullptr);
    // Awoken by ascending instance ID, whatever the read order.
    EXPECT_EQ(PersistentTestAsset::AwakeOrder(), (std::vector<int>{ids[0], ids[1], ids[2], ids[3]}));
}

TEST(LoadProgress, StepsUpToTheTotal)
{
    struct Case
    {
        int total;
        int steps;
        float scale;
        int done;
        float value;
    };
    // Four cases: 1 of 4 steps gives 0.25; 6 steps against a total of 4 stop at 4 and at the
    // scale, 0.9; a total of 0 counts nothing but reports the whole scale, with no division by
    // zero; 3 of 3 ends at 1.
    const Case cases[] = {{4, 1, 1.0f, 1, 0.25f}, {4, 6, 0.9f, 4, 0.9f}, {0, 2, 0.5f, 0, 0.5f}, {3, 3, 1.0f, 3, 1.0f}};
    for (const Case& c : cases)
    {
        float value = -1.0f;
        LoadProgress progress;
        progress.progress = &value;
        progress.scale = c.scale;
        progress.totalSteps = c.total;
        for (int i = 0; i < c.steps; ++i)
            progress.Step();
        EXPECT_EQ(progress.stepsDone, c.done);
        EXPECT_FLOAT_EQ(value, c.value);
    }
}

TEST_F(PersistentManagerThreadedTest, IntegrationTakesAtLeastOneObjectPerCall)
{
    WriteAssetFile("t.assets", 3);
    const std::vector<int> ids = IDsOf("t.assets", 1, 3);
    std::atomic<bool> finished{false};
    Thread loader;
    std::function<void()> work = [&] {
        m_Manager->LoadObjectsThreaded(ids.data(), 3, nullptr);
        m_Manager->WaitForIntegration();
        finished = true;
    };
    DeadlockWatchdog watchdog(30);
    // Start takes a plain function pointer, so the lambda captures nothing and reaches the closure
    // through userData. The closure and all it refers to must outlive the thread, hence the join
    // before the test ends.
    loader.Start([](void* userData) -> int32_t {
        (*static_cast<std::function<void()>*>(userData))();
        return 0;
    }, &work);

    // A budget already spent still integrates one completed object per call.
    std::vector<size_t> integratedPerCall;
    // The first passes may come before the loader has finished reading or begun to wait. They add
    // nothing to the table and aren't recorded, so timing doesn't change the expected 1, 1, 1.
    while (!finished)
    {
        const size_t before = Object::GetInstanceIDTableSize();
        m_Manager->IntegrateThreadedObjects(-1.0f);
        const size_t after = Object::GetInstanceIDTableSize();
        if (after != before)
            integratedPerCall.push_back(after - before);
        Thread::Sleep(0.001);
    }
    loader.Join(false);
    EXPECT_EQ(integratedPerCall, (std::vector<size_t>{1, 1, 1}));
    EXPECT_EQ(PersistentTestAsset::AwakeOrder(), ids);
}

TEST_F(PersistentManagerThreadedTest, SceneObjectsAreNumberedAsOneBlock)
{
    {
        std::vector<PersistentManager::WriteObject> objects;
        for (int pathID = 1; pathID <= 6; ++pathID)
            objects.push_back({MakeAsset(pathID), pathID});
        // The first object refers to the third, which shows later whether references follow the
        // new numbering. Six objects are written but five are asked for, so the sixth must stay
        // out of the queue.
        static_cast<PersistentTestAsset*>(objects[0].object)->m_Ref = objects[2].object;
        ASSERT_TRUE(m_Manager->WriteFile("level.assets", objects));
        DestroyAllAssets();
        UnloadFileStreamsQuietly();
    }
    m_Manager->SkipReservedInstanceIDs();
    ASSERT_EQ(m_Manager->GetHighestInstanceID(), 10000);

    const int levelObjects[] = {1, 2, 3, 4, 5};
    std::vector<int> ids;
    // Filled on the loading thread and emptied on the main thread: not temporary memory.
    AwakeQueue queue(kMemSerialization);
    RunOnLoadingThread([&] {
        // Held over both the load and the extraction, so no other thread can take objects from the
        // queue in between.
        m_Manager->Lock();
        m_Manager->LoadFileCompletelyThreaded("level.assets", levelObjects, 5, &ids, true, nullptr);
        m_Manager->ExtractActivationQueue(queue);
        m_Manager->Unlock();
    });
    // Path ID n gets 10002 + 2n: the third object becomes 10008, which the reference of the first
    // must name. The next file's first object goes on directly after the block, at 10012 + 2 =
    // 10014.
    EXPECT_EQ(ids, (std::vector<int>{10004, 10006, 10008, 10010, 10012}));
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID("another.assets", 1), 10014);

    ASSERT_EQ(queue.GetItemCount(), 5u);
    queue.AddAllToInstanceIDTable();
    queue.AwakeAll(kDidLoadFromDiskThreaded);
    PersistentTestAsset* first = InTable(10004);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Value, 1);
    EXPECT_FALSE(first->IsPersistent());
    EXPECT_EQ(first->m_Ref.GetInstanceID(), 10008);
    EXPECT_EQ(first->m_Ref.Resolve(), InTable(10008));
    // Once the block is gone its IDs name no place in the file.
    EXPECT_EQ(m_Manager->InstanceIDToLocalID(10004).localID, 0);
}

TEST_F(PersistentManagerThreadedTest, WholeFileLoadsCountIntoTheProgress)
{
    WriteAssetFile("shared.assets", 4);
    Object* onMain = m_Manager->LoadObject(m_Manager->GetInstanceIDFromPathAndFileID("shared.assets", 2));
    ASSERT_NE(onMain, nullptr);
    LoadProgress progress;
    progress.totalSteps = 3;
    std::vector<int> ids;
    RunOnLoadingThread(
        [&] { m_Manager->LoadFileCompletelyThreaded("shared.assets", nullptr, -1, &ids, false, &progress); });
    // The file's 4 objects are added to the 3 steps already planned. The object loaded earlier
    // counts as a step and appears in ids, but isn't queued again, which leaves 3 in the queue.
    EXPECT_EQ(progress.totalSteps, 7);
    EXPECT_EQ(progress.stepsDone, 4);
    EXPECT_EQ(ids, IDsOf("shared.assets", 1, 4));
    AwakeQueue queue(kMemTempAlloc);
    m_Manager->ExtractActivationQueue(queue);
    EXPECT_EQ(queue.GetItemCount(), 3u);
    queue.AddAllToInstanceIDTable();
    EXPECT_EQ(InTable(ids[1]), onMain);
    EXPECT_TRUE(InTable(ids[3])->IsPersistent());

    // A file that does not open loads nothing.
    RunOnLoadingThread(
        [&] { m_Manager->LoadFileCompletelyThreaded("absent.assets", nullptr, -1, &ids, false, &progress); });
    // The total is raised only for a file that opens, so it stays at 7.
    EXPECT_EQ(progress.totalSteps, 7);
}

TEST_F(PersistentManagerThreadedTest, WaitingForIntegrationUnderTheLockIsRefused)
{
    WriteAssetFile("t.assets", 1);
    const int id = m_Manager->GetInstanceIDFromPathAndFileID("t.assets", 1);
    ReportCapture capture;
    DeadlockWatchdog watchdog(30);
    RunOnLoadingThread([&] {
        m_Manager->Lock();
        m_Manager->LoadObjectsThreaded(&id, 1, nullptr);
        // A wait here could last for good, as the main thread may need the lock to integrate. The
        // manager reports the error and returns at once, which leaves the object queued for the
        // main thread below.
        m_Manager->WaitForIntegration();
        m_Manager->Unlock();
    });
    EXPECT_EQ(capture.Count("Can't wait for the integration of loaded objects while holding the persistent "
                            "manager's lock"),
              1);
    EXPECT_TRUE(m_Manager->HasThreadedObjectsToIntegrate());
    m_Manager->IntegrateAllThreadedObjects();
    EXPECT_NE(InTable(id), nullptr);
}

// The loading thread reads batches and waits for their integration while the
// main thread integrates, and the objects it integrates load other objects on
// the main thread from their post-load call; the main thread also loads
// objects of its own meanwhile. A lock held across a loading-thread operation
// would stop the main thread in one of those loads for good.
TEST_F(PersistentManagerThreadedTest, MainThreadLoadsDuringIntegrationDoNotDeadlock)
{
    constexpr int kBatch = 48;
    constexpr int kRounds = 6;
    {
        std::vector<PersistentManager::WriteObject> others;
        std::vector<PersistentManager::WriteObject> batch;
        for (int pathID = 1; pathID <= kBatch; ++pathID)
        {
            // The partners hold 1001 to 1048 and the batch 1 to 48, each referring to the partner
            // with its own path ID. The awake hook can thus tell the right partner from a wrong
            // one: 17 must find 1017.
            others.push_back({MakeAsset(1000 + pathID), pathID});
            PersistentTestAsset* asset = MakeAsset(pathID);
            asset->m_Ref = others.back().object;
            batch.push_back({asset, pathID});
        }
        ASSERT_TRUE(m_Manager->WriteFile("other.assets", others));
        ASSERT_TRUE(m_Manager->WriteFile("batch.assets", batch));
        DestroyAllAssets();
        UnloadFileStreamsQuietly();
    }
    WriteAssetFile("main.assets", 32);
    const std::vector<int> ids = IDsOf("batch.assets", 1, kBatch);
    const std::vector<int> mainIDs = IDsOf("main.assets", 1, 32);

    int resolvedDuringIntegration = 0;
    PersistentTestAsset::s_OnAwake = [&](PersistentTestAsset& asset, AwakeFromLoadMode mode) {
        if (mode != kDidLoadFromDiskThreaded)
            return;
        // The partner isn't in memory yet, so Resolve loads it from the other file on the main
        // thread, in the middle of integration and while the loader may be at work.
        PersistentTestAsset* other = static_cast<PersistentTestAsset*>(asset.m_Ref.Resolve());
        if (other != nullptr && other->m_Value == 1000 + asset.m_Value)
            ++resolvedDuringIntegration;
    };

    ReportCapture capture;
    DeadlockWatchdog watchdog(60);
    std::atomic<bool> finished{false};
    std::function<void()> work = [&] {
        constexpr int kPerRound = kBatch / kRounds;
        for (int round = 0; round < kRounds; ++round)
        {
            // 48 objects in 6 rounds make 8 each: round 2 takes indexes 16 to 23. Each round waits
            // until its own objects are integrated before the next is read.
            m_Manager->LoadObjectsThreaded(ids.data() + round * kPerRound, kPerRound, nullptr);
            m_Manager->WaitForIntegration();
        }
        finished = true;
    };
    Thread loader;
    loader.Start([](void* userData) -> int32_t {
        (*static_cast<std::function<void()>*>(userData))();
        return 0;
    }, &work);

    size_t mainLoads = 0;
    while (!finished)
    {
        m_Manager->IntegrateThreadedObjects(0.002f);
        // At most one load of the main thread's own per pass, to spread them over the loader's
        // rounds; one that returns null is tried again on the next pass.
        if (mainLoads < mainIDs.size() && m_Manager->LoadObject(mainIDs[mainLoads]) != nullptr)
            ++mainLoads;
        Thread::Sleep(0.0005);
    }
    loader.Join(false);
    PersistentTestAsset::s_OnAwake = nullptr;

    EXPECT_EQ(resolvedDuringIntegration, kBatch);
    for (int i = 0; i < kBatch; ++i)
    {
        PersistentTestAsset* asset = InTable(ids[static_cast<size_t>(i)]);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->m_Value, i + 1);
        EXPECT_EQ(asset->m_LastAwakeMode, kDidLoadFromDiskThreaded);
    }
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
}

TEST_F(PersistentManagerThreadedTest, AWaitingLoaderIsSeenAndACountBoundsEachIntegration)
{
    WriteAssetFile("c.assets", 5);
    const std::vector<int> ids = IDsOf("c.assets", 1, 5);
    DeadlockWatchdog watchdog(60);
    std::atomic<bool> finished{false};
    std::function<void()> work = [&] {
        m_Manager->LoadObjectsThreaded(ids.data(), static_cast<int>(ids.size()), nullptr);
        m_Manager->WaitForIntegration();
        finished = true;
    };
    EXPECT_FALSE(m_Manager->IsThreadWaitingForIntegration());
    Thread loader;
    loader.Start([](void* userData) -> int32_t {
        (*static_cast<std::function<void()>*>(userData))();
        return 0;
    }, &work);
    // Integration does nothing until a loader waits, and once it waits all five objects are
    // queued, so the counts below don't depend on timing.
    while (!m_Manager->IsThreadWaitingForIntegration())
        Thread::Sleep(0.0005);

    // However long the budget, each slice integrates at most the count (and at least one).
    const auto integrated = [&] {
        return std::count_if(ids.begin(), ids.end(), [&](int id) { return InTable(id) != nullptr; });
    };
    // Pairs of the count allowed and the total integrated so far: 2 gives 2, 0 still takes one and
    // gives 3, 1 gives 4. The fifth object is left, so the loader goes on waiting after each
    // slice.
    for (const auto& [count, expected] : std::vector<std::pair<size_t, long>>{{2, 2}, {0, 3}, {1, 4}})
    {
        m_Manager->IntegrateThreadedObjects(1000.0f, count);
        EXPECT_EQ(integrated(), expected) << count;
        EXPECT_TRUE(m_Manager->IsThreadWaitingForIntegration());
    }
    m_Manager->IntegrateThreadedObjects(1000.0f, 10);
    loader.Join(false);
    EXPECT_TRUE(finished);
    EXPECT_EQ(integrated(), 5);
    EXPECT_FALSE(m_Manager->IsThreadWaitingForIntegration());
}

TEST_F(PersistentManagerThreadedTest, AWaitingLoaderGoesOnOnlyOnceTheLastObjectHasAwoken)
{
    // The last entry leaves the queue before its object awakes; an awake may
    // make objects and take instance IDs, which the loader's next file must
    // not race with.
    WriteAssetFile("w.assets", 1);
    const std::vector<int> ids = IDsOf("w.assets", 1, 1);
    DeadlockWatchdog watchdog(60);
    std::atomic<bool> finished{false};
    std::atomic<bool> finishedDuringAwake{false};
    PersistentTestAsset::s_OnAwake = [&](PersistentTestAsset&, AwakeFromLoadMode) {
        // The sleep gives a loader released too early ample time to set finished, which the next
        // line would then see while the object is still awaking.
        Thread::Sleep(0.05);
        finishedDuringAwake = finished.load();
    };
    std::function<void()> work = [&] {
        m_Manager->LoadObjectsThreaded(ids.data(), 1, nullptr);
        m_Manager->WaitForIntegration();
        finished = true;
    };
    Thread loader;
    loader.Start([](void* userData) -> int32_t {
        (*static_cast<std::function<void()>*>(userData))();
        return 0;
    }, &work);
    while (!m_Manager->IsThreadWaitingForIntegration())
        Thread::Sleep(0.0005);
    m_Manager->IntegrateThreadedObjects(1000.0f, 10);
    loader.Join(false);
    PersistentTestAsset::s_OnAwake = nullptr;
    EXPECT_TRUE(finished);
    EXPECT_FALSE(finishedDuringAwake);
}

} // namespace
