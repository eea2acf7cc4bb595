/*
 * Counts signals and parks threads under one pthread mutex. Either the count is zero or the waiter
 * list is empty: Signal raises the count only when nobody waits, and WaitForSignal queues only
 * when the count is zero. Each waiter's node and condition variable live on its own stack, so they
 * exist only while it blocks. Pthread failures are logged and not returned to the caller.
 */
#include "Runtime/core/threads/Semaphore.h"

#include "Runtime/core/utilities/LogReport.h"

#include <cstdio>

namespace
{
void ReportSemaphoreFailure(const char* verb, int code)
{
    char message[128];
    std::snprintf(message, sizeof(message), "Failed to %s a semaphore (errno:%d)\n", verb, code);
    ReportLogEntry(message, 0, "", 0, kLogModeError, 0, 0);
}
} // namespace

Semaphore::Semaphore()
{
    Create();
}

Semaphore::~Semaphore()
{
    Destroy();
}

void Semaphore::Create()
{
    m_Count = 0;
    m_FirstWaiter = nullptr;
    m_LastWaiter = nullptr;
    int result = pthread_mutex_init(&m_Lock, nullptr);
    m_Created = result == 0;
    if (!m_Created)
        ReportSemaphoreFailure("open", result);
}

void Semaphore::Destroy()
{
    // The flag makes a second call, or one after a failed Create, do nothing.
    if (!m_Created)
        return;
    int result = pthread_mutex_destroy(&m_Lock);
    m_Created = false;
    if (result != 0)
        ReportSemaphoreFailure("close", result);
}

void Semaphore::Signal()
{
    if (!m_Created)
    {
        ReportSemaphoreFailure("post to", -1);
        return;
    }
    pthread_mutex_lock(&m_Lock);
    int result = 0;
    if (Waiter* waiter = m_FirstWaiter)
    {
        m_FirstWaiter = waiter->next;
        // The list is now empty; a stale tail would make the next waiter link itself to a node
        // whose stack frame is gone.
        if (!m_FirstWaiter)
            m_LastWaiter = nullptr;
        waiter->signalled = true;
        // Signalled with the lock still held: the waiter cannot leave its wait and destroy the
        // condition variable before this call returns.
        result = pthread_cond_signal(&waiter->wake);
    }
    else
    {
        ++m_Count;
    }
    pthread_mutex_unlock(&m_Lock);
    if (result != 0)
        ReportSemaphoreFailure("post to", result);
}

void Semaphore::WaitForSignal()
{
    if (!m_Created)
    {
        ReportSemaphoreFailure("wait on", -1);
        return;
    }
    pthread_mutex_lock(&m_Lock);
    if (m_Count > 0)
    {
        --m_Count;
        pthread_mutex_unlock(&m_Lock);
        return;
    }
    Waiter self;
    int result = pthread_cond_init(&self.wake, nullptr);
    if (result != 0)
    {
        pthread_mutex_unlock(&m_Lock);
        ReportSemaphoreFailure("wait on", result);
        return;
    }
    self.signalled = false;
    self.next = nullptr;
    if (m_LastWaiter)
        m_LastWaiter->next = &self;
    else
        m_FirstWaiter = &self;
    m_LastWaiter = &self;
    // The node stays queued until a signal takes it out, so a spurious wake-up
    // simply waits again.
    while (!self.signalled)
        pthread_cond_wait(&self.wake, &m_Lock);
    pthread_mutex_unlock(&m_Lock);
    pthread_cond_destroy(&self.wake);
}

void Semaphore::Reset()
{
    // A semaphore whose mutex could not be made gets another try here.
    if (!m_Created)
    {
        Create();
        return;
    }
    // Signals nobody has taken are dropped; threads already waiting keep
    // their place in line.
    pthread_mutex_lock(&m_Lock);
    m_Count = 0;
    pthread_mutex_unlock(&m_Lock);
}
