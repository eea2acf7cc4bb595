/*
 * Runs real threads through start, join, naming, failed creation and restart, then checks
 * priorities against a fake scheduler, and sleeping and processor time against real clocks. Entry
 * functions exchange state with the test through a Probe, passed as user data. A Thread does not
 * wait when it is destroyed, so each test joins before its Thread and Probe go out of scope.
 */
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/threads/tests/WaitFor.h"

#include "Runtime/core/threads/tests/ReportCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
using threadtest::WaitFor;
using Clock = std::chrono::steady_clock;


// Shared between a test and the entry function it starts. Set thread before Start, since two of
// the entries call through it. The name is a plain array, so read it only after the join; the
// atomics may be read while the thread runs.
struct Probe
{
    Thread* thread = nullptr;
    std::atomic<int> runs{0};
    // Starts true, so a test that finds false knows the entry really looked and saw no quit
    // request.
    std::atomic<bool> sawQuitAtStart{true};
    std::atomic<bool> release{false};
    // Room for the 15 characters Linux keeps and the terminating zero.
    char name[16] = {};
};

// Raises the run count last, so whoever sees the new count also finds the name and the quit flag
// filled in.
int32_t RecordAndReturn(void* data)
{
    Probe& probe = *static_cast<Probe*>(data);
    pthread_getname_np(pthread_self(), probe.name, sizeof(probe.name));
    probe.sawQuitAtStart = probe.thread->IsQuitSignaled();
    ++probe.runs;
    return 7;
}

// Ends only on a quit request, so Join(false) would wait for ever. The raised run count tells the
// test that the thread has got this far.
int32_t LoopUntilQuit(void* data)
{
    Probe& probe = *static_cast<Probe*>(data);
    probe.sawQuitAtStart = probe.thread->IsQuitSignaled();
    ++probe.runs;
    while (!probe.thread->IsQuitSignaled())
        Thread::Sleep(0.0005);
    return 0;
}

// Does not look at the quit request: the test must set release before any join, even Join(true),
// or the join hangs.
int32_t WaitForRelease(void* data)
{
    Probe& probe = *static_cast<Probe*>(data);
    while (!probe.release)
        Thread::Sleep(0.0005);
    return 0;
}

// The priority change is dropped, not kept for a later start: the value stays at the default.
TEST(Thread, NeverStartedJoinsAtOnceAndKeepsItsPriority)
{
    ReportCapture reports;
    Thread thread;
    thread.Join(true);
    EXPECT_FALSE(thread.IsRunning());
    thread.SetPriority(kBelowNormalPriority);
    EXPECT_EQ(kNormalPriority, thread.GetPriority());
    EXPECT_EQ(0u, reports.Size()) << reports.All();
}

TEST(Thread, RunsTheEntryUnderItsNameAndCanRunAgainAfterJoin)
{
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.SetName("VeltoPreload");

    thread.Start(RecordAndReturn, &probe);
    // The running flag falls when the entry is done, without a join, so the test can poll it.
    ASSERT_TRUE(WaitFor([&] { return !thread.IsRunning(); }));
    // The entry has returned but nobody has joined: the handle is still held.
    EXPECT_TRUE(thread.GetHandle().m_HasThread);
    thread.Join(false);
    EXPECT_FALSE(thread.GetHandle().m_HasThread);
    EXPECT_EQ(1, probe.runs.load());
    EXPECT_STREQ("VeltoPreload", probe.name);

    // A second start after a quit request begins with the request cleared.
    thread.Start(LoopUntilQuit, &probe);
    // Both counts add up in one Probe: the first run made it 1, the loop makes it 2.
    ASSERT_TRUE(WaitFor([&] { return probe.runs.load() == 2; }));
    thread.Join(true);
    EXPECT_FALSE(thread.IsRunning());
    // The earlier runs left false here. Setting it to true makes the check below speak for the
    // third run alone, which follows a Join that raised the quit request.
    probe.sawQuitAtStart = true;
    thread.Start(RecordAndReturn, &probe);
    thread.Join(false);
    EXPECT_EQ(3, probe.runs.load());
    EXPECT_FALSE(probe.sawQuitAtStart.load());
}

// The name has 20 characters and the first 15 are expected. pthread_setname_np rejects a longer
// name instead of cutting it, so the empty report list matters as much as the cut name.
TEST(Thread, LongNamesAreCutToWhatLinuxKeeps)
{
    ReportCapture reports;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.SetName("VeltoSubstanceThread");
    thread.Start(RecordAndReturn, &probe);
    thread.Join(false);
    EXPECT_STREQ("VeltoSubstanceT", probe.name);
    EXPECT_EQ(0u, reports.Size()) << reports.All();
}

TEST(Thread, JoinWithQuitRequestEndsAPollingLoop)
{
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.Start(LoopUntilQuit, &probe);
    // Makes sure the loop has been entered, so the next two checks describe a thread at work.
    ASSERT_TRUE(WaitFor([&] { return probe.runs.load() == 1; }));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.Join(true);
    // The request stays set after the join; it is the next Start that clears it.
    EXPECT_TRUE(thread.IsQuitSignaled());
    EXPECT_FALSE(thread.IsRunning());
}

Thread g_SelfJoiner;  // outlives the detached thread, which still writes to it
std::atomic<bool> g_SelfJoinDone{false};

// Raises the flag only after Join has returned, so the test looks at the handle when the thread
// has finished changing it.
int32_t JoinItself(void*)
{
    g_SelfJoiner.Join(false);
    g_SelfJoinDone = true;
    return 0;
}

TEST(Thread, JoiningItselfIsReportedAndForgetsTheHandle)
{
    ReportCapture reports;
    g_SelfJoiner.SetName("SelfJoiner");
    g_SelfJoiner.Start(JoinItself, nullptr);
    ASSERT_TRUE(WaitFor([] { return g_SelfJoinDone.load(); }));
    EXPECT_TRUE(reports.Contains("***Thread 'SelfJoiner' tried to join itself!***")) << reports.All();
    // pthread_join returns EDEADLK to a thread that tries to join itself.
    EXPECT_TRUE(reports.Contains("Error joining threads: " + std::to_string(EDEADLK))) << reports.All();
    EXPECT_FALSE(g_SelfJoiner.GetHandle().m_HasThread);

    // The owner's own join finds nothing left to wait for.
    reports.Clear();
    g_SelfJoiner.Join(true);
    EXPECT_EQ(0u, reports.Size()) << reports.All();
}

TEST(Thread, FailedCreationReadsAsNotRunning)
{
    ReportCapture reports;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.SetName("Enormous");
    // No address space holds a petabyte stack.
    thread.Start(RecordAndReturn, &probe, size_t(1) << 50);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.GetHandle().m_HasThread);
    EXPECT_TRUE(reports.Contains("Could not create thread 'Enormous'")) << reports.All();
    // Must return at once, since there is no thread to wait for.
    thread.Join(true);
    EXPECT_EQ(0, probe.runs.load());

    // The object is as good as new afterwards.
    thread.Start(RecordAndReturn, &probe);
    thread.Join(false);
    EXPECT_EQ(1, probe.runs.load());
}

// The second Start must leave the first thread and its handle alone. Had it run its entry, the
// count would be 1, because WaitForRelease never raises it.
TEST(Thread, StartingTwiceBeforeJoinIsRefused)
{
    ReportCapture reports;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.SetName("Twice");
    thread.Start(WaitForRelease, &probe);
    thread.Start(RecordAndReturn, &probe);
    EXPECT_TRUE(reports.Contains("Thread 'Twice' started again before it was joined")) << reports.All();
    // Comes before the join, as this entry ends on nothing else.
    probe.release = true;
    thread.Join(false);
    EXPECT_EQ(0, probe.runs.load());
}

// ---------------------------------------------------------------------------
// Priorities, through a scheduler whose policy has the range 15..47 and gives
// new threads 31.

struct FakeScheduler
{
    int current = 31;
    int getFailures = 0;  // the next calls that fail
    bool setFails = false;
    std::vector<int> sets;
};
FakeScheduler g_Fake;

// Returns the error as its value, as the pthread calls do, and leaves both outputs untouched on
// failure. Each failure uses up one of getFailures, so a value of 1 fails one call and the next
// works again.
int FakeGetParam(pthread_t, int* policy, int* priority)
{
    if (g_Fake.getFailures > 0)
    {
        --g_Fake.getFailures;
        return ESRCH;
    }
    *policy = SCHED_RR;
    *priority = g_Fake.current;
    return 0;
}

int FakeSetParam(pthread_t, int policy, int priority)
{
    // A priority change must pass on the policy the thread already has.
    EXPECT_EQ(SCHED_RR, policy);
    if (g_Fake.setFails)
        return EPERM;
    g_Fake.sets.push_back(priority);
    g_Fake.current = priority;
    return 0;
}

int FakeMin(int) { return 15; }
int FakeMax(int) { return 47; }

// Has static lifetime, so the pointer given to SetSchedulingHooks stays valid as long as the hooks
// are in place.
const ThreadSchedulingHooks kFakeScheduling = {FakeGetParam, FakeSetParam, FakeMin, FakeMax};

// Installs the fake calls before a test starts its thread, and restores the real ones only after
// the join, so no thread of the fixture outlives them. TearDown sets release first because the
// entry ignores the quit request; when the test has already joined, its join returns at once.
class ThreadPriorityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Fake = FakeScheduler();
        Thread::SetSchedulingHooks(&kFakeScheduling);
        m_Probe.thread = &m_Thread;
    }
    void TearDown() override
    {
        m_Probe.release = true;
        m_Thread.Join(true);
        Thread::SetSchedulingHooks(nullptr);
    }
    void StartWaiting()
    {
        // StopWaiting leaves this true, and a second thread would then end at once, too early for
        // a priority change to take effect.
        m_Probe.release = false;
        m_Thread.Start(WaitForRelease, &m_Probe);
    }
    void StopWaiting()
    {
        m_Probe.release = true;
        m_Thread.Join(true);
    }

    Thread m_Thread;
    Probe m_Probe;
    ReportCapture m_Reports;
};

TEST_F(ThreadPriorityTest, MapsEachPriorityIntoThePolicyRange)
{
    struct Case
    {
        ThreadPriority priority;
        int expected;
    };
    // The order matters: a change equal to the stored priority is skipped, so each entry differs
    // from the one before, and normal, the starting value, comes last. The midpoint is 15 + (31 -
    // 15) / 2 = 23. It is taken from the default of 31 kept in the handle, not from the current
    // priority, which is 15 after the first case.
    const Case cases[] = {
        {kLowPriority, 15},
        {kBelowNormalPriority, 23},  // halfway from the lowest to the default
        {kHighPriority, 47},
        {kNormalPriority, 31},       // back to what the platform gave the thread
    };
    StartWaiting();
    EXPECT_TRUE(g_Fake.sets.empty()) << "a normal-priority thread needs no scheduler call";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.priority);
        // Leaves only this case's call in the list, so the count must be 1 and index 0 is the
        // right one.
        g_Fake.sets.clear();
        m_Thread.SetPriority(c.priority);
        EXPECT_EQ(c.priority, m_Thread.GetPriority());
        ASSERT_EQ(1u, g_Fake.sets.size());
        EXPECT_EQ(c.expected, g_Fake.sets[0]);
    }
    EXPECT_EQ(31, m_Thread.GetHandle().m_DefaultPriority);
    EXPECT_EQ(0u, m_Reports.Size()) << m_Reports.All();
}

// Covers two separate reasons to skip: the new value equals the stored one, or its target equals
// the priority the scheduler reports.
TEST_F(ThreadPriorityTest, SkipsTheCallWhenNothingWouldChange)
{
    StartWaiting();
    m_Thread.SetPriority(kNormalPriority);  // the stored value
    EXPECT_TRUE(g_Fake.sets.empty());
    // Another thread moved it to the top already: the target is what it has.
    g_Fake.current = 47;
    m_Thread.SetPriority(kHighPriority);
    EXPECT_TRUE(g_Fake.sets.empty());
}

TEST_F(ThreadPriorityTest, ChangesOnlyWhileRunningAndTheNextStartKeepsTheLast)
{
    m_Thread.SetPriority(kBelowNormalPriority);  // not running: ignored
    EXPECT_EQ(kNormalPriority, m_Thread.GetPriority());

    StartWaiting();
    m_Thread.SetPriority(kHighPriority);
    StopWaiting();
    m_Thread.SetPriority(kLowPriority);  // ignored again
    EXPECT_EQ(kHighPriority, m_Thread.GetPriority());

    // A new thread begins at the platform's 31. Left at 47, the fake would already be at the
    // target and the start would need no call.
    g_Fake.current = 31;
    g_Fake.sets.clear();
    StartWaiting();
    ASSERT_EQ(1u, g_Fake.sets.size());
    EXPECT_EQ(47, g_Fake.sets[0]);
}

// When the current priority cannot be read, no set call may follow. The single get failure is then
// used up, so the second change gets as far as the set call, which fails; 47 differs from the
// current 31, so that call is needed.
TEST_F(ThreadPriorityTest, ReportsSchedulerFailures)
{
    StartWaiting();
    g_Fake.getFailures = 1;
    m_Thread.SetPriority(kLowPriority);
    EXPECT_TRUE(m_Reports.Contains("pthread_getschedparam(m_Thread, &policy, &param)")) << m_Reports.All();
    EXPECT_TRUE(g_Fake.sets.empty());

    g_Fake.setFails = true;
    m_Thread.SetPriority(kHighPriority);
    EXPECT_TRUE(m_Reports.Contains("pthread_setschedparam(m_Thread, policy, &param)")) << m_Reports.All();
}

TEST(Thread, OrdinaryLinuxThreadsChangePriorityWithoutComplaint)
{
    // SCHED_OTHER has the range 0..0: every target is the current priority.
    ReportCapture reports;
    Thread thread;
    Probe probe;
    probe.thread = &thread;
    thread.Start(WaitForRelease, &probe);
    // Starts with low because a new Thread holds normal, so each of the four calls is a real
    // change and none is skipped as equal.
    for (ThreadPriority priority : {kLowPriority, kBelowNormalPriority, kHighPriority, kNormalPriority})
        thread.SetPriority(priority);
    probe.release = true;
    thread.Join(true);
    EXPECT_EQ(0u, reports.Size()) << reports.All();
}

// ---------------------------------------------------------------------------

TEST(Thread, SleepIntervalRoundsToWholeSecondsAndMicroseconds)
{
    struct Case
    {
        double seconds;
        time_t wholeSeconds;
        long nanoseconds;
    };
    // The whole part is rounded down, so the rest is never negative: -0.5 is -1 second plus
    // 500000000 ns. The rest is then cut to microseconds: 1.5 of them become 1, or 1000 ns. The
    // last entry's whole part is 2^25 + 1, where a float moves in steps of 4 and would give
    // 33554432.
    const Case cases[] = {
        {0.2, 0, 200000000},
        {1.5, 1, 500000000},
        {0.0, 0, 0},
        {2.0, 2, 0},
        {0.0000015, 0, 1000},           // below a microsecond is dropped
        {0.0000009, 0, 0},
        {-0.5, -1, 500000000},          // negative: nanosleep refuses it
        {3.9999999999, 3, 999999000},   // single precision rounds the whole part up to 4
        {33554433.5, 33554433, 500000000},  // ... or down, past a whole second
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        timespec interval = Thread::SleepInterval(c.seconds);
        EXPECT_EQ(c.wholeSeconds, interval.tv_sec);
        EXPECT_EQ(c.nanoseconds, interval.tv_nsec);
    }
    // A negative second count makes nanosleep fail at once, which is how Sleep returns immediately
    // for NaN.
    EXPECT_LT(Thread::SleepInterval(std::nan("")).tv_sec, 0);
    // Far beyond what time_t holds; it must still come out as a long wait and not wrap to a
    // negative one.
    EXPECT_GT(Thread::SleepInterval(1e300).tv_sec, 0);
}

TEST(Thread, SleepWaitsAtLeastTheTimeAndNotAtAllWhenNegative)
{
    auto start = Clock::now();
    Thread::Sleep(-3.0);
    Thread::Sleep(std::nan(""));
    // The limit is far below 3 seconds, so it would catch a sleep that dropped the sign.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));

    start = Clock::now();
    Thread::Sleep(0.02);
    // Only a lower bound, as the system may wake a sleeper late.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(20));
}

TEST(Thread, ProcessorSecondsCountTheCallingThreadsWorkOnly)
{
    constexpr double kWorkSeconds = 0.05;
    // Burns processor time until the calling thread's own clock has moved by 50 ms. It captures
    // nothing from the test thread, so the worker below can run it on its own clock.
    auto spin = [] {
        const double start = Thread::GetCurrentThreadProcessorSeconds();
        while (Thread::GetCurrentThreadProcessorSeconds() - start < kWorkSeconds)
        {
        }
    };

    const double beforeOwn = Thread::GetCurrentThreadProcessorSeconds();
    const auto wallStart = Clock::now();
    spin();
    const double own = Thread::GetCurrentThreadProcessorSeconds() - beforeOwn;
    EXPECT_GE(own, kWorkSeconds);
    // A thread cannot use more processor time than passes on the wall; the factor 0.9 allows for
    // small differences between the two clocks.
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - wallStart).count(), kWorkSeconds * 0.9);

    // Another thread's work, waited for asleep, barely moves this thread's clock.
    std::atomic<bool> done{false};
    const double beforeOther = Thread::GetCurrentThreadProcessorSeconds();
    std::thread worker([&] {
        spin();
        done = true;
    });
    // Sleeps between looks, because a busy wait would add to the very clock that is checked next.
    while (!done)
        Thread::Sleep(0.005);
    worker.join();
    // The worker used at least 50 ms; if that counted for this thread, the difference would be
    // well over the 25 ms allowed.
    EXPECT_LT(Thread::GetCurrentThreadProcessorSeconds() - beforeOther, kWorkSeconds / 2);
}

} // namespace
