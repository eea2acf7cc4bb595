#pragma once
// The engine's thread object. Every thread engine code starts is a Thread and
// runs through ThreadEntry, which gives it a temporary-memory allocator for its
// whole life and names it after the Thread.

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>

/// Scheduler priority of a Thread. There is no value 3. Scripts may store
/// any 32-bit value, so the type is fixed at 32 bits; a value that is none of
/// these schedules as the lowest.
enum ThreadPriority : int32_t
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

/// The scheduler calls behind thread priorities. Linux gives ordinary threads
/// a priority range of 0..0, so tests install their own to see the mapping.
struct ThreadSchedulingHooks
{
    /// pthread_getschedparam: fills policy and priority, returns 0 or an errno.
    int (*getParam)(pthread_t thread, int* policy, int* priority);
    /// pthread_setschedparam: returns 0 or an errno.
    int (*setParam)(pthread_t thread, int policy, int priority);
    /// sched_get_priority_min / _max of a policy.
    int (*priorityMin)(int policy);
    int (*priorityMax)(int policy);
};

class Thread
{
public:
    /// The entry function: takes the user data, returns the thread's exit value.
    using EntryFunction = int32_t (*)(void* userData);

    /// The platform side of a Thread: the pthread and the priority it began with.
    struct ThreadHandle
    {
        pthread_t m_Thread{};         // zero while no thread exists
        bool m_HasThread = false;
        int32_t m_DefaultPriority = 0; // the priority the platform gave the new thread
        int32_t m_Processor = -1;      // kept for the record; no thread is bound to a processor

        /// Creates the pthread for the Thread. A stackSize of 0 takes the
        /// platform's default. On failure the Thread reads as not running.
        void Create(Thread& thread, size_t stackSize, int processor);
        /// Moves the pthread to the priority stored in the Thread.
        void UpdatePriority(Thread& thread);
        /// Waits for the pthread to end and forgets it.
        void Join(Thread& thread);
    };

    Thread() = default;
    /// Releases nothing and does not wait: the owner joins first.
    ~Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    /// Runs entry(userData) on a new thread. stackSize 0 is the platform's
    /// default; processor -1 means any. Call from the owning thread only.
    void Start(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    /// Waits for the thread to end; with signalQuit, first raises the quit
    /// request that the thread's loop polls. Returns at once when never started.
    void Join(bool signalQuit = true);

    /// Takes effect only while the thread runs and the value differs.
    void SetPriority(ThreadPriority priority);
    ThreadPriority GetPriority() const { return m_Priority; }

    /// The name given to the platform thread and printed in reports. Points to
    /// static text; set it before Start. Linux keeps its first 15 characters.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    bool IsRunning() const { return m_Running.load(); }
    /// Polled by the thread's own loop: leave when it is set.
    bool IsQuitSignaled() const { return m_QuitRequested.load(); }
    const ThreadHandle& GetHandle() const { return m_Handle; }

    /// Sleeps the calling thread; resolution one microsecond. Negative or NaN
    /// durations return at once.
    static void Sleep(double seconds);
    /// The interval Sleep asks of nanosleep: whole seconds rounded down, the
    /// rest truncated to whole microseconds.
    static timespec SleepInterval(double seconds);
    /// The processor time the calling thread has used, in seconds from an
    /// arbitrary origin: only differences mean anything.
    static double GetCurrentThreadProcessorSeconds();

    /// Replaces the scheduler calls (tests); null restores the pthread ones.
    static void SetSchedulingHooks(const ThreadSchedulingHooks* hooks);

private:
    friend void* ThreadEntry(void* argument);

    ThreadHandle m_Handle;
    void* m_UserData = nullptr;
    EntryFunction m_EntryFunction = nullptr;
    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_QuitRequested{false};
    std::atomic<bool> m_HandleReady{false};  // set once Create has filled in m_Handle
    ThreadPriority m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};

/// The start routine of every engine thread; the argument is the Thread.
void* ThreadEntry(void* argument);
