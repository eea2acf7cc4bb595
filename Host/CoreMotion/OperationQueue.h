#pragma once
// A queue of operations run one after another, in the order added, on a
// thread of its own. The motion manager hands its accelerometer samples to
// one. Destroying the queue runs what is still queued, then ends the thread.
// Any thread may add operations.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace HostCoreMotion
{
class OperationQueue
{
public:
    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    /// Blocks until every operation added so far has run (not from the queue's own thread).
    void WaitUntilAllOperationsAreFinished();
    /// Whether the caller runs on this queue's thread.
    bool IsCurrentQueue() const { return std::this_thread::get_id() == m_Thread.get_id(); }

private:
    void RunOperations();

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Operations;
    bool m_Running = false;
    bool m_Quit = false;
    std::thread m_Thread;
};
} // namespace HostCoreMotion
