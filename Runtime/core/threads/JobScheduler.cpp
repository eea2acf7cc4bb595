#include "Runtime/core/threads/JobScheduler.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <thread>

// Why a group refuses jobs beyond the count it was opened for instead of
// growing: workers read the jobs array without a lock while the owner queues,
// so moving the array under them would hand out freed memory. Growing safely
// would need hazard tracking on every fetch; the callers know their counts.

namespace
{
constexpr int kMaxWorkers = 128;
constexpr int kProcessWideGroups = 16;
constexpr size_t kJobsGrowStep = 256;
// How long an idle worker watches the groups before it sleeps: a caller that is
// still queuing would otherwise pay a kernel wake-up for every job. Once no
// group can take another job (each holds the count it was opened for, or is
// finishing) nobody can queue, and the worker sleeps at once: the particle
// jobs' group stays open, full, until the frame syncs them, and the spin
// over that was about a twentieth of a headless game run's processor time.
constexpr int kSpinRounds = 2000;

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

std::atomic<JobScheduler*> g_JobScheduler{nullptr};
} // namespace

JobScheduler::JobScheduler(int workerCount, int groupCount, int firstProcessor)
    : m_GroupCount(std::max(groupCount, 0))
    , m_WorkerCount(workerCount)
{
    m_Groups = std::make_unique<JobGroup[]>(static_cast<size_t>(m_GroupCount));
    if (m_WorkerCount < 1)
        return;
    m_Threads = std::make_unique<Thread[]>(static_cast<size_t>(m_WorkerCount));
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Threads[i].SetName("VeltoWorker");
        m_Threads[i].Start(WorkerLoop, this, 0, firstProcessor < 0 ? -1 : firstProcessor + i);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        m_Quit.store(true);
        for (int i = 0; i < m_WorkerCount; ++i)
            m_WakeSemaphore.Signal();
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Threads[i].Join(true);
        m_Threads.reset();
    }
    for (int i = 0; i < m_GroupCount; ++i)
    {
        if (m_Groups[i].jobs != nullptr)
            VELTO_FREE(kMemDynamicArray, m_Groups[i].jobs);
    }
}

JobGroupID JobScheduler::OpenGroup(int jobCount)
{
    if (jobCount < 0)
    {
        ErrorString(FormatString("JobScheduler: cannot open a group for %d jobs", jobCount));
        return -1;
    }
    JobGroupID group = -1;
    OpenResult result = TryOpenGroup(jobCount, false, group);
    if (result == OpenResult::kNoFreeGroup)
        result = TryOpenGroup(jobCount, true, group);
    if (result == OpenResult::kOpened)
        return group;
    // Running out of memory has been reported by the allocator already.
    if (result == OpenResult::kNoFreeGroup)
        ErrorString("JobScheduler: too many job groups");
    return -1;
}

JobScheduler::OpenResult JobScheduler::TryOpenGroup(int jobCount, bool waitingPass, JobGroupID& opened)
{
    m_TableLock.Lock();
    for (JobGroupID index = 0; index < m_GroupCount; ++index)
    {
        JobGroup& group = m_Groups[index];
        if (group.outstanding.load() != -1 || (!waitingPass && group.activeWorkers != 0))
            continue;

        group.outstanding.store(1);
        // A worker still counted here leaves the group under the lock; let it.
        while (group.activeWorkers != 0)
        {
            m_TableLock.Unlock();
            std::this_thread::yield();
            m_TableLock.Lock();
        }
        group.nextJob.store(0);
        group.queued.store(0);
        size_t count = static_cast<size_t>(jobCount);
        if (group.jobCapacity < count)
        {
            // Nobody reads the old jobs any more: no worker counts this group.
            size_t capacity = (count + kJobsGrowStep - 1) / kJobsGrowStep * kJobsGrowStep;
            void* jobs = VELTO_MALLOC_ALIGNED(kMemDynamicArray, capacity * sizeof(JobInfo), alignof(JobInfo));
            if (jobs == nullptr)
            {
                group.jobLimit = 0;
                group.outstanding.store(-1);
                m_TableLock.Unlock();
                return OpenResult::kOutOfMemory;
            }
            if (group.jobs != nullptr)
                VELTO_FREE(kMemDynamicArray, group.jobs);
            group.jobs = static_cast<JobInfo*>(jobs);
            group.jobCapacity = capacity;
        }
        group.jobLimit = count;
        group.acceptingJobs = count > 0;
        if (group.acceptingJobs)
            m_AcceptingGroups.fetch_add(1);
        m_TableLock.Unlock();
        opened = index;
        return OpenResult::kOpened;
    }
    m_TableLock.Unlock();
    return OpenResult::kNoFreeGroup;
}

bool JobScheduler::QueueJob(JobGroupID groupID, JobFunction function, void* userData, uint32_t* result)
{
    if (m_WorkerCount < 1)
    {
        uint32_t value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    // A group that is not open has no owner to finish it.
    if (!IsValidGroup(groupID) || m_Groups[groupID].outstanding.load() < 1)
    {
        ErrorString("Invalid job group ID");
        return false;
    }
    JobGroup& group = m_Groups[groupID];
    int32_t index = group.queued.load(std::memory_order_relaxed);  // only the owner writes it
    if (static_cast<size_t>(index) >= group.jobLimit)
    {
        ErrorString(FormatString("JobScheduler: group %d is full (%d jobs); the job was not queued",
                                 groupID, index));
        return false;
    }

    group.outstanding.fetch_add(1);
    group.jobs[index] = JobInfo{function, userData, result};
    int32_t queued = group.queued.fetch_add(1) + 1;
    if (static_cast<size_t>(queued) == group.jobLimit)
        StopAccepting(group);
    // Reading nextJob costs a cache miss the workers make likely; skip it
    // when nobody sleeps.
    if (m_SleepingWorkers.load() > 0)
        WakeWorkers(queued - group.nextJob.load());
    return true;
}

void JobScheduler::StopAccepting(JobGroup& group)
{
    if (!group.acceptingJobs)
        return;
    group.acceptingJobs = false;
    m_AcceptingGroups.fetch_sub(1);
}

void JobScheduler::WakeWorkers(int count)
{
    for (int i = 0; i < count && m_SleepingWorkers.load() > 0; ++i)
    {
        if (m_SleepingWorkers.fetch_sub(1) - 1 < 0)
        {
            m_SleepingWorkers.fetch_add(1);
            return;
        }
        m_WakeSemaphore.Signal();
    }
}

void JobScheduler::FinishGroup(JobGroupID groupID)
{
    // Finishing a group that is not open would wait for ever.
    if (!IsValidGroup(groupID) || m_Groups[groupID].outstanding.load() < 1)
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    StopAccepting(group);
    if (group.outstanding.fetch_sub(1) - 1 != 0)
    {
        m_PreferredGroup.store(groupID, std::memory_order_relaxed);
        JobInfo job;
        while (FetchJobInGroup(groupID, job))
            ExecuteJob(job, groupID);
        // Whoever finished the last job, on whatever thread, has signalled.
        group.done.WaitForSignal();
    }
    group.outstanding.fetch_sub(1);  // 0 -> -1: free
}

void JobScheduler::ExecuteJob(const JobInfo& job, JobGroupID groupID)
{
    uint32_t value = job.function(job.userData);
    // The decrement below publishes the result to whoever sees the group finish.
    if (job.result != nullptr)
        *job.result = value;
    JobGroup& group = m_Groups[groupID];
    if (group.outstanding.fetch_sub(1) - 1 == 0)
        group.done.Signal();
}

bool JobScheduler::FetchJobInGroup(JobGroupID groupID, JobInfo& job)
{
    JobGroup& group = m_Groups[groupID];
    int32_t next = group.nextJob.load();
    while (next < group.queued.load())
    {
        if (group.nextJob.compare_exchange_weak(next, next + 1))
        {
            job = group.jobs[next];
            return true;
        }
    }
    return false;
}

bool JobScheduler::FetchNextJob(JobGroupID& currentGroup, JobInfo& job)
{
    if (currentGroup != -1 && currentGroup == m_PreferredGroup.load(std::memory_order_relaxed) &&
        FetchJobInGroup(currentGroup, job))
        return true;

    FastMutex::AutoLock lock(m_TableLock);
    if (currentGroup != -1)
        --m_Groups[currentGroup].activeWorkers;
    currentGroup = -1;
    JobGroupID start = m_PreferredGroup.load(std::memory_order_relaxed);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroupID index = (start + i) % m_GroupCount;
        if (FetchJobInGroup(index, job))
        {
            ++m_Groups[index].activeWorkers;
            m_PreferredGroup.store(index, std::memory_order_relaxed);
            currentGroup = index;
            return true;
        }
    }
    return false;
}

bool JobScheduler::HasQueuedJob() const
{
    for (int i = 0; i < m_GroupCount; ++i)
    {
        const JobGroup& group = m_Groups[i];
        if (group.nextJob.load(std::memory_order_relaxed) < group.queued.load(std::memory_order_relaxed))
            return true;
    }
    return false;
}

bool JobScheduler::SpinForJob() const
{
    for (int round = 0; round < kSpinRounds; ++round)
    {
        if (m_Quit.load(std::memory_order_relaxed))
            return false;
        if (HasQueuedJob())
            return true;
        // A group's last job may have come in since the look above.
        if (m_AcceptingGroups.load() == 0)
            return HasQueuedJob();
        CpuRelax();
    }
    return false;
}

int32_t JobScheduler::WorkerLoop(void* argument)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(argument);
    JobGroupID currentGroup = -1;
    while (!scheduler.m_Quit.load())
    {
        JobInfo job;
        if (scheduler.FetchNextJob(currentGroup, job))
        {
            scheduler.ExecuteJob(job, currentGroup);
        }
        else if (!scheduler.SpinForJob())
        {
            scheduler.m_SleepingWorkers.fetch_add(1);
            scheduler.m_WakeSemaphore.WaitForSignal();
        }
    }
    return 0;
}

namespace
{
std::atomic<int> g_WorkerCountSetting{-1};
} // namespace

void SetJobSchedulerWorkerCount(int workers)
{
    g_WorkerCountSetting.store(workers);
}

void CreateJobScheduler()
{
    if (g_JobScheduler.load() != nullptr)
    {
        ErrorString("JobScheduler: the job scheduler exists already");
        return;
    }
    const int setting = g_WorkerCountSetting.load();
    int workers = std::min(setting >= 0 ? setting : GetProcessorCount() - 1, kMaxWorkers);
    g_JobScheduler.store(new JobScheduler(workers, kProcessWideGroups, -1));
}

void DestroyJobScheduler()
{
    delete g_JobScheduler.exchange(nullptr);
}

JobScheduler& GetJobScheduler()
{
    return *g_JobScheduler.load();
}

bool HasJobScheduler()
{
    return g_JobScheduler.load() != nullptr;
}
