#pragma once
// The one allocator behind TempAlloc: it forwards every call to the calling
// thread's stack allocator, found through a thread-local pointer. Threads attach
// their stack allocator at start and detach it at end; a thread without one gets
// null and the memory manager serves it from the general heap.
//
// The thread-local pointer needs no key made by a static initialiser, so it is
// usable before main and from threads the engine did not start. A thread without a
// stack allocator points at StackAlloc::Detached(), which serves nothing, so that
// the scratch path of the labelled entry points need not test for null.

#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/LogReport.h"

#include <atomic>

template <class StackAlloc>
class TLSAllocator : public BaseAllocator
{
public:
    /// Slots of attached threads that the statistics visit.
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name) : BaseAllocator(name), m_Slots()
    {
        if (s_InstanceCount.fetch_add(1, std::memory_order_relaxed) != 0)
            ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
    }
    ~TLSAllocator() override { s_InstanceCount.fetch_sub(1, std::memory_order_relaxed); }

    void* Allocate(size_t size, size_t alignment) override
    {
        StackAlloc* stack = GetCurrentThreadAllocator();
        return stack ? stack->Allocate(size, alignment) : nullptr;
    }
    void* Reallocate(void* ptr, size_t size, size_t alignment) override
    {
        StackAlloc* stack = GetCurrentThreadAllocator();
        return stack && stack->Contains(ptr) ? stack->Reallocate(ptr, size, alignment) : nullptr;
    }
    void Deallocate(void* ptr) override
    {
        if (StackAlloc* stack = GetCurrentThreadAllocator())
            stack->Deallocate(ptr);
    }
    /// Frees the block when the calling thread's stack owns it.
    bool TryDeallocate(void* ptr) override
    {
        StackAlloc* stack = GetCurrentThreadAllocator();
        if (stack == nullptr || !stack->Contains(ptr))
            return false;
        stack->Deallocate(ptr);
        return true;
    }
    bool Contains(const void* ptr) override
    {
        StackAlloc* stack = GetCurrentThreadAllocator();
        return stack != nullptr && stack->Contains(ptr);
    }
    bool IsReady() override { return GetCurrentThreadAllocator() != nullptr; }

    size_t GetAllocatedBytes() override { return Sum(&StackAlloc::GetAllocatedBytes); }
    size_t GetUsedBytesWithOverhead() override { return Sum(&StackAlloc::GetUsedBytesWithOverhead); }
    size_t GetReservedBytes() override { return Sum(&StackAlloc::GetReservedBytes); }
    size_t GetBlockSize(const void* ptr) override { return StackAlloc::SizeOf(ptr); }

    /// Binds stackAllocator to the calling thread; it is counted in the statistics
    /// while a slot is free.
    void AttachThread(StackAllocator* stackAllocator) override
    {
        auto* stack = static_cast<StackAlloc*>(stackAllocator);
        s_Current = stack;
        Mutex::AutoLock lock(m_SlotsMutex);
        for (StackAlloc*& slot : m_Slots)
        {
            if (slot == nullptr)
            {
                slot = stack;
                break;
            }
        }
    }
    /// Destroys the calling thread's stack allocator and frees its object (label Manager).
    void DetachThread() override
    {
        StackAlloc* stack = GetCurrentThreadAllocator();
        if (stack == nullptr)
            return;
        s_Current = StackAlloc::Detached();
        {
            Mutex::AutoLock lock(m_SlotsMutex);
            for (StackAlloc*& slot : m_Slots)
            {
                if (slot == stack)
                    slot = nullptr;
            }
        }
        StackAlloc::DestroyAttached(stack);
    }
    void EndOfFrame(bool) override {}

    /// The calling thread's stack allocator, or null.
    static StackAlloc* GetCurrentThreadAllocator()
    {
        StackAlloc* stack = s_Current;
        return stack != StackAlloc::Detached() ? stack : nullptr;
    }
    /// The calling thread's stack allocator, or StackAlloc::Detached(); never null.
    static StackAlloc* GetCurrentThreadStack() { return s_Current; }

private:
    size_t Sum(size_t (StackAlloc::*query)())
    {
        Mutex::AutoLock lock(m_SlotsMutex);
        size_t total = 0;
        for (StackAlloc* slot : m_Slots)
        {
            if (slot != nullptr)
                total += (slot->*query)();
        }
        return total;
    }

    static inline constinit thread_local StackAlloc* s_Current = StackAlloc::Detached();
    static inline std::atomic<int> s_InstanceCount{0};

    // Guards the slots: a thread detaching must not free a stack the sums are reading.
    Mutex m_SlotsMutex;
    StackAlloc* m_Slots[kMaxThreads];
};
