#include "Runtime/objects/streaming/PreloadManager.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/streaming/PreloadManagerHooks.h"
#include "Runtime/objects/streaming/PreloadManagerOperation.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <new>

namespace
{
constexpr double kUpdateSleepSeconds = 0.001;
constexpr double kDrainSleepSeconds = 0.02;
constexpr double kLockSleepSeconds = 0.004;
constexpr double kStopSleepSeconds = 0.01;
constexpr double kSettlePollSeconds = 0.0001;
// A thread that never settles (blocked on something only a later step of
// the frame gives) would stall the frame for ever: past this, the slice
// goes on and says so.
constexpr double kSettleLimitSeconds = 30.0;

std::atomic<bool> g_PacedByData{false};

// The manager lives in static storage: it is made on first use and can't
// fail to be made.
alignas(PreloadManager) unsigned char g_PreloadManagerStorage[sizeof(PreloadManager)];
PreloadManager* g_PreloadManager = nullptr;
} // namespace

PreloadManager::PreloadManager()
    : m_Queue(kMemManager), m_Processed(kMemManager), m_ThreadPriority(kNormalPriority)
{
    m_Thread.SetName(kThreadName);
    m_ThreadPriority.store(m_Thread.GetPriority(), std::memory_order_relaxed);
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    if (operation == nullptr)
        return;
    Mutex::AutoLock lock(m_QueueMutex);
    operation->Retain();
    m_Queue.push_back(operation);
    // Paced by data, the thread takes it in the next slice.
    if (!IsPacedByData())
        m_QueueSemaphore.Signal();
}

size_t PreloadManager::GetQueuedCount()
{
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Queue.size();
}

void PreloadManager::Update()
{
    bool mustFinish = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustFinish = operation->BlocksMainThread() || mustFinish;
        if (m_Current != nullptr)
            mustFinish = m_Current->BlocksMainThread() || mustFinish;
    }
    if (mustFinish)
        DrainQueue();
    else
        UpdatePreloading(false);
}

float PreloadManager::GetIntegrationBudgetSeconds(int priority)
{
    switch (priority)
    {
    case kLowPriority: return 0.002f;
    case kBelowNormalPriority: return 0.004f;
    case kNormalPriority: return 0.010f;
    case kHighPriority: return 0.050f;
    default: return 0.004f;
    }
}

size_t PreloadManager::GetIntegrationBudgetObjects(int priority)
{
    // About as many as a slice of the real clock integrates in its time.
    return static_cast<size_t>(GetIntegrationBudgetSeconds(priority) * 25000.0f + 0.5f);
}

void PreloadManager::SetPacedByData(bool paced)
{
    g_PacedByData.store(paced, std::memory_order_relaxed);
}

bool PreloadManager::IsPacedByData()
{
    return g_PacedByData.load(std::memory_order_relaxed);
}

bool PreloadManager::IsThreadSettled()
{
    // Locked by the main thread, the thread can't go on before the unlock.
    if (!m_Thread.IsRunning() || m_Waiting.load(std::memory_order_acquire) != nullptr || m_LockedByMainThread)
        return true;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_Current == nullptr && (m_Queue.empty() || m_QuitRequested.load()))
            return true;
    }
    PersistentManager* persistentManager = GetPersistentManager();
    return persistentManager != nullptr && persistentManager->IsThreadWaitingForIntegration();
}

void PreloadManager::WaitForThreadToSettle(bool force)
{
    if (!m_Thread.IsRunning())
        return;
    if (GetQueuedCount() > 0)
        m_QueueSemaphore.Signal();
    // The wall clock: the platform's runs virtual then, and stands still within a frame.
    const auto start = std::chrono::steady_clock::now();
    while (!IsThreadSettled())
    {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kSettleLimitSeconds)
        {
            ErrorString("The preload thread did not reach a point where it waits for the main thread; the frame "
                        "goes on without it, so this load's frames may differ from run to run");
            return;
        }
        // What the thread may be waiting for besides: uploads and the procedural system's work.
        CallUploadPendingTextures();
        CallUpdateSubstanceSystem(force);
        Thread::Sleep(kSettlePollSeconds);
    }
}

void PreloadManager::StartThread()
{
    // Never while stopping: the thread would leave at once, and Stop joins.
    if (m_Thread.IsRunning() || m_QuitRequested.load())
        return;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        if (m_Queue.empty())
            return;
    }
    if (m_Thread.GetHandle().m_HasThread)
        m_Thread.Join(false);

    m_RuntimeDomain.store(GetScriptingBridge().GetCurrentDomain());
    m_Thread.Start(&PreloadManager::Run, this, kThreadStackSize, kThreadProcessor);
    if (!m_Thread.GetHandle().m_HasThread)
    {
        // Nothing would ever take the queued operations: waiting for them
        // (DrainQueue, LockPreloading, a script) would never end.
        m_RuntimeDomain.store(nullptr);
        const size_t cancelled = GetQueuedCount();
        ErrorString(FormatString("The preload thread could not be started; %zu queued loading operation%s "
                                 "cancelled",
                                 cancelled, cancelled == 1 ? " is" : "s are"));
        CancelQueuedOperations();
        return;
    }
    m_Thread.SetPriority(GetThreadPriority());
}

void PreloadManager::UpdatePreloading(bool force)
{
    if (IsPacedByData())
    {
        UpdatePreloadingPacedByData(force);
        return;
    }
    // Gives the preload thread processor time every frame.
    const double beforeSleep = Thread::GetCurrentThreadProcessorSeconds();
    Thread::Sleep(kUpdateSleepSeconds);
    // The budget is the slice's, not only the integration's: what starting
    // the thread and the uploads took leaves that much less for integrating,
    // and so does the processor time going to sleep and waking took (on a
    // virtual machine, up to a millisecond now and then).
    // Past the budget, one object still goes, so a load always progresses.
    const double sleepCost = Thread::GetCurrentThreadProcessorSeconds() - beforeSleep;
    const double start = GetTimeSinceStartup();
    StartThread();
    CallUploadPendingTextures();
    CallUpdateSubstanceSystem(force);
    if (PersistentManager* persistentManager = GetPersistentManager())
    {
        const double left =
            GetIntegrationBudgetSeconds(GetThreadPriority()) - sleepCost - (GetTimeSinceStartup() - start);
        persistentManager->IntegrateThreadedObjects(static_cast<float>(std::max(left, 0.0)));
    }

    RunDueMainThreadStep(force);
    CompleteProcessedOperations();
}

void PreloadManager::UpdatePreloadingPacedByData(bool force)
{
    StartThread();
    WaitForThreadToSettle(force);
    CallUploadPendingTextures();
    CallUpdateSubstanceSystem(force);
    if (PersistentManager* persistentManager = GetPersistentManager())
    {
        if (persistentManager->IsThreadWaitingForIntegration())
        {
            // The virtual clock stands still within a frame: the count bounds the slice.
            persistentManager->IntegrateThreadedObjects(std::numeric_limits<float>::max(),
                                                        GetIntegrationBudgetObjects(GetThreadPriority()));
            // The last object lets the thread go on to its next wait.
            WaitForThreadToSettle(force);
        }
    }
    // The thread hands the operation over and takes the next queued one as far as its first wait.
    if (RunDueMainThreadStep(force))
        WaitForThreadToSettle(force);
    CompleteProcessedOperations();
}

bool PreloadManager::RunDueMainThreadStep(bool force)
{
    PreloadManagerOperation* waiting = m_Waiting.load(std::memory_order_acquire);
    if (waiting == nullptr || (!waiting->GetAllowSceneActivation() && !force))
        return false;
    m_Waiting.store(nullptr, std::memory_order_relaxed);
    waiting->FinishOnMainThread();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_IntegrationSemaphore.Signal();
    return true;
}

void PreloadManager::CompleteProcessedOperations()
{
    dynamic_array<PreloadManagerOperation*> completed(kMemManager);
    {
        Mutex::AutoLock lock(m_QueueMutex);
        completed.swap(m_Processed);
    }
    // Outside the lock: a continuation may queue the next operation.
    for (PreloadManagerOperation* operation : completed)
    {
        operation->RunContinuation();
        operation->Release();
    }
}

void PreloadManager::CancelQueuedOperations()
{
    dynamic_array<PreloadManagerOperation*> cancelled(kMemManager);
    {
        Mutex::AutoLock lock(m_QueueMutex);
        cancelled.swap(m_Queue);
    }
    for (PreloadManagerOperation* operation : cancelled)
    {
        operation->CancelContinuation();
        operation->Release();
    }
}

void PreloadManager::DrainQueue()
{
    PersistentManager* persistentManager = GetPersistentManager();
    while (IsLoadingOrQueued())
    {
        UpdatePreloading(false);
        // A data-paced slice has waited for the thread already.
        if (!IsPacedByData() && (persistentManager == nullptr || !persistentManager->HasThreadedObjectsToIntegrate()))
            Thread::Sleep(kDrainSleepSeconds);
    }
    // What finished in the last slice completes in this frame too.
    CompleteProcessedOperations();
}

bool PreloadManager::IsLoadingOrQueued()
{
    if (m_ProcessingMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

void PreloadManager::LockPreloading()
{
    // Never block: the preload thread may be waiting for a main-thread step
    // that only these slices run.
    while (!m_ProcessingMutex.TryLock())
    {
        UpdatePreloading(false);
        Thread::Sleep(kLockSleepSeconds);
    }
    m_LockedByMainThread = true;
}

void PreloadManager::UnlockPreloading()
{
    m_LockedByMainThread = false;
    m_ProcessingMutex.Unlock();
}

void PreloadManager::SetThreadPriority(ThreadPriority priority)
{
    m_ThreadPriority.store(priority, std::memory_order_relaxed);
    m_Thread.SetPriority(priority);
}

void PreloadManager::Stop()
{
    m_QuitRequested.store(true);
    while (m_Thread.IsRunning())
    {
        UpdatePreloading(true);
        m_QueueSemaphore.Signal();
        Thread::Sleep(kStopSleepSeconds);
    }
    m_Thread.Join(true);
    CompleteProcessedOperations();
    CancelQueuedOperations();
    m_Waiting.store(nullptr);
    m_RuntimeDomain.store(nullptr);
    m_QuitRequested.store(false);
}

int32_t PreloadManager::Run(void* manager)
{
    static_cast<PreloadManager*>(manager)->RunLoop();
    return 0;
}

void PreloadManager::RunLoop()
{
    ScriptingBridgeInterface& bridge = GetScriptingBridge();
    bridge.AttachThread(m_RuntimeDomain.exchange(nullptr));
    while (!m_QuitRequested.load() && !m_Thread.IsQuitSignaled())
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            // Under the queue mutex with the queue empty, every signal left
            // belongs to an operation already taken.
            m_QueueSemaphore.Reset();
            m_QueueMutex.Unlock();
            m_QueueSemaphore.WaitForSignal();
            continue;
        }
        const size_t index = PickNextOperation();
        PreloadManagerOperation* operation = m_Queue[index];
        m_Queue.erase(m_Queue.begin() + index);
        m_Current = operation;
        m_QueueMutex.Unlock();

        m_ProcessingMutex.Lock();
        operation->RunOnLoadingThread();
        if (operation->HasMainThreadStep())
        {
            // No mutex is held while waiting: the main thread must be free to
            // run the step (and LockPreloading to succeed meanwhile).
            std::atomic_thread_fence(std::memory_order_seq_cst);
            m_Waiting.store(operation, std::memory_order_release);
            m_ProcessingMutex.Unlock();
            m_IntegrationSemaphore.WaitForSignal();
            m_ProcessingMutex.Lock();
        }
        m_QueueMutex.Lock();
        m_Processed.push_back(operation);
        m_Current = nullptr;
        m_QueueMutex.Unlock();
        m_ProcessingMutex.Unlock();
    }
    bridge.DetachThread();
}

size_t PreloadManager::PickNextOperation() const
{
    size_t best = 0;
    for (size_t i = 1; i < m_Queue.size(); ++i)
    {
        if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
            best = i;
    }
    return best;
}

PreloadManager& GetPreloadManager()
{
    if (g_PreloadManager == nullptr)
        g_PreloadManager = new (g_PreloadManagerStorage) PreloadManager();
    return *g_PreloadManager;
}

void StopPreloadManager()
{
    if (g_PreloadManager != nullptr)
        g_PreloadManager->Stop();
}

void DestroyPreloadManager()
{
    if (g_PreloadManager == nullptr)
        return;
    g_PreloadManager->~PreloadManager();
    g_PreloadManager = nullptr;
}
