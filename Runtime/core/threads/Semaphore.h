#pragma once
// A counting semaphore that wakes its waiters in FIFO order. POSIX semaphores
// promise no order, so each waiter queues a node of its own and a signal hands
// itself to the oldest node; only that one thread is woken.

#include <pthread.h>
#include <cstdint>

class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    /// Raises the count by one, or lets the longest-waiting thread go.
    void Signal();
    /// Blocks until a signal is available and takes it; earlier signals are kept.
    void WaitForSignal();
    /// Drops the signals that nobody has taken.
    void Reset();

private:
    void Create();
    void Destroy();

    struct Waiter
    {
        pthread_cond_t wake;
        bool signalled;
        Waiter* next;
    };

    pthread_mutex_t m_Lock;
    uint64_t m_Count;       // signals nobody has taken yet
    Waiter* m_FirstWaiter;  // oldest waiter, served first
    Waiter* m_LastWaiter;
    bool m_Created;
};
