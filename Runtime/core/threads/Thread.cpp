/*
 * Runs an entry function on a pthread and tracks it through running and quit flags. Start fills in
 * the Thread and has ThreadHandle::Create make the pthread; ThreadEntry waits on the new thread
 * until the handle and priority are set, then calls the entry. Join collects the pthread and
 * clears the handle, which must happen before the next Start, even if the entry has already
 * returned. Scheduling calls go through a replaceable table of hooks.
 */
#include "Runtime/core/threads/Thread.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace
{
// Returns the pthread error code, 0 on success; on failure priority is left as it was.
int PthreadGetParam(pthread_t thread, int* policy, int* priority)
{
    sched_param param{};
    int result = pthread_getschedparam(thread, policy, &param);
    if (result == 0)
        *priority = param.sched_priority;
    return result;
}

int PthreadSetParam(pthread_t thread, int policy, int priority)
{
    sched_param param{};
    param.sched_priority = priority;
    return pthread_setschedparam(thread, policy, &param);
}

const ThreadSchedulingHooks kPthreadScheduling = {
    PthreadGetParam,
    PthreadSetParam,
    sched_get_priority_min,
    sched_get_priority_max,
};

// The table is not copied, so an installed one must outlive its use.
std::atomic<const ThreadSchedulingHooks*> g_Scheduling{&kPthreadScheduling};

const char* NameOf(const Thread& thread)
{
    // Null must not reach the %s of the error messages.
    return thread.GetName() != nullptr ? thread.GetName() : "";
}

// Linux refuses names longer than 15 characters; keep the start of longer ones.
void NameCurrentThread(const char* name)
{
    char shortName[16];
    // strncpy writes no terminator when the name fills all 15 characters, hence the explicit one
    // below.
    std::strncpy(shortName, name, sizeof(shortName) - 1);
    shortName[sizeof(shortName) - 1] = '\0';
    int result = pthread_setname_np(pthread_self(), shortName);
    if (result != 0)
        ErrorString(FormatString("Could not name thread '%s': error %d", name, result));
}

size_t UsableStackSize(size_t requested)
{
    // pthreads refuses stacks below its minimum and some systems want whole pages.
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    size_t size = std::max(requested, static_cast<size_t>(PTHREAD_STACK_MIN));
    // Rounding up would wrap round to a tiny size here, so the request goes on unrounded for
    // pthreads to judge.
    if (size > SIZE_MAX - page)
        return size;
    // With 4096-byte pages, a size of 20000 gives 24095 / 4096 = 5 pages, or 20480 bytes.
    return (size + page - 1) / page * page;
}
} // namespace

void* ThreadEntry(void* argument)
{
    Thread& thread = *static_cast<Thread*>(argument);
    // The creator is still filling in the handle; the entry may look at it (a
    // thread may even join itself), so wait until it is complete.
    thread.m_HandleReady.wait(false);
    // The thread is attached before the entry runs and detached after it, so the entry's whole run
    // lies between the two calls.
    GetMemoryManager().AttachThread(0);
    if (thread.m_Name != nullptr)
        NameCurrentThread(thread.m_Name);

    // Kept in a local because the Thread may no longer exist when the value is returned.
    int32_t result = thread.m_EntryFunction(thread.m_UserData);

    // Owners poll running and may free the Thread once it falls: touch nothing after.
    thread.m_Running.store(false);
    GetMemoryManager().DetachThread();
    return reinterpret_cast<void*>(static_cast<intptr_t>(result));
}

// Runs on the creating thread while the new one is held at the start of ThreadEntry. A stackSize
// of 0 leaves the size to pthreads.
void Thread::ThreadHandle::Create(Thread& thread, size_t stackSize, int processor)
{
    m_DefaultPriority = 0;
    m_Processor = processor;

    pthread_attr_t attributes;
    pthread_attr_t* usedAttributes = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        int result = pthread_attr_setstacksize(&attributes, UsableStackSize(stackSize));
        if (result == 0)
            usedAttributes = &attributes;
        else
            ErrorString(FormatString("Thread '%s': stack size %zu refused (error %d), using the default",
                                     NameOf(thread), stackSize, result));
    }

    int result = pthread_create(&m_Thread, usedAttributes, ThreadEntry, &thread);
    if (stackSize != 0)
        pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        // No thread will ever clear running, so it must fall here.
        m_Thread = pthread_t{};
        m_HasThread = false;
        thread.m_Running.store(false);
        ErrorString(FormatString("Could not create thread '%s': error %d", NameOf(thread), result));
        return;
    }
    m_HasThread = true;

    const ThreadSchedulingHooks& scheduling = *g_Scheduling.load();
    int policy = 0;
    int priority = 0;
    // Remembered as the meaning of normal priority, which UpdatePriority returns to; it stays 0 if
    // it cannot be read.
    if (scheduling.getParam(m_Thread, &policy, &priority) == 0)
        m_DefaultPriority = priority;

    // A priority the Thread already holds takes effect before the entry runs.
    if (thread.m_Priority != kNormalPriority)
        UpdatePriority(thread);

    thread.m_HandleReady.store(true);
    thread.m_HandleReady.notify_one();
}

// Maps the engine's priority levels onto the range of the policy the thread already has; the
// policy itself is not changed.
void Thread::ThreadHandle::UpdatePriority(Thread& thread)
{
    const ThreadSchedulingHooks& scheduling = *g_Scheduling.load();
    int policy = 0;
    int current = 0;
    if (scheduling.getParam(m_Thread, &policy, &current) != 0)
    {
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");
        return;
    }

    int low = scheduling.priorityMin(policy);
    int high = scheduling.priorityMax(policy);
    int target;
    switch (thread.m_Priority)
    {
    case kHighPriority: target = high; break;
    case kNormalPriority: target = m_DefaultPriority; break;
    // Halfway between the lowest and the default: with low 1 and default 31 this is 1 + 30 / 2 =
    // 16.
    case kBelowNormalPriority: target = low + (m_DefaultPriority - low) / 2; break;
    default: target = low; break;
    }
    // Under Linux's ordinary policy the lowest and highest are both 0, so every level comes out
    // equal and no call is made.
    if (target == current)
        return;
    if (scheduling.setParam(m_Thread, policy, target) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

void Thread::ThreadHandle::Join(Thread& thread)
{
    bool joiningItself = m_HasThread && pthread_equal(m_Thread, CurrentThreadHandle());
    if (joiningItself)
        ErrorString(FormatString("***Thread '%s' tried to join itself!***", NameOf(thread)));
    if (!m_HasThread)
        return;

    // A thread waiting for its own end would never return, so the deadlock code is supplied
    // without calling pthread_join.
    int result = joiningItself ? EDEADLK : pthread_join(m_Thread, nullptr);
    if (result != 0)
        ErrorString(FormatString("Error joining threads: %d", result));
    // The handle is forgotten either way; a thread nobody can join any more
    // must release its resources itself when it ends.
    if (joiningItself)
        pthread_detach(m_Thread);
    m_Thread = pthread_t{};
    m_HasThread = false;
}

void Thread::Start(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    // The handle outlives the entry function, so this also refuses a thread that has finished but
    // was not joined.
    if (m_Handle.m_HasThread)
    {
        ErrorString(FormatString("Thread '%s' started again before it was joined", NameOf(*this)));
        return;
    }
    m_QuitRequested.store(false);
    m_EntryFunction = entry;
    m_UserData = userData;
    // Set before the thread exists: set afterwards, it could overwrite the false stored by an
    // entry that returned quickly.
    m_Running.store(true);
    m_HandleReady.store(false);
    m_Handle.Create(*this, stackSize, processor);
}

void Thread::Join(bool signalQuit)
{
    // Only a request: the entry has to look at the flag and return, and the join below blocks
    // until it does.
    if (m_Running.load() && signalQuit)
        m_QuitRequested.store(true);
    m_Handle.Join(*this);
    m_Running.store(false);
}

void Thread::SetPriority(ThreadPriority priority)
{
    // A priority asked for while the thread is not running is dropped, not kept for the next
    // Start.
    if (!m_Running.load() || priority == m_Priority)
        return;
    m_Priority = priority;
    m_Handle.UpdatePriority(*this);
}

timespec Thread::SleepInterval(double seconds)
{
    if (std::isnan(seconds))
        return timespec{-1, 0};
    // Beyond this the single-precision step below would overflow; nobody sleeps 30,000 years.
    seconds = std::min(seconds, 1e12);
    seconds = std::max(seconds, -1e12);

    float whole = static_cast<float>(seconds);
    // The cast below truncates towards zero; this shift turns that into rounding down for negative
    // values, so -0.5 becomes about -1.5 and then -1.
    if (whole < 0.0f)
        whole += -0.99999994f;
    time_t wholeSeconds = static_cast<time_t>(whole);
    double rest = seconds - static_cast<double>(wholeSeconds);
    // Single precision may round the whole part up past the value; borrow it back.
    double borrow = std::floor(rest);
    // For 16777217.5 the float is 16777218, so rest is -0.5 and borrow -1; the result is 16777217
    // seconds and a rest of 0.5.
    wholeSeconds += static_cast<time_t>(borrow);
    rest -= borrow;
    // The cap keeps the nanoseconds below one second: for -1e-20 the borrow leaves a rest that
    // rounds to exactly 1.0, or 1000000 microseconds.
    long microseconds = std::min(static_cast<long>(rest * 1000000.0), 999999L);
    return timespec{wholeSeconds, microseconds * 1000};
}

void Thread::Sleep(double seconds)
{
    timespec interval = SleepInterval(seconds);
    if (interval.tv_sec < 0)
        return;  // nanosleep refuses negative times
    timespec remaining;
    // A signal handler can end nanosleep early; going on with the time left keeps the total near
    // what was asked. Any other error ends the sleep.
    while (nanosleep(&interval, &remaining) != 0 && errno == EINTR)
        interval = remaining;
}

double Thread::GetCurrentThreadProcessorSeconds()
{
    // This clock advances only while the calling thread is executing, so time spent asleep or
    // blocked is not counted.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Thread::SetSchedulingHooks(const ThreadSchedulingHooks* hooks)
{
    // Null puts the pthread table back, so the pointer read by Create and UpdatePriority is never
    // null.
    g_Scheduling.store(hooks != nullptr ? hooks : &kPthreadScheduling);
}
