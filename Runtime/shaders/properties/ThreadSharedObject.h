#pragma once
// A reference-counted object that may be handed to another thread and dropped
// there: the count is atomic, everything else is the owner's business. Made
// with a count of 1; the holder that brings it to 0 deletes it.

#include "Runtime/core/memory/MemoryManager.h"

#include <atomic>

class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    /// Drops one reference; the last one destroys the object and frees it
    /// under label, which must be the one it was made with (VELTO_NEW).
    void Release(MemoryLabel label)
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
            VELTO_DELETE(this, label);
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

protected:
    virtual ~ThreadSharedObject() = default;
    template <class T>
    friend void VeltoDelete(T* object, MemoryLabel label);

private:
    std::atomic<int> m_RefCount{1};
};
