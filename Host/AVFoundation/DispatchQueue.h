#pragma once
// Serial dispatch queues: the main queue runs work on the calling (main)
// thread at once; a named queue runs its work on a thread of its own, one
// item at a time, in order. The last reference to a named queue joins its
// thread after the work already queued has run.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace HostAVFoundation
{
class DispatchQueue
{
public:
    /// A serial queue whose thread carries the label as its name.
    static std::shared_ptr<DispatchQueue> CreateSerial(const std::string& label);
    /// The main thread's queue (never joined).
    static const std::shared_ptr<DispatchQueue>& Main();
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    const std::string& GetLabel() const { return m_Label; }
    bool IsMain() const { return !m_Thread.joinable(); }
    /// Queues the work and returns.
    void Async(std::function<void()> work);
    /// Runs the work on the queue and returns once it has run (and every item
    /// queued before it).
    void Sync(const std::function<void()>& work);

private:
    explicit DispatchQueue(std::string label) : m_Label(std::move(label)) {}
    void Run();

    std::string m_Label;
    std::thread m_Thread;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<std::function<void()>> m_Work;
    bool m_Closing = false;
};
} // namespace HostAVFoundation
