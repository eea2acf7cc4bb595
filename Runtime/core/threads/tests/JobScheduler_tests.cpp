/*
 * Drives the job scheduler through rounds of opening, filling and finishing groups, and checks
 * results, run counts and reported texts. The job functions share one run counter, which the
 * fixture zeroes before each test and some tests zero again between phases. Some tests use the
 * global scheduler under a pretended processor count; the others build a local one with a fixed
 * number of workers. Jobs may still be running on workers until FinishGroup returns, so results
 * are read after it, unless the test polls the counter or has no workers.
 */
#include "Runtime/core/threads/JobScheduler.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/threads/tests/ReportCapture.h"
#include "Runtime/core/threads/tests/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
using threadtest::WaitFor;

// Counts this process's threads by reading each task's comm entry under /proc. The whole name must
// match, and Linux keeps 15 characters, so a longer name would never be found; "VeltoWorker" has
// 11. A thread that ends during the walk has no readable comm and is not counted.
int CountThreadsNamed(const std::string& name)
{
    int count = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error))
    {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            ++count;
    }
    return count;
}

// Atomic because jobs on several workers raise it at the same time.
std::atomic<int> g_Runs{0};

// Hands the pointer's own value back as the result, so a test can pass a number without storage
// for it: 41 comes back as 41, null as 0. The pointer is never dereferenced.
uint32_t CountRun(void* data)
{
    ++g_Runs;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
}

// Reads its input through the pointer, so the input must stay alive until the job has run. An
// input of 5 gives 16.
uint32_t TripleAndCount(void* data)
{
    ++g_Runs;
    return *static_cast<const uint32_t*>(data) * 3 + 1;
}

// Sleeps before it counts, so a finish that returned too early would find the counter short and
// the result still zero.
uint32_t SlowlyReturnOne(void*)
{
    Thread::Sleep(0.003);
    ++g_Runs;
    return 1;
}

// The report capture is a member, so it exists before SetUp and is still listening while TearDown
// destroys the global scheduler. TearDown runs the same way for tests that never made a global
// scheduler or destroyed it themselves. The processor override goes back to 0 so that it does not
// carry over into the next test.
class JobSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Runs = 0; }
    void TearDown() override
    {
        DestroyJobScheduler();
        HostFoundation::SetProcessorCountOverride(0);
    }
    ReportCapture m_Reports;
};

TEST_F(JobSchedulerTest, ManySmallJobsOverSeveralGroupsAddUp)
{
    HostFoundation::SetProcessorCountOverride(4);
    CreateJobScheduler();
    JobScheduler& scheduler = GetJobScheduler();
    ASSERT_EQ(3, scheduler.GetWorkerCount());
    EXPECT_TRUE(WaitFor([] { return CountThreadsNamed("VeltoWorker") == 3; })) << CountThreadsNamed("VeltoWorker");

    constexpr int kGroups = 4;
    constexpr int kJobs = 200000;
    std::vector<uint32_t> inputs(kJobs);
    // Both vectors get their full size here and are not resized later, because the jobs hold
    // pointers to their elements. Each job writes a slot of its own, so the results need no lock.
    std::vector<uint32_t> results(kJobs, 0);
    for (int i = 0; i < kJobs; ++i)
        inputs[i] = static_cast<uint32_t>(i);

    JobGroupID groups[kGroups];
    for (JobGroupID& group : groups)
    {
        // Each group holds 200000 / 4 = 50000 jobs, exactly what i % kGroups deals to it below.
        // One job more in a group would be refused.
        group = scheduler.OpenGroup(kJobs / kGroups);
        ASSERT_NE(-1, group);
    }
    // Interleaved, so every group fills while workers drain the others.
    for (int i = 0; i < kJobs; ++i)
        ASSERT_TRUE(scheduler.QueueJob(groups[i % kGroups], TripleAndCount, &inputs[i], &results[i]));
    // Finished in another order than opened: a group must not depend on the ones opened before it.
    for (int g : {2, 0, 3, 1})
        scheduler.FinishGroup(groups[g]);

    EXPECT_EQ(kJobs, g_Runs.load());
    uint64_t sum = 0;
    int wrong = 0;
    for (int i = 0; i < kJobs; ++i)
    {
        sum += results[i];
        wrong += results[i] != inputs[i] * 3 + 1 ? 1 : 0;
    }
    EXPECT_EQ(0, wrong);
    // The sum of 3i + 1 for i from 0 to n - 1 is 3 * n(n - 1)/2 + n. With n = 200000 that is
    // 59999900000, more than 32 bits hold, hence the 64-bit arithmetic on both sides.
    EXPECT_EQ(3ull * (uint64_t(kJobs) * (kJobs - 1) / 2) + kJobs, sum);
    EXPECT_EQ(0u, m_Reports.Size()) << m_Reports.All();
}

// With 200 processors the rule would give 199 workers, and the limit cuts that to 128. Each round
// destroys its scheduler, so the next is created under its own processor count.
TEST_F(JobSchedulerTest, StartsOneWorkerFewerThanProcessorsUpTo128)
{
    struct Case
    {
        int processors;
        int workers;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{5, 4}, Case{200, 128}})
    {
        SCOPED_TRACE(c.processors);
        HostFoundation::SetProcessorCountOverride(c.processors);
        CreateJobScheduler();
        EXPECT_EQ(c.workers, GetJobScheduler().GetWorkerCount());
        EXPECT_EQ(16, GetJobScheduler().GetGroupCount());
        // Polled, because a thread gets its name only once its entry code runs, which can be after
        // CreateJobScheduler returns.
        EXPECT_TRUE(WaitFor([&] { return CountThreadsNamed("VeltoWorker") == c.workers; }))
            << CountThreadsNamed("VeltoWorker");
        DestroyJobScheduler();
        EXPECT_FALSE(HasJobScheduler());
        // A joined thread can stay listed for a moment while the kernel
        // finishes its exit.
        EXPECT_TRUE(WaitFor([] { return CountThreadsNamed("VeltoWorker") == 0; })) << CountThreadsNamed("VeltoWorker");
    }
}

// One processor means no workers, so nothing but the calling thread can run the jobs. That is why
// result and counter can be checked right after QueueJob, before any finish.
TEST_F(JobSchedulerTest, OneProcessorRunsEachJobInsideQueueJob)
{
    HostFoundation::SetProcessorCountOverride(1);
    CreateJobScheduler();
    JobScheduler& scheduler = GetJobScheduler();
    JobGroupID group = scheduler.OpenGroup(2);
    ASSERT_NE(-1, group);
    uint32_t result = 0;
    ASSERT_TRUE(scheduler.QueueJob(group, CountRun, reinterpret_cast<void*>(uintptr_t(41)), &result));
    EXPECT_EQ(41u, result);
    EXPECT_EQ(1, g_Runs.load());
    // A null result pointer is allowed: the job runs and its return value is dropped.
    ASSERT_TRUE(scheduler.QueueJob(group, CountRun, nullptr, nullptr));
    EXPECT_EQ(2, g_Runs.load());
    scheduler.FinishGroup(group);
    // The group is free again: all sixteen can be opened.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i, scheduler.OpenGroup(1));
    EXPECT_EQ(0u, m_Reports.Size()) << m_Reports.All();
}

// The sixteen groups are opened for one job each but get none. Finishing such a group must return
// without waiting for the job that never came.
TEST_F(JobSchedulerTest, RunsOutOfGroupsAndRefusesUnknownOnes)
{
    JobScheduler scheduler(2, 16, -1);
    std::vector<JobGroupID> groups;
    for (int i = 0; i < 16; ++i)
        groups.push_back(scheduler.OpenGroup(1));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i, groups[i]);
    EXPECT_EQ(-1, scheduler.OpenGroup(1));
    EXPECT_EQ(1, m_Reports.Count("JobScheduler: too many job groups")) << m_Reports.All();

    // 16 is the first number past the last valid ID, 15; -1 is what OpenGroup returns when it
    // fails.
    for (JobGroupID bad : {-1, 16, 1000})
    {
        SCOPED_TRACE(bad);
        m_Reports.Clear();
        EXPECT_FALSE(scheduler.QueueJob(bad, CountRun, nullptr, nullptr));
        scheduler.FinishGroup(bad);
        // One report from QueueJob and one from FinishGroup.
        EXPECT_EQ(2, m_Reports.Count("Invalid job group ID")) << m_Reports.All();
    }

    for (JobGroupID group : groups)
        scheduler.FinishGroup(group);
    EXPECT_EQ(0, g_Runs.load());
    // With everything finished, the lowest ID is handed out again.
    EXPECT_EQ(0, scheduler.OpenGroup(1));
    scheduler.FinishGroup(0);
}

// Forty rounds are more than the 16 groups, so if finishing an empty group did not give it back,
// OpenGroup would return -1 in the seventeenth round.
TEST_F(JobSchedulerTest, GroupOfNoJobsFinishesAtOnceAndIsFreeAgain)
{
    JobScheduler scheduler(2, 16, -1);
    for (int i = 0; i < 40; ++i)
    {
        JobGroupID group = scheduler.OpenGroup(0);
        ASSERT_NE(-1, group);
        scheduler.FinishGroup(group);
    }
    EXPECT_EQ(0u, m_Reports.Size()) << m_Reports.All();
}

// The limit applies to jobs queued since the group was opened, not to jobs still waiting: workers
// may have run the first two before the third is tried, and it is refused all the same.
TEST_F(JobSchedulerTest, RefusesMoreJobsThanTheGroupWasOpenedFor)
{
    JobScheduler scheduler(2, 16, -1);
    JobGroupID group = scheduler.OpenGroup(2);
    EXPECT_TRUE(scheduler.QueueJob(group, CountRun, nullptr, nullptr));
    EXPECT_TRUE(scheduler.QueueJob(group, CountRun, nullptr, nullptr));
    EXPECT_FALSE(scheduler.QueueJob(group, CountRun, nullptr, nullptr));
    EXPECT_TRUE(m_Reports.Contains("is full")) << m_Reports.All();
    scheduler.FinishGroup(group);
    EXPECT_EQ(2, g_Runs.load());

    // The same group grows for a larger count on its next use.
    m_Reports.Clear();
    g_Runs = 0;
    group = scheduler.OpenGroup(700);
    for (int i = 0; i < 700; ++i)
        ASSERT_TRUE(scheduler.QueueJob(group, CountRun, nullptr, nullptr));
    scheduler.FinishGroup(group);
    EXPECT_EQ(700, g_Runs.load());
    EXPECT_EQ(0u, m_Reports.Size()) << m_Reports.All();
}

// The three reports come from the second finish, the job queued after it, and the job for group 5,
// which is within the range of IDs but not open. None of these may run a job, so the counter stays
// at 1.
TEST_F(JobSchedulerTest, AGroupThatIsNotOpenCannotBeUsed)
{
    JobScheduler scheduler(2, 16, -1);
    JobGroupID group = scheduler.OpenGroup(1);
    ASSERT_TRUE(scheduler.QueueJob(group, CountRun, nullptr, nullptr));
    scheduler.FinishGroup(group);
    // Finishing twice would otherwise wait for ever.
    scheduler.FinishGroup(group);
    EXPECT_FALSE(scheduler.QueueJob(group, CountRun, nullptr, nullptr));
    EXPECT_FALSE(scheduler.QueueJob(5, CountRun, nullptr, nullptr));  // never opened
    EXPECT_EQ(3, m_Reports.Count("Invalid job group ID")) << m_Reports.All();
    EXPECT_EQ(1, g_Runs.load());
}

TEST_F(JobSchedulerTest, JobsDoneBeforeTheFinishLeaveNoSignalBehind)
{
    JobScheduler scheduler(2, 16, -1);
    JobGroupID group = scheduler.OpenGroup(8);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(scheduler.QueueJob(group, CountRun, nullptr, nullptr));
    // The workers alone get through them.
    ASSERT_TRUE(WaitFor([] { return g_Runs.load() == 8; }));
    scheduler.FinishGroup(group);

    // A stray signal would let this finish return before the slow jobs end.
    g_Runs = 0;
    // Zeroed, so a job that had not ended when the finish returned shows up as a 0 among the
    // expected ones.
    uint32_t results[6] = {};
    group = scheduler.OpenGroup(6);
    for (uint32_t& result : results)
        ASSERT_TRUE(scheduler.QueueJob(group, SlowlyReturnOne, nullptr, &result));
    scheduler.FinishGroup(group);
    EXPECT_EQ(6, g_Runs.load());
    for (uint32_t result : results)
        EXPECT_EQ(1u, result);
}

std::mutex g_SeenLock;
std::set<std::thread::id> g_Seen;

// Sleeps before taking the lock. Sleeping under it would make the jobs run one after another,
// while this way they overlap and several threads get a chance to take one.
uint32_t NoteThread(void*)
{
    Thread::Sleep(0.002);
    std::lock_guard<std::mutex> lock(g_SeenLock);
    g_Seen.insert(std::this_thread::get_id());
    return 0;
}

// The 24 jobs sleep 2 ms each, 48 ms in all, which leaves time for more than one thread to join
// in. Which threads take jobs is up to the system, so the test asks only for more than one.
TEST_F(JobSchedulerTest, WorkersAndTheFinishingThreadShareAGroup)
{
    g_Seen.clear();
    JobScheduler scheduler(3, 16, -1);
    JobGroupID group = scheduler.OpenGroup(24);
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(scheduler.QueueJob(group, NoteThread, nullptr, nullptr));
    scheduler.FinishGroup(group);
    std::lock_guard<std::mutex> lock(g_SeenLock);
    EXPECT_GT(g_Seen.size(), 1u);
}

TEST_F(JobSchedulerTest, ReusingFewGroupsUnderLoadLosesNoJob)
{
    // Four groups, two in use at a time: groups are reopened while workers
    // may still count them as theirs.
    JobScheduler scheduler(3, 4, -1);
    constexpr int kRounds = 2000;
    constexpr int kJobsPerGroup = 8;
    for (int round = 0; round < kRounds; ++round)
    {
        JobGroupID first = scheduler.OpenGroup(kJobsPerGroup);
        JobGroupID second = scheduler.OpenGroup(kJobsPerGroup);
        ASSERT_NE(-1, first);
        ASSERT_NE(-1, second);
        for (int i = 0; i < kJobsPerGroup; ++i)
        {
            // The return values are not checked here; a refused job would show in the final count
            // and in the reports.
            scheduler.QueueJob(first, CountRun, nullptr, nullptr);
            scheduler.QueueJob(second, CountRun, nullptr, nullptr);
        }
        // Even rounds finish the second group first, odd rounds the first, so groups come free in
        // changing order.
        scheduler.FinishGroup(round % 2 ? first : second);
        scheduler.FinishGroup(round % 2 ? second : first);
    }
    // 2000 rounds of two groups with 8 jobs each make 32000 runs.
    EXPECT_EQ(kRounds * kJobsPerGroup * 2, g_Runs.load());
    EXPECT_EQ(0u, m_Reports.Size()) << m_Reports.All();
}

} // namespace
