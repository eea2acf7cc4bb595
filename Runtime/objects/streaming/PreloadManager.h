#pragma once
// Loading that does not stop the game. One background thread, "VeltoPreload",
// runs queued operations one at a time, the highest priority first (equal
// priorities in arrival order). Each reads objects on that thread through the
// persistent manager's threaded loads; the main thread integrates what was
// read once per frame within a time budget set by the thread's priority, runs
// an operation's main-thread step when it is due and completes finished
// operations (their continuation, then the queue's reference released).
//
// Paced by data (the virtual clock): the thread takes new operations and
// goes on past each point where it waits for the main thread only inside a
// slice, and every slice waits for it to reach such a point again; a slice
// integrates a count of objects, not seconds, and does not sleep. So the
// frame at which a load integrates, activates and completes, and the
// progress it shows, depend only on the data and the frames' calls.
//
// Threads: only the main thread calls the manager; the preload thread runs
// inside it. Lock order: the processing mutex, then the queue mutex. The main
// thread takes only the queue mutex and never waits for the processing mutex,
// so a main-thread step the preload thread waits for can always run.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/threads/Semaphore.h"
#include "Runtime/core/threads/Thread.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class PreloadManagerOperation;

class PreloadManager
{
public:
    static constexpr const char* kThreadName = "VeltoPreload";
    static constexpr size_t kThreadStackSize = 524288;
    static constexpr int kThreadProcessor = 1;

    PreloadManager();
    /// Stops the thread; queued operations are cancelled.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    /// Takes a reference and queues the operation. Null is ignored.
    void AddToQueue(PreloadManagerOperation* operation);

    /// The player loop's per-frame step: drains the queue when an operation
    /// must finish this frame, else one slice of preloading.
    void Update();
    /// One slice: starts the thread when work is queued, integrates within the
    /// budget, runs a due main-thread step (held back while the operation does
    /// not allow scene activation, unless forced) and completes finished
    /// operations.
    void UpdatePreloading(bool force);
    /// Runs slices until nothing is loading or queued, then completes what finished.
    void DrainQueue();
    bool IsLoadingOrQueued();

    /// Main thread: waits, running slices, until no operation is being worked
    /// on, and keeps further ones from starting until UnlockPreloading.
    void LockPreloading();
    void UnlockPreloading();

    /// The background loading priority; also given to asset-bundle and web-stream
    /// workers. A priority set while the thread is not running is kept for its start.
    ThreadPriority GetThreadPriority() const { return m_ThreadPriority.load(std::memory_order_relaxed); }
    void SetThreadPriority(ThreadPriority priority);
    /// Main-thread integration time per frame for a thread priority.
    static float GetIntegrationBudgetSeconds(int priority);
    /// Objects a data-paced slice integrates for a thread priority.
    static size_t GetIntegrationBudgetObjects(int priority);

    /// Paced by data (the player on the virtual clock) or by the real clock
    /// (the default). Set before anything is queued.
    static void SetPacedByData(bool paced);
    static bool IsPacedByData();

    /// Ends the thread: a due main-thread step is run (forced), the thread
    /// joined, finished operations completed and queued ones cancelled. A later
    /// update starts the thread again when something is queued.
    void Stop();

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    /// Operations queued and not yet taken by the thread.
    size_t GetQueuedCount();

private:
    static int32_t Run(void* manager);
    void RunLoop();
    /// The first queued operation of the highest priority. The caller holds the
    /// queue mutex; the queue is not empty.
    size_t PickNextOperation() const;
    void CompleteProcessedOperations();
    void UpdatePreloadingPacedByData(bool force);
    /// The step the thread waits for, when due (allowed, or forced); true when it ran.
    bool RunDueMainThreadStep(bool force);
    /// Paced by data: lets the thread take queued operations, then waits
    /// until it is idle or waits for the main thread (integration or an
    /// operation's main-thread step), running the uploads and procedural
    /// work it may wait for meanwhile.
    void WaitForThreadToSettle(bool force);
    bool IsThreadSettled();
    /// Takes every queued operation out of the queue, cancels and releases it.
    void CancelQueuedOperations();
    void StartThread();

    Thread m_Thread;
    Semaphore m_IntegrationSemaphore;
    Semaphore m_QueueSemaphore;
    Mutex m_QueueMutex;
    Mutex m_ProcessingMutex;
    dynamic_array<PreloadManagerOperation*> m_Queue;
    dynamic_array<PreloadManagerOperation*> m_Processed;
    PreloadManagerOperation* m_Current = nullptr;
    std::atomic<PreloadManagerOperation*> m_Waiting{nullptr};
    std::atomic<void*> m_RuntimeDomain{nullptr};
    std::atomic<ThreadPriority> m_ThreadPriority;
    /// Between LockPreloading and UnlockPreloading (main thread only).
    bool m_LockedByMainThread = false;
    /// Raised by Stop; the thread's loop leaves when it sees it.
    std::atomic<bool> m_QuitRequested{false};
};

/// The manager, made on first use. Main thread.
PreloadManager& GetPreloadManager();
/// Stop when the manager exists: at quit and before script assemblies are reloaded.
void StopPreloadManager();
/// Quit: destroys the manager (stopping it first).
void DestroyPreloadManager();
