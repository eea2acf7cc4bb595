/*
 * Turns each request into a raw size with room for a header, rounds it to a size class and looks
 * for space in the pools; what they cannot serve becomes a separate block with its own record.
 * AllocationHeader::Write then stores the size and padding in front of the returned pointer.
 * Deallocate and Reallocate go the other way: they find the owner by address first and read the
 * header after that. With useLocking off, callers must serialise operations themselves, though
 * changes to the lists still take the mutex.
 */
#pragma once
// A heap of pools, each run by a two-level segregated-fit heap, plus a list of
// large blocks that bypass the pools. Requests below the split threshold use the
// small-pool list, the others the large-pool list. The pool that last served a
// request moves to the front of its list; a pool goes back to the system as soon
// as its last block is freed.

#include "Runtime/core/memory/AllocationHeader.h"
#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/LowLevelAllocator.h"
#include "Runtime/core/memory/TLSF.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

template <class LLAlloc>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    /// poolSize: bytes of each new pool; splitThreshold: rounded requests below it
    /// use the small-pool list; useLocking: serialise every call on the allocator's mutex.
    DynamicHeapAllocator(size_t poolSize, size_t splitThreshold, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool Contains(const void* ptr) override;
    /// Checks every pool's heap and that its used blocks match its count.
    bool CheckIntegrity() override;
    bool ValidatePointer(void*) override { return true; }
    void GetFreeBlockCounts(int* counts, int n) override;
    void GetUsedBlockCounts(int* counts, int n) override;
    // Reads the word before ptr with neither lock nor lookup, so ptr must be a live block of this
    // allocator.
    size_t GetBlockSize(const void* ptr) override { return AllocationHeader::GetSize(ptr); }
    void* GetBlockHeader(void* ptr) override { return ptr; }

    int GetPoolCount();
    int GetLargeBlockCount();

private:
    // One pool in a circular doubly linked list. The two list heads are elements of the same type
    // that serve only as end markers and own no memory.
    struct PoolElement
    {
        PoolElement* previous;
        PoolElement* next;
        tlsf_t tlsf;
        char* memory;
        size_t size;
        // Live blocks in this pool. Reaching zero in Deallocate destroys the pool, and
        // CheckIntegrity compares it with the used blocks the heap reports.
        int allocationCount;
        size_t allocatedBytes;
    };
    // Record of a block outside the pools, allocated separately from the block itself. raw is the
    // address to free, returned the one the caller holds, and size the requested bytes without
    // header or rounding.
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* raw;
        void* returned;
        size_t size;
    };

    // Holds the mutex for a whole operation when the allocator locks.
    class OperationLock
    {
    public:
        OperationLock(DynamicHeapAllocator& owner, bool take) : m_Mutex(take ? &owner.m_Mutex : nullptr)
        {
            if (m_Mutex)
                m_Mutex->Lock();
        }
        ~OperationLock() { Release(); }
        // Clears the pointer after unlocking, so the destructor does not unlock a second time
        // after an early release.
        void Release()
        {
            if (m_Mutex)
                m_Mutex->Unlock();
            m_Mutex = nullptr;
        }

    private:
        Mutex* m_Mutex;
    };

    static size_t RoundToSizeClass(size_t request);
    static void Unlink(PoolElement* pool);
    static void PushFront(PoolElement& list, PoolElement* pool);
    PoolElement* FindPool(const void* ptr);
    LargeAllocation* FindLarge(const void* ptr, LargeAllocation** previous);
    void* AllocateFromPools(PoolElement& list, size_t request, size_t size, PoolElement*& pool);
    void ReportMissing() { ErrorString("Could not find reallocpointer in LargeAllocationlist"); }

    size_t m_SplitThreshold;
    PoolElement m_SmallPools;
    PoolElement m_LargePools;
    // Taken again by list changes inside operations that may already hold it through
    // OperationLock, so the same thread must be able to lock it repeatedly.
    Mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations;
};

template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::DynamicHeapAllocator(size_t poolSize, size_t splitThreshold, bool useLocking,
                                                    const char* name)
    : BaseAllocator(name), m_SplitThreshold(splitThreshold), m_SmallPools(), m_LargePools(),
      m_UseLocking(useLocking), m_PoolSize(poolSize), m_LargeAllocations(nullptr)
{
    // An empty list points to itself in both directions, which lets Unlink and PushFront work
    // without null tests.
    m_SmallPools.previous = m_SmallPools.next = &m_SmallPools;
    m_LargePools.previous = m_LargePools.next = &m_LargePools;
}

template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::~DynamicHeapAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    for (PoolElement* list : {&m_SmallPools, &m_LargePools})
    {
        while (list->next != list)
        {
            PoolElement* pool = list->next;
            // Unlinking first moves list->next on to the following pool before this element is
            // freed. Blocks still live in the pool disappear with its memory.
            Unlink(pool);
            tlsf_destroy(pool->tlsf);
            LLAlloc::Free(pool->memory);
            LLAlloc::Free(pool);
        }
    }
    while (m_LargeAllocations != nullptr)
    {
        LargeAllocation* large = m_LargeAllocations;
        m_LargeAllocations = large->next;
        LLAlloc::Free(large->raw);
        LLAlloc::Free(large);
    }
}

// Rounds up to a whole size class of the pool heap so that the block found is
// never smaller than asked.
template <class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::RoundToSizeClass(size_t request)
{
    if (request <= 32)
        return request;
    // Splits each power-of-two range into 32 steps. For 1000 the highest bit is 9, so the step is
    // 1 << 4 = 16 and the result is 1008. Up to 32 the shift would be zero or negative, hence the
    // early return.
    size_t step = size_t(1) << ((63 - __builtin_clzll(request)) - 5);
    return (request + step - 1) & ~(step - 1);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Unlink(PoolElement* pool)
{
    pool->previous->next = pool->next;
    pool->next->previous = pool->previous;
    pool->previous = pool->next = pool;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::PushFront(PoolElement& list, PoolElement* pool)
{
    // The new element's own links are set first, because list.next is still needed to reach the
    // old front.
    pool->next = list.next;
    pool->previous = &list;
    list.next->previous = pool;
    list.next = pool;
}

template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolElement* DynamicHeapAllocator<LLAlloc>::FindPool(const void* ptr)
{
    // Compares address ranges only and never reads memory at ptr, so it can be asked about an
    // address from elsewhere. The cost grows with the number of pools.
    const char* address = static_cast<const char*>(ptr);
    for (PoolElement* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolElement* pool = list->next; pool != list; pool = pool->next)
        {
            if (address >= pool->memory && address < pool->memory + pool->size)
                return pool;
        }
    }
    return nullptr;
}

template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::LargeAllocation* DynamicHeapAllocator<LLAlloc>::FindLarge(
    const void* ptr, LargeAllocation** previous)
{
    // Stays null when the match is the head of the list, which tells Deallocate to change
    // m_LargeAllocations instead of a predecessor's next. previous is written only on a match.
    LargeAllocation* before = nullptr;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; before = large, large = large->next)
    {
        if (large->returned == ptr)
        {
            if (previous)
                *previous = before;
            return large;
        }
    }
    return nullptr;
}

// Tries the front pool, then the others, then a new pool. A null result sends the caller to a
// separate large block; pool is meaningful only when the result is not null.
template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateFromPools(PoolElement& list, size_t request, size_t size,
                                                       PoolElement*& pool)
{
    if (list.next != &list)
    {
        pool = list.next;
        if (void* raw = tlsf_malloc(pool->tlsf, request))
            return raw;
    }
    // Requests of a quarter pool or more get just the try at the front pool. With pools of 1048576
    // bytes, 262144 bytes or more neither search the other pools nor open a new one.
    if (size >= m_PoolSize / 4)
        return nullptr;

    for (pool = list.previous; pool != &list; pool = pool->previous)
    {
        if (void* raw = tlsf_malloc(pool->tlsf, request))
        {
            // Relinking during the walk is harmless because the function returns at once and does
            // not follow pool->previous again.
            Mutex::AutoLock lock(m_Mutex);
            Unlink(pool);
            PushFront(list, pool);
            return raw;
        }
    }

    // A system short of memory may still give a smaller pool.
    for (size_t poolSize = m_PoolSize; poolSize > 2 * size; poolSize /= 2)
    {
        char* memory = static_cast<char*>(LLAlloc::Malloc(poolSize));
        // Goes on with half the size. For a request of 100000 bytes and pools of 1048576, the
        // sizes tried are 1048576, 524288 and 262144; 131072 is not above twice the request.
        if (memory == nullptr)
            continue;
        tlsf_t tlsf = tlsf_create(memory, poolSize);
        // The element lives outside the pool's memory. If either the heap or the element cannot be
        // made, the pool memory is given back before returning.
        pool = tlsf ? static_cast<PoolElement*>(LLAlloc::Malloc(sizeof(PoolElement))) : nullptr;
        if (pool == nullptr)
        {
            LLAlloc::Free(memory);
            return nullptr;
        }
        m_ReservedBytes += poolSize;
        *pool = PoolElement{nullptr, nullptr, tlsf, memory, poolSize, 0, 0};
        {
            // The element is complete before it is linked, so another thread walking the lists
            // under the mutex does not meet a half-filled pool.
            Mutex::AutoLock lock(m_Mutex);
            PushFront(list, pool);
        }
        return tlsf_malloc(tlsf, request);
    }
    return nullptr;
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Allocate(size_t size, size_t alignment)
{
    OperationLock lock(*this, m_UseLocking);
    // On a 64-bit build, 100 bytes at alignment 16 need 100 + 16 + 8 - 1 = 123, rounded below to
    // 124. A size of 0 still gives a nonzero request and so a block of its own; the result 0 marks
    // a size or alignment too large to describe.
    size_t request = AllocationHeader::RawSizeFor(size, alignment);
    if (request == 0)
        return nullptr;
    request = RoundToSizeClass(request);

    // The choice of list uses the rounded request with its header, not the caller's size.
    PoolElement& list = request < m_SplitThreshold ? m_SmallPools : m_LargePools;
    PoolElement* pool = nullptr;
    void* raw = AllocateFromPools(list, request, size, pool);
    void* ptr;
    if (raw != nullptr)
    {
        pool->allocationCount += 1;
        pool->allocatedBytes += size;
        ptr = AllocationHeader::Write(raw, size, alignment);
    }
    else
    {
        // The record is obtained before the block, so a block is never left without one. If the
        // block fails, the record is released and no statistics have changed.
        auto* large = static_cast<LargeAllocation*>(LLAlloc::Malloc(sizeof(LargeAllocation)));
        raw = large ? LLAlloc::Malloc(request) : nullptr;
        if (raw == nullptr)
        {
            LLAlloc::Free(large);
            PrintConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
            return nullptr;
        }
        ptr = AllocationHeader::Write(raw, size, alignment);
        *large = LargeAllocation{nullptr, raw, ptr, size};
        // Counts the requested size, not the rounded raw size; Deallocate subtracts the same
        // stored value.
        m_ReservedBytes += size;
        Mutex::AutoLock listLock(m_Mutex);
        large->next = m_LargeAllocations;
        m_LargeAllocations = large;
    }
    RegisterAllocationStatistics(size, AllocationHeader::kOverhead);
    return ptr;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    OperationLock lock(*this, m_UseLocking);
    // The pointer is checked against the records before its header is read, so a
    // stranger's pointer changes nothing.
    if (PoolElement* pool = FindPool(ptr))
    {
        // Size and raw address come from the header, so both must be read before the heap takes
        // the block back and may overwrite it.
        size_t size = AllocationHeader::GetSize(ptr);
        UnregisterAllocationStatistics(size, AllocationHeader::kOverhead);
        pool->allocationCount -= 1;
        pool->allocatedBytes -= size;
        tlsf_free(pool->tlsf, AllocationHeader::GetRaw(ptr));
        if (pool->allocationCount == 0)
        {
            {
                // Unlinked under the mutex before its memory goes, so a locked walk on another
                // thread cannot reach a freed pool.
                Mutex::AutoLock listLock(m_Mutex);
                Unlink(pool);
            }
            tlsf_destroy(pool->tlsf);
            LLAlloc::Free(pool->memory);
            // pool->size is still needed here, so the element itself is freed last.
            m_ReservedBytes -= pool->size;
            LLAlloc::Free(pool);
        }
        return;
    }

    LargeAllocation* previous = nullptr;
    LargeAllocation* large = FindLarge(ptr, &previous);
    if (large == nullptr)
    {
        ReportMissing();
        return;
    }
    // The size comes from the record, so the block's header is not needed on this path.
    UnregisterAllocationStatistics(large->size, AllocationHeader::kOverhead);
    LLAlloc::Free(large->raw);
    m_ReservedBytes -= large->size;
    {
        Mutex::AutoLock listLock(m_Mutex);
        (previous ? previous->next : m_LargeAllocations) = large->next;
    }
    LLAlloc::Free(large);
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    OperationLock lock(*this, m_UseLocking);
    PoolElement* pool = FindPool(ptr);
    if (pool == nullptr && FindLarge(ptr, nullptr) == nullptr)
    {
        ReportMissing();
        return nullptr;
    }
    size_t oldSize = AllocationHeader::GetSize(ptr);
    // Only the bytes common to the old and new size are preserved.
    size_t keep = oldSize < size ? oldSize : size;

    if (pool != nullptr)
    {
        size_t request = AllocationHeader::RawSizeFor(size, alignment);
        if (request == 0)
            return nullptr;
        // Read before tlsf_realloc, which may move the block and free the old place.
        size_t oldPadding = AllocationHeader::GetPadding(ptr);
        // The data still sits behind the old padding after the resize, so the raw block must cover
        // it there. A 180-byte block with padding 56, grown to 200 at alignment 16, asks for 223
        // bytes, but the old layout needs 56 + 8 + 180 = 244, so 244 is used.
        if (request < oldPadding + AllocationHeader::kHeaderSize + keep)
            request = oldPadding + AllocationHeader::kHeaderSize + keep;
        char* raw = static_cast<char*>(tlsf_realloc(pool->tlsf, AllocationHeader::GetRaw(ptr), request));
        if (raw != nullptr)
        {
            // A moved raw block or a different alignment can change the padding. The data is then
            // shifted with memmove, as the two ranges can overlap.
            size_t newPadding = AllocationHeader::PaddingFor(raw, alignment);
            if (newPadding != oldPadding)
                std::memmove(raw + newPadding + AllocationHeader::kHeaderSize,
                             raw + oldPadding + AllocationHeader::kHeaderSize, keep);
            // The old size is taken off before the new one is added, so the peak does not count
            // both at once.
            UnregisterAllocationStatistics(oldSize, AllocationHeader::kOverhead);
            RegisterAllocationStatistics(size, AllocationHeader::kOverhead);
            // The difference is unsigned: shrinking from 100 to 40 adds a wrapped value that
            // lowers the total by 60.
            pool->allocatedBytes += size - oldSize;
            // The header is written last because with a larger padding it lands on bytes where the
            // data used to start.
            return AllocationHeader::Write(raw, size, alignment);
        }
    }

    // A large block, or its pool cannot hold the new size: move it.
    lock.Release();
    // Allocate and Deallocate each take the lock themselves, and ptr stays live until the copy is
    // done. A failed allocation leaves the old block as it was. The caller must keep other threads
    // from freeing ptr meanwhile.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, ptr, keep);
    Deallocate(ptr);
    return moved;
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::Contains(const void* ptr)
{
    // Without useLocking, the main thread walks the lists unlocked while other threads take the
    // mutex that list changes also take. This relies on the lists being changed on the main thread
    // in that mode.
    OperationLock lock(*this, m_UseLocking || !CurrentThreadIsMainThread());
    return FindPool(ptr) != nullptr || FindLarge(ptr, nullptr) != nullptr;
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::CheckIntegrity()
{
    Mutex::AutoLock lock(m_Mutex);
    // A failure does not end the walk; the remaining pools are still checked. Large blocks are
    // outside this check.
    bool consistent = true;
    for (PoolElement* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolElement* pool = list->next; pool != list; pool = pool->next)
        {
            if (tlsf_check(pool->tlsf) != 0)
                consistent = false;
            int used = 0;
            // The walker is a plain function pointer, so the lambda captures nothing and reaches
            // the counter through the user argument.
            tlsf_walk_heap(
                pool->tlsf, [](void*, size_t, int isUsed, void* user) { *static_cast<int*>(user) += isUsed; }, &used);
            if (used != pool->allocationCount)
                consistent = false;
        }
    }
    return consistent;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::GetFreeBlockCounts(int* counts, int n)
{
    if (n <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    // Cleared once up front, because the walk below adds up the blocks of all pools.
    for (int i = 0; i < n; ++i)
        counts[i] = 0;
    struct Tally
    {
        int* counts;
        int n;
        bool used;
    } tally{counts, n, false};
    auto walker = [](void*, size_t size, int isUsed, void* user) {
        auto* t = static_cast<Tally*>(user);
        if ((isUsed != 0) != t->used)
            return;
        // The index is the highest set bit, so a block of 1000 bytes falls in slot 9, or in slot 7
        // when n is 8. Size 0 is handled apart because __builtin_clzll is undefined for 0.
        int bucket = size == 0 ? 0 : 63 - __builtin_clzll(size);
        t->counts[bucket < t->n - 1 ? bucket : t->n - 1] += 1;
    };
    for (PoolElement* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->next; pool != list; pool = pool->next)
            tlsf_walk_heap(pool->tlsf, walker, &tally);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::GetUsedBlockCounts(int* counts, int n)
{
    if (n <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    struct Tally
    {
        int* counts;
        int n;
    } tally{counts, n};
    // The sizes are those the pool heap reports, so they include header, padding and rounding.
    // Large blocks are not counted.
    auto walker = [](void*, size_t size, int isUsed, void* user) {
        auto* t = static_cast<Tally*>(user);
        if (!isUsed)
            return;
        int bucket = size == 0 ? 0 : 63 - __builtin_clzll(size);
        t->counts[bucket < t->n - 1 ? bucket : t->n - 1] += 1;
    };
    for (PoolElement* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->next; pool != list; pool = pool->next)
            tlsf_walk_heap(pool->tlsf, walker, &tally);
}

template <class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetPoolCount()
{
    Mutex::AutoLock lock(m_Mutex);
    // No running count is kept, so both lists are walked under the mutex; the list heads are not
    // counted.
    int count = 0;
    for (PoolElement* list : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = list->next; pool != list; pool = pool->next)
            ++count;
    return count;
}

template <class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetLargeBlockCount()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (LargeAllocation* large = m_LargeAllocations; large != nullptr; large = large->next)
        ++count;
    return count;
}

// Keeps files that include this header from instantiating the class themselves; the definition
// comes from DynamicHeapAllocator.cpp. Another LLAlloc would be instantiated where it is used.
extern template class DynamicHeapAllocator<LowLevelAllocator>;
