/*
 * Runs queued callables one at a time on a single worker thread, with m_Lock guarding the deque
 * and both flags. m_Wake tells the worker of new work or of quitting, and m_Idle tells waiters
 * that the work has drained.
 */
#include "Host/CoreMotion/OperationQueue.h"

namespace HostCoreMotion
{
// m_Thread is declared last, so the lock, conditions and flags exist before the new thread uses
// them.
OperationQueue::OperationQueue() : m_Thread([this] { RunOperations(); }) {}

OperationQueue::~OperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Quit = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void OperationQueue::AddOperation(std::function<void()> operation)
{
    if (!operation)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Operations.push_back(std::move(operation));
    }
    m_Wake.notify_one();
}

void OperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Idle.wait(lock, [this] { return m_Operations.empty() && !m_Running; });
}

void OperationQueue::RunOperations()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Quit || !m_Operations.empty(); });
        // What was queued before the destructor still runs.
        if (m_Operations.empty())
            return;
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        m_Running = true;
        // Unlocked during the call, so an operation can add others without deadlock. Meanwhile
        // m_Running keeps waiters from taking an empty deque for finished work.
        lock.unlock();
        operation();
        lock.lock();
        m_Running = false;
        if (m_Operations.empty())
            m_Idle.notify_all();
    }
}
} // namespace HostCoreMotion
