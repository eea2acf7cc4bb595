/*
 * Keeps one measurement's state and lifetime for two threads. Each accessor takes the lock and
 * returns a copy, and Finish sets time and done together, so a reader that sees done then reads
 * the final time.
 */
#include "Runtime/network/ping/PingTime.h"

#include "Runtime/core/memory/MemoryManager.h"

PingTime::PingTime(const std::string& ip) : m_IP(ip)
{
    s_LiveCount.fetch_add(1, std::memory_order_acq_rel);
}

PingTime::~PingTime()
{
    s_LiveCount.fetch_sub(1, std::memory_order_acq_rel);
}

void PingTime::Retain()
{
    Mutex::AutoLock lock(m_Mutex);
    ++m_References;
}

void PingTime::Release()
{
    m_Mutex.Lock();
    // Decided under the lock, but the delete waits until after the unlock, since the mutex is a
    // member of the object being freed.
    const bool last = --m_References == 0;
    m_Mutex.Unlock();
    if (last)
        VELTO_DELETE(this, kMemNetwork);
}

int PingTime::GetTime()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Time;
}

bool PingTime::GetIsDone()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_IsDone;
}

std::string PingTime::GetIP()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_IP;
}

void PingTime::Finish(int time)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Time = time;
    m_IsDone = true;
}

void PingTime::Restart()
{
    Mutex::AutoLock lock(m_Mutex);
    m_Time = -1;
    m_IsDone = false;
}
