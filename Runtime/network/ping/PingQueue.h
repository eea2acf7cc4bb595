#pragma once
// The manager's one ping thread and the measurements waiting for it, first
// in, first out: one ping runs at a time. Main thread only.

#include "Runtime/core/threads/Thread.h"

#include <deque>

class PingTime;

class PingQueue
{
public:
    PingQueue() = default;
    /// Waits for the running measurement and drops the waiting ones.
    ~PingQueue();
    PingQueue(const PingQueue&) = delete;
    PingQueue& operator=(const PingQueue&) = delete;

    /// Takes a reference: starts the thread with the ping, or queues it
    /// while another runs.
    void Add(PingTime& ping);
    /// Once a frame: the next waiting ping starts when the thread is free.
    void Update();
    size_t GetWaitingCount() const { return m_Waiting.size(); }

private:
    void Start(PingTime& ping);

    Thread m_Thread;
    std::deque<PingTime*> m_Waiting;
};
