/*
 * Passes work from callers to one worker thread per named queue, through a deque under m_Lock and
 * a wake-up on m_Wake. Async appends, Run takes from the front, and Sync is an Async whose caller
 * sleeps until its item is done. A queue without a thread counts as the main one and runs the work
 * in the caller.
 */
#include "Host/AVFoundation/DispatchQueue.h"

#include <pthread.h>

namespace HostAVFoundation
{
std::shared_ptr<DispatchQueue> DispatchQueue::CreateSerial(const std::string& label)
{
    std::shared_ptr<DispatchQueue> queue(new DispatchQueue(label));
    queue->m_Thread = std::thread([raw = queue.get()] { raw->Run(); });
    // The kernel keeps 15 characters of a thread's name.
    pthread_setname_np(queue->m_Thread.native_handle(), label.substr(0, 15).c_str());
    return queue;
}

const std::shared_ptr<DispatchQueue>& DispatchQueue::Main()
{
    static const std::shared_ptr<DispatchQueue> main(new DispatchQueue("main"));
    return main;
}

DispatchQueue::~DispatchQueue()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Closing = true;
    }
    m_Wake.notify_one();
    m_Thread.join();
}

void DispatchQueue::Async(std::function<void()> work)
{
    if (IsMain())
    {
        work();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Work.push_back(std::move(work));
    }
    m_Wake.notify_one();
}

void DispatchQueue::Sync(const std::function<void()>& work)
{
    if (IsMain())
    {
        work();
        return;
    }
    std::mutex doneLock;
    std::condition_variable doneWake;
    bool done = false;
    Async([&] {
        work();
        // Signalled under doneLock because the flag and the condition live on the caller's stack:
        // the caller cannot return and destroy them before this guard lets go.
        std::lock_guard<std::mutex> guard(doneLock);
        done = true;
        doneWake.notify_one();
    });
    std::unique_lock<std::mutex> wait(doneLock);
    doneWake.wait(wait, [&] { return done; });
}

void DispatchQueue::Run()
{
    for (;;)
    {
        std::function<void()> work;
        {
            std::unique_lock<std::mutex> wait(m_Lock);
            m_Wake.wait(wait, [&] { return m_Closing || !m_Work.empty(); });
            // Closing alone does not end the loop: items still queued run first, and the thread
            // leaves on an empty deque.
            if (m_Work.empty())
                return;
            work = std::move(m_Work.front());
            m_Work.pop_front();
        }
        // Runs with m_Lock released, so the work can itself call Async on this queue.
        work();
    }
}
} // namespace HostAVFoundation
