#pragma once
// A counting semaphore that wakes its waiters in FIFO order. POSIX semaphores
// promise no order, so waiters take numbered tickets and are served by number.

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

    pthread_mutex_t m_Lock;
    pthread_cond_t m_Wake;
    uint64_t m_NextTicket;  // the ticket the next waiter takes
    uint64_t m_ServedUpTo;  // tickets below this may pass
    bool m_Created;
};
