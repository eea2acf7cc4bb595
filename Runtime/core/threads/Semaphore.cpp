#include "Runtime/core/threads/Semaphore.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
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
    m_NextTicket = 0;
    m_ServedUpTo = 0;
    int result = pthread_mutex_init(&m_Lock, nullptr);
    if (result == 0)
    {
        result = pthread_cond_init(&m_Wake, nullptr);
        if (result != 0)
            pthread_mutex_destroy(&m_Lock);
    }
    m_Created = result == 0;
    if (!m_Created)
        ReportSemaphoreFailure("open", result);
}

void Semaphore::Destroy()
{
    if (!m_Created)
        return;
    int result = pthread_cond_destroy(&m_Wake);
    int lockResult = pthread_mutex_destroy(&m_Lock);
    m_Created = false;
    if (result != 0 || lockResult != 0)
        ReportSemaphoreFailure("close", result != 0 ? result : lockResult);
}

void Semaphore::Signal()
{
    if (!m_Created)
    {
        ReportSemaphoreFailure("post to", -1);
        return;
    }
    pthread_mutex_lock(&m_Lock);
    ++m_ServedUpTo;
    pthread_mutex_unlock(&m_Lock);
    // Every waiter checks its own ticket; only the oldest unserved one passes.
    int result = pthread_cond_broadcast(&m_Wake);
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
    uint64_t ticket = m_NextTicket++;
    int result = 0;
    while (ticket >= m_ServedUpTo && result == 0)
        result = pthread_cond_wait(&m_Wake, &m_Lock);
    pthread_mutex_unlock(&m_Lock);
    if (result != 0)
        ReportSemaphoreFailure("wait on", result);
}

void Semaphore::Reset()
{
    if (!m_Created)
    {
        Create();
        return;
    }
    // Signals nobody has taken are dropped; threads already waiting keep
    // their place in line.
    pthread_mutex_lock(&m_Lock);
    m_ServedUpTo = std::min(m_ServedUpTo, m_NextTicket);
    pthread_mutex_unlock(&m_Lock);
}
