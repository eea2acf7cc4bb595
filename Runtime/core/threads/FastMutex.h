#pragma once
// Locks that enter the kernel only when threads compete: the counter is the
// number of threads holding or waiting for the lock. The recursive one lets
// its owner lock again without touching the counter.

#include "Runtime/core/threads/Semaphore.h"

#include <atomic>

class FastMutex
{
public:
    FastMutex() = default;
    FastMutex(const FastMutex&) = delete;
    FastMutex& operator=(const FastMutex&) = delete;

    void Lock()
    {
        if (m_Count.fetch_add(1, std::memory_order_acq_rel) + 1 != 1)
            m_Semaphore.WaitForSignal();
    }
    void Unlock()
    {
        if (m_Count.fetch_sub(1, std::memory_order_acq_rel) - 1 != 0)
            m_Semaphore.Signal();
    }

    class AutoLock
    {
    public:
        explicit AutoLock(FastMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;
    private:
        FastMutex& m_Mutex;
    };

private:
    std::atomic<int32_t> m_Count{0};
    Semaphore m_Semaphore;
};

/// FastMutex that its owner may lock again; every Lock needs its Unlock. A
/// pthread recursive mutex costs ten times as much uncontended, which the
/// object model pays for every object it makes or destroys.
class RecursiveFastMutex
{
public:
    RecursiveFastMutex() = default;
    RecursiveFastMutex(const RecursiveFastMutex&) = delete;
    RecursiveFastMutex& operator=(const RecursiveFastMutex&) = delete;

    void Lock()
    {
        const void* self = Self();
        // Only this thread ever stores its own address here, so a relaxed
        // read that sees it is this thread's own store, still in force.
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return;
        }
        m_Lock.Lock();
        m_Owner.store(self, std::memory_order_relaxed);
        m_Depth = 1;
    }
    void Unlock()
    {
        if (--m_Depth != 0)
            return;
        m_Owner.store(nullptr, std::memory_order_relaxed);
        m_Lock.Unlock();
    }

private:
    static const void* Self()
    {
        static thread_local const char t_Marker = 0;
        return &t_Marker;
    }

    FastMutex m_Lock;
    std::atomic<const void*> m_Owner{nullptr};
    int m_Depth = 0;
};
