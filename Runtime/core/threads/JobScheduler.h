#pragma once
// A small pool of worker threads for short jobs. The caller opens a group for
// a known number of jobs, queues them, goes on with its own work and finishes
// the group, which runs what is left on the calling thread and returns when
// every job of the group has run. Without workers (one processor) each job
// runs inside QueueJob.

#include "Runtime/core/threads/FastMutex.h"
#include "Runtime/core/threads/Semaphore.h"
#include "Runtime/core/threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <memory>

/// A job: takes its user data; its return value goes to the result pointer.
using JobFunction = uint32_t (*)(void* userData);
/// An index into the scheduler's group table; -1 means no group.
using JobGroupID = int32_t;

struct JobInfo
{
    JobFunction function;
    void* userData;
    uint32_t* result;  // may be null
};

class JobScheduler
{
public:
    /// Starts workerCount threads named "VeltoWorker" (none when below 1).
    /// firstProcessor < 0 lets them run anywhere; it is recorded, not enforced.
    JobScheduler(int workerCount, int groupCount, int firstProcessor);
    /// Stops and joins the workers. Jobs still queued are dropped.
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    /// Opens a group for at most jobCount jobs; -1 (reported) when every group
    /// is in use. Only the opening thread queues into the group and finishes it.
    JobGroupID OpenGroup(int jobCount);
    /// Queues a job. False (reported) for an unknown group or one that already
    /// holds the jobCount it was opened for; the job then does not run.
    bool QueueJob(JobGroupID group, JobFunction function, void* userData, uint32_t* result);
    /// Helps run the group's jobs, waits for the rest and frees the group.
    /// Every result is visible to the caller when it returns.
    void FinishGroup(JobGroupID group);

    int GetWorkerCount() const { return m_WorkerCount; }
    int GetGroupCount() const { return m_GroupCount; }

private:
    // One record per group, on its own cache lines: workers hammer the
    // counters of one group while the owner fills another.
    struct alignas(64) JobGroup
    {
        std::atomic<int32_t> outstanding{-1};  // -1 free; else 1 for the owner + unfinished jobs
        int32_t activeWorkers = 0;             // under the table lock
        alignas(64) std::atomic<int32_t> nextJob{0};
        alignas(64) std::atomic<int32_t> queued{0};
        // Kept from one use to the next, under the DynamicArray label.
        JobInfo* jobs = nullptr;
        size_t jobCapacity = 0;
        size_t jobLimit = 0;  // the count the group was opened for
        bool acceptingJobs = false;  // the owner's: open, and fewer than jobLimit queued
        Semaphore done;
    };

    enum class OpenResult { kOpened, kNoFreeGroup, kOutOfMemory };
    OpenResult TryOpenGroup(int jobCount, bool waitingPass, JobGroupID& opened);
    void WakeWorkers(int count);
    /// Called by the group's owner once the group can take no more jobs.
    void StopAccepting(JobGroup& group);
    bool HasQueuedJob() const;
    bool FetchJobInGroup(JobGroupID group, JobInfo& job);
    bool FetchNextJob(JobGroupID& currentGroup, JobInfo& job);
    void ExecuteJob(const JobInfo& job, JobGroupID group);
    bool SpinForJob() const;
    bool IsValidGroup(JobGroupID group) const { return group >= 0 && group < m_GroupCount; }
    static int32_t WorkerLoop(void* scheduler);

    std::unique_ptr<JobGroup[]> m_Groups;
    int m_GroupCount;
    int m_WorkerCount;
    std::unique_ptr<Thread[]> m_Threads;
    std::atomic<bool> m_Quit{false};
    FastMutex m_TableLock;
    Semaphore m_WakeSemaphore;
    std::atomic<int32_t> m_SleepingWorkers{0};
    /// Open groups that can take another job: while one can, its owner may queue more.
    std::atomic<int32_t> m_AcceptingGroups{0};
    std::atomic<int32_t> m_PreferredGroup{0};
};

/// The process-wide scheduler: GetProcessorCount() - 1 workers (at most 128)
/// and 16 groups. Created at graphics start-up, destroyed at shutdown, both on
/// the main thread.
void CreateJobScheduler();
/// The worker count CreateJobScheduler starts from now on: 0 runs every job
/// on the thread that queues it; -1 (the start) takes the processors minus one.
void SetJobSchedulerWorkerCount(int workers);
void DestroyJobScheduler();
/// Valid between CreateJobScheduler and DestroyJobScheduler.
JobScheduler& GetJobScheduler();
/// True between CreateJobScheduler and DestroyJobScheduler.
bool HasJobScheduler();
