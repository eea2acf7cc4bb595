/*
 * Drives the preload manager with recording operations that log when they run on the loading
 * thread and finish on the main thread. The tests cover queue order, draining, stopping, failed
 * thread starts, locking, thread priority and pacing by data instead of by the clock. An operation
 * holds two references while queued, the creator's and the queue's, so a count of 1 shows that the
 * manager has let go of it. Calls that could block are run under a watchdog.
 */
#include "Runtime/core/threads/Thread.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/objects/streaming/PreloadManager.h"
#include "Runtime/objects/streaming/tests/PreloadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace
{
/// Only the creator's reference is left: the queue's was given back.
bool AllCompleted(const std::vector<RecordingOperation*>& operations)
{
    // Both conditions are needed, since an operation can be done while the queue still holds its
    // reference. An empty list counts as completed.
    return std::all_of(operations.begin(), operations.end(),
                       [](RecordingOperation* o) { return o->IsDone() && o->GetReferenceCount() == 1; });
}

void ReleaseAll(const std::vector<RecordingOperation*>& operations)
{
    // Gives up the creator's reference, so the pointers must not be used afterwards.
    for (RecordingOperation* operation : operations)
        operation->Release();
}

bool Logged(const std::string& entry)
{
    // Searches a copy of the log, so the loading thread can go on adding entries meanwhile.
    const std::vector<std::string> entries = OperationLog::Entries();
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}
} // namespace

TEST(PreloadManagerBudget, IntegrationTimeFollowsTheThreadPriority)
{
    // The last two rows pass the bare numbers 3 and -1 and expect 0.004 s, the same budget as
    // below normal.
    const struct
    {
        int priority;
        float seconds;
    } cases[] = {{kLowPriority, 0.002f}, {kBelowNormalPriority, 0.004f}, {kNormalPriority, 0.010f},
                 {kHighPriority, 0.050f}, {3, 0.004f},           {-1, 0.004f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PreloadManager::GetIntegrationBudgetSeconds(c.priority), c.seconds) << c.priority;
}

TEST_F(PreloadTest, TheHighestPriorityRunsFirstAndEqualPrioritiesInArrivalOrder)
{
    const std::vector<RecordingOperation*> operations = {new RecordingOperation(1, false, false),
                                                         new RecordingOperation(2, false, false),
                                                         new RecordingOperation(3, false, false)};
    // Operation 1 arrives first but has the lowest priority. Operations 2 and 3 tie at 3 and keep
    // their arrival order, which gives 2, 3, 1.
    operations[0]->SetPriority(1);
    operations[1]->SetPriority(3);
    operations[2]->SetPriority(3);
    for (RecordingOperation* operation : operations)
        GetPreloadManager().AddToQueue(operation);
    // One reference is the creator's, the other was taken by the queue.
    EXPECT_EQ(operations[0]->GetReferenceCount(), 2);

    ASSERT_TRUE(UpdateUntil([&] { return AllCompleted(operations); }));
    EXPECT_EQ(OperationLog::Entries(), (std::vector<std::string>{"run 2", "run 3", "run 1"}));
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    ReleaseAll(operations);
}

TEST_F(PreloadTest, AnOperationThatMustFinishThisFrameDrainsTheWholeQueue)
{
    // Only operation 2 has to finish this frame. Operation 1 ahead of it and operation 3 behind it
    // must be completed by the same update.
    const std::vector<RecordingOperation*> operations = {new RecordingOperation(1, false, false),
                                                         new RecordingOperation(2, true, true),
                                                         new RecordingOperation(3, true, false)};
    ContinuationRecord records[3];
    for (size_t i = 0; i < operations.size(); ++i)
    {
        operations[i]->SetContinuation(ContinuationRecord::Call, nullptr, &records[i], ContinuationRecord::Cleanup);
        GetPreloadManager().AddToQueue(operations[i]);
    }
    {
        Watchdog watchdog(30, "an update that drains the queue");
        GetPreloadManager().Update();
    }
    EXPECT_TRUE(AllCompleted(operations));
    for (const ContinuationRecord& record : records)
    {
        // One call and one cleanup each: a continuation that fired twice or kept its record would
        // show here.
        EXPECT_EQ(record.calls, 1);
        EXPECT_EQ(record.cleanups, 1);
    }
    // Operation 1 has no main-thread step and so logs no finish. "run 3" follows "finish 2"
    // because the loading thread takes the next operation only after the step before it has run.
    EXPECT_EQ(OperationLog::Entries(), (std::vector<std::string>{"run 1", "run 2", "finish 2", "run 3", "finish 3"}));
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    ReleaseAll(operations);
}

TEST_F(PreloadTest, StoppingRunsTheDueLevelStepAndCancelsWhatNeverRan)
{
    WriteObjects("held.level", {NewAsset(1)});
    PreloadLevelOperation* level = PreloadLevelOperation::LoadLevel("held.level", "", 3, kLoadLevel, false);
    ASSERT_NE(level, nullptr);
    level->SetAllowSceneActivation(false);
    ContinuationRecord levelRecord;
    level->SetContinuation(ContinuationRecord::Call, nullptr, &levelRecord, ContinuationRecord::Cleanup);
    // Both wait behind the held level, so neither has started when the manager is stopped.
    const std::vector<RecordingOperation*> queued = {new RecordingOperation(1, false, false),
                                                     new RecordingOperation(2, true, false)};
    ContinuationRecord queuedRecords[2];
    for (size_t i = 0; i < queued.size(); ++i)
    {
        queued[i]->SetContinuation(ContinuationRecord::Call, nullptr, &queuedRecords[i], ContinuationRecord::Cleanup);
        GetPreloadManager().AddToQueue(queued[i]);
    }
    ASSERT_TRUE(UpdateUntil([&] { return level->GetProgress() >= 0.9f; }));
    // Held: the preload thread waits for the step and takes nothing else.
    for (int frame = 0; frame < 20; ++frame)
        GetPreloadManager().Update();
    EXPECT_FALSE(level->IsDone());
    EXPECT_TRUE(m_Loop.m_Integrations.empty());

    {
        Watchdog watchdog(30, "Stop");
        // Activation is still switched off here. Stop runs the level's step all the same, because
        // the loading thread is waiting for it and could not end otherwise.
        GetPreloadManager().Stop();
    }
    EXPECT_FALSE(GetPreloadManager().IsThreadRunning());
    EXPECT_TRUE(level->IsDone());
    EXPECT_FLOAT_EQ(level->GetProgress(), 1.0f);
    ASSERT_EQ(m_Loop.m_Integrations.size(), 1u);
    EXPECT_EQ(m_Loop.m_Integrations[0].buildIndex, 3);
    EXPECT_EQ(LoadedTestObjects(), (std::vector<std::string>{"asset 1"}));
    EXPECT_EQ(levelRecord.calls, 1);
    // No update follows Stop, so it must itself have made the continuation call and returned the
    // queue's reference.
    EXPECT_EQ(level->GetReferenceCount(), 1);

    EXPECT_TRUE(OperationLog::Entries().empty());
    for (size_t i = 0; i < queued.size(); ++i)
    {
        // A cancelled operation stays not done and its continuation is not called. The cleanup
        // still runs once, so whatever the continuation's data holds can be freed.
        EXPECT_FALSE(queued[i]->IsDone());
        EXPECT_EQ(queuedRecords[i].calls, 0);
        EXPECT_EQ(queuedRecords[i].cleanups, 1);
        EXPECT_EQ(queued[i]->GetReferenceCount(), 1);
    }
    EXPECT_EQ(GetPreloadManager().GetQueuedCount(), 0u);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    level->Release();
    ReleaseAll(queued);

    // The next update with work queued starts the thread again.
    const std::vector<RecordingOperation*> later = {new RecordingOperation(3, false, false)};
    GetPreloadManager().AddToQueue(later[0]);
    ASSERT_TRUE(UpdateUntil([&] { return AllCompleted(later); }));
    EXPECT_TRUE(GetPreloadManager().IsThreadRunning());
    ReleaseAll(later);
}

TEST_F(PreloadTest, APreloadThreadThatCannotStartCancelsTheQueueInsteadOfWaitingForever)
{
    const std::vector<RecordingOperation*> operations = {new RecordingOperation(1, true, true),
                                                         new RecordingOperation(2, false, false)};
    ContinuationRecord records[2];
    for (size_t i = 0; i < operations.size(); ++i)
    {
        operations[i]->SetContinuation(ContinuationRecord::Call, nullptr, &records[i], ContinuationRecord::Cleanup);
        GetPreloadManager().AddToQueue(operations[i]);
    }
    ReportCapture capture;
    {
        // Made before thread creation fails: the watchdog is a thread too.
        Watchdog watchdog(30, "draining or stopping after a failed thread start");
        // The switch affects every thread creation in the process, so it is on only for the two
        // calls under test.
        SetThreadCreationFails(true);
        // Without a loading thread nobody would work off the queue, so the drain has to cancel it
        // in order to return.
        GetPreloadManager().DrainQueue();
        // Stopping must also return when there is no thread to wait for.
        GetPreloadManager().Stop();
        SetThreadCreationFails(false);
    }
    // The 2 in the text is the number of queued operations. A count of 1 shows that the stop after
    // the drain did not report the failure again.
    EXPECT_EQ(capture.Count("The preload thread could not be started; 2 queued loading operations are cancelled"), 1)
        << capture.Dump();
    EXPECT_EQ(capture.Count("Could not create thread 'VeltoPreload'"), 1) << capture.Dump();
    EXPECT_TRUE(OperationLog::Entries().empty());
    for (size_t i = 0; i < operations.size(); ++i)
    {
        EXPECT_FALSE(operations[i]->IsDone());
        EXPECT_EQ(records[i].calls, 0);
        EXPECT_EQ(records[i].cleanups, 1);
        EXPECT_EQ(operations[i]->GetReferenceCount(), 1);
    }
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    ReleaseAll(operations);

    // Once threads can be made again, loading goes on.
    const std::vector<RecordingOperation*> later = {new RecordingOperation(3, false, false)};
    GetPreloadManager().AddToQueue(later[0]);
    ASSERT_TRUE(UpdateUntil([&] { return AllCompleted(later); }));
    ReleaseAll(later);
}

TEST_F(PreloadTest, LockingPreloadingRunsTheDueStepAndHoldsBackTheNextOperation)
{
    const std::vector<RecordingOperation*> first = {new RecordingOperation(1, true, false)};
    GetPreloadManager().AddToQueue(first[0]);
    // Waits only until the operation has run on the loading thread. Its main-thread step may be
    // due or already finished at this point.
    ASSERT_TRUE(UpdateUntil([] { return Logged("run 1"); }));
    {
        Watchdog watchdog(30, "LockPreloading while a main-thread step is due");
        GetPreloadManager().LockPreloading();
    }
    // The lock may be taken just as the thread hands over the step (then the
    // step is due, not run yet): it still runs while preloading is locked.
    for (int frame = 0; frame < 100 && !first[0]->IsDone(); ++frame)
        GetPreloadManager().UpdatePreloading(false);
    EXPECT_TRUE(first[0]->IsDone());

    const std::vector<RecordingOperation*> next = {new RecordingOperation(2, false, false)};
    GetPreloadManager().AddToQueue(next[0]);
    // Twenty slices give the loading thread time to take operation 2 if the lock did not hold it
    // back.
    for (int frame = 0; frame < 20; ++frame)
        GetPreloadManager().UpdatePreloading(false);
    EXPECT_FALSE(Logged("run 2"));
    // The held-back operation still counts as pending work.
    EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());

    GetPreloadManager().UnlockPreloading();
    // The first operation is awaited here too, since above only its done flag was checked and not
    // its reference count.
    ASSERT_TRUE(UpdateUntil([&] { return AllCompleted(next) && AllCompleted(first); }));
    ReleaseAll(first);
    ReleaseAll(next);
}

namespace
{
// The scheduling hook may run on the preload thread while the test reads the list, so both sides
// take this mutex.
std::mutex g_PriorityMutex;
std::vector<int> g_PrioritiesSet;

// Replaces the system's scheduling calls with a fixed range from 0 to 10 and a current value of 5.
// Setting a priority is only recorded, which makes the results independent of the machine and of
// the rights of the process.
const ThreadSchedulingHooks kRecordingScheduling = {
    [](pthread_t, int* policy, int* priority) {
        *policy = 0;
        *priority = 5;
        return 0;
    },
    [](pthread_t, int, int priority) {
        std::lock_guard<std::mutex> lock(g_PriorityMutex);
        g_PrioritiesSet.push_back(priority);
        return 0;
    },
    [](int) { return 0; },
    [](int) { return 10; },
};

std::vector<int> PrioritiesSet()
{
    std::lock_guard<std::mutex> lock(g_PriorityMutex);
    return g_PrioritiesSet;
}
} // namespace

TEST_F(PreloadTest, APrioritySetBeforeTheThreadRunsIsGivenToItAtItsStart)
{
    // Done before the hooks are installed, so nothing can be adding to the list yet.
    g_PrioritiesSet.clear();
    Thread::SetSchedulingHooks(&kRecordingScheduling);
    GetPreloadManager().SetThreadPriority(kLowPriority);
    EXPECT_EQ(GetPreloadManager().GetThreadPriority(), kLowPriority);
    // There is no preload thread yet, so the value is only remembered.
    EXPECT_TRUE(PrioritiesSet().empty());

    const std::vector<RecordingOperation*> operations = {new RecordingOperation(1, false, false)};
    GetPreloadManager().AddToQueue(operations[0]);
    ASSERT_TRUE(UpdateUntil([&] { return AllCompleted(operations); }));
    // Exactly one setting, made when the thread started: low priority maps to 0, the bottom of the
    // range.
    EXPECT_EQ(PrioritiesSet(), (std::vector<int>{0}));

    GetPreloadManager().SetThreadPriority(kHighPriority);
    // With the thread running, the change applies at once and needs no update. High priority maps
    // to 10, the top of the range.
    EXPECT_EQ(PrioritiesSet(), (std::vector<int>{0, 10}));
    // Takes the manager down while the recording hooks are still installed, before the real
    // scheduling calls return.
    DestroyPreloadManager();
    Thread::SetSchedulingHooks(nullptr);
    ReleaseAll(operations);
}

/// Paced by data for one test, back to the clock's pacing after.
class PacedPreloadTest : public PreloadTest
{
protected:
    void SetUp() override
    {
        PreloadTest::SetUp();
        PreloadManager::SetPacedByData(true);
    }
    void TearDown() override
    {
        // The setting is static and outlives the manager, so leaving it on would change the pacing
        // of later tests.
        PreloadManager::SetPacedByData(false);
        PreloadTest::TearDown();
    }
};

TEST(PreloadManagerBudget, APacedSliceIntegratesAsManyObjectsAsTheClocksSliceHasMilliseconds)
{
    // The counts are 25 objects for each millisecond of the clock's budget: 2 ms gives 50, 4 ms
    // gives 100, 10 ms gives 250 and 50 ms gives 1250.
    const struct
    {
        int priority;
        size_t objects;
    } cases[] = {{kLowPriority, 50}, {kBelowNormalPriority, 100}, {kNormalPriority, 250}, {kHighPriority, 1250}};
    for (const auto& c : cases)
        EXPECT_EQ(PreloadManager::GetIntegrationBudgetObjects(c.priority), c.objects) << c.priority;
}

TEST_F(PacedPreloadTest, OneSliceWaitsForSlowReadsSoOperationsEndOnTheSliceTheDataGives)
{
    // Reads far slower than a frame: the clock's pacing would see them done
    // some slices later, a number that depends on the machine.
    const std::vector<RecordingOperation*> operations = {new RecordingOperation(1, true, false),
                                                         new RecordingOperation(2, false, false)};
    for (RecordingOperation* operation : operations)
    {
        // Set before the operation is queued, because the loading thread reads it without a lock.
        operation->m_OnRun = [] { Thread::Sleep(0.05); };
        GetPreloadManager().AddToQueue(operation);
    }
    Watchdog watchdog(30, "a paced slice waiting for the preload thread");
    // A single slice has to wait through both 50 ms reads and the main-thread step between them.
    GetPreloadManager().UpdatePreloading(false);
    EXPECT_TRUE(AllCompleted(operations));
    EXPECT_EQ(OperationLog::Entries(), (std::vector<std::string>{"run 1", "finish 1", "run 2"}));

    // Queued between slices, an operation waits for the next one to start.
    const std::vector<RecordingOperation*> later = {new RecordingOperation(3, false, false)};
    GetPreloadManager().AddToQueue(later[0]);
    // Long enough for the loading thread to take the operation if it could do so outside a slice.
    Thread::Sleep(0.05);
    EXPECT_FALSE(Logged("run 3"));
    GetPreloadManager().UpdatePreloading(false);
    EXPECT_TRUE(AllCompleted(later));
    ReleaseAll(operations);
    ReleaseAll(later);
}

TEST_F(PacedPreloadTest, AStepHeldBackWaitsWithoutStallingTheSlicesAndLockingDoesNotHangThem)
{
    const std::vector<RecordingOperation*> held = {new RecordingOperation(1, true, false)};
    held[0]->SetAllowSceneActivation(false);
    GetPreloadManager().AddToQueue(held[0]);
    Watchdog watchdog(30, "paced slices with a held-back step and a locked manager");
    // The slices must return although the step cannot run. One that waited for it would hang until
    // the watchdog ends the process.
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdatePreloading(false);
    // Only the main-thread step is held back; the loading part has already run.
    EXPECT_TRUE(Logged("run 1"));
    EXPECT_FALSE(held[0]->IsDone());
    held[0]->SetAllowSceneActivation(true);
    GetPreloadManager().UpdatePreloading(false);
    EXPECT_TRUE(AllCompleted(held));

    GetPreloadManager().LockPreloading();
    const std::vector<RecordingOperation*> next = {new RecordingOperation(2, false, false)};
    GetPreloadManager().AddToQueue(next[0]);
    // A paced slice waits for the loading thread, but a locked manager gives that thread nothing
    // to do, so these calls must return without waiting.
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdatePreloading(false);
    EXPECT_FALSE(Logged("run 2"));
    GetPreloadManager().UnlockPreloading();
    // One slice after unlocking is enough to run and complete the waiting operation.
    GetPreloadManager().UpdatePreloading(false);
    EXPECT_TRUE(AllCompleted(next));
    ReleaseAll(held);
    ReleaseAll(next);
}
