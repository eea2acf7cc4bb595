#pragma once
// A thread's bump allocator for short-lived memory (TempAlloc). Blocks are meant
// to be freed in reverse order; a block freed out of order is only marked and is
// reclaimed once everything above it is gone. A request that does not fit the
// block overflows to the general heap under TempOverflow.
//
// Header in front of every returned pointer p (three words):
//   p - 24: (requested size << 1) | freed flag
//   p - 16: the previous allocation, or null
//   p - 8:  the raw start (what goes back to the heap for an overflow block)
// The header takes 24 bytes rounded up to the alignment: 32 for alignment 16.
//
// Only the owning thread calls it; other threads may read the statistics.
//
// Under AddressSanitizer the block's free space and freed data are poisoned, so
// that reading scratch memory after its free is caught as it would be on the heap.

#include "Runtime/core/memory/BaseAllocator.h"

#include <atomic>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VELTO_STACK_POISON(address, size) ASAN_POISON_MEMORY_REGION((address), (size))
#define VELTO_STACK_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION((address), (size))
#else
#define VELTO_STACK_POISON(address, size) ((void)(address), (void)(size))
#define VELTO_STACK_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

class StackAllocator final : public BaseAllocator
{
public:
    static constexpr size_t kHeaderWords = 3;
    static constexpr size_t kHeaderSize = kHeaderWords * sizeof(void*);

    /// blockSize bytes from the system heap; without them every request overflows.
    StackAllocator(size_t blockSize, const char* name);
    /// Pops every live allocation and gives the block back.
    ~StackAllocator() override;
    /// Destroys a stack allocator the memory manager made for a thread and frees
    /// its object (label Manager).
    static void DestroyAttached(StackAllocator* stack);

    // The hot paths are defined below, in the header, so that the memory manager's
    // TempAlloc path compiles to a few loads and stores.
    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    /// True for the top, anything inside the block, and any live overflow block.
    bool Contains(const void* ptr) override;

    size_t GetAllocatedBytes() override { return m_LiveBytes.load(std::memory_order_relaxed); }
    size_t GetUsedBytesWithOverhead() override
    {
        return m_LiveBytes.load(std::memory_order_relaxed) + m_LiveCount.load(std::memory_order_relaxed) * kHeaderSize;
    }
    size_t GetReservedBytes() override { return m_BlockSize; }
    int GetAllocationCount() override { return static_cast<int>(m_LiveCount.load(std::memory_order_relaxed)); }
    size_t GetBlockSize(const void* ptr) override { return SizeOf(ptr); }

    static size_t SizeOf(const void* ptr) { return Word(ptr, 0) >> 1; }
    bool IsInBlock(const void* ptr) const
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
        uintptr_t start = reinterpret_cast<uintptr_t>(m_Block);
        return address >= start && address - start < m_BlockSize;
    }
    /// The most recent live allocation, or null.
    void* GetTop() const { return m_Top; }
    size_t GetStackBlockSize() const { return m_BlockSize; }

private:
    static uintptr_t& Word(const void* ptr, size_t index)
    {
        return reinterpret_cast<uintptr_t*>(const_cast<void*>(ptr))[static_cast<ptrdiff_t>(index) - 3];
    }
    static bool IsFreed(const void* ptr) { return (Word(ptr, 0) & 1) != 0; }
    static char* Previous(const void* ptr) { return reinterpret_cast<char*>(Word(ptr, 1)); }
    static char* RawStart(const void* ptr) { return reinterpret_cast<char*>(Word(ptr, 2)); }
    static size_t HeaderFor(size_t alignment) { return (kHeaderSize + alignment - 1) & ~(alignment - 1); }
    static uintptr_t AlignUp(uintptr_t value, size_t alignment)
    {
        return (value + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    }
    static constexpr size_t kMaxRequest = ~size_t(0) >> 2;

    void Pop()
    {
        char* top = m_Top;
        size_t size = SizeOf(top);
        m_Top = Previous(top);
        Count(-static_cast<int64_t>(size), -1);
        if (!IsInBlock(top))
            FreeOverflow(RawStart(top));
        else
            VELTO_STACK_POISON(RawStart(top), static_cast<size_t>(top + size - RawStart(top)));
    }
    void Count(int64_t bytes, int64_t count)
    {
        m_LiveBytes.store(m_LiveBytes.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
        m_LiveCount.store(m_LiveCount.load(std::memory_order_relaxed) + count, std::memory_order_relaxed);
    }
    static char* AllocateOverflow(size_t total, size_t alignment);
    static void FreeOverflow(char* raw);
    bool ContainsOverflow(const void* ptr) const;

    char* m_Block;
    size_t m_BlockSize;
    char* m_Top;
    // Written by the owner only, read by anyone: statistics sums visit other threads.
    std::atomic<size_t> m_LiveBytes;
    std::atomic<size_t> m_LiveCount;
};

inline void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    if ((size | alignment) > kMaxRequest)
        return nullptr;
    size_t header = HeaderFor(alignment);
    size_t total = AlignUp(header + size, alignment);

    uintptr_t block = reinterpret_cast<uintptr_t>(m_Block);
    uintptr_t end = m_Top ? reinterpret_cast<uintptr_t>(m_Top) + SizeOf(m_Top) : block;
    uintptr_t start = AlignUp(end, alignment);
    char* raw;
    // An overflow block on top ends outside the block, so the next request overflows too.
    if (start - block < m_BlockSize && total < block + m_BlockSize - start)
    {
        raw = reinterpret_cast<char*>(start);
        VELTO_STACK_UNPOISON(raw, header + size);
    }
    else if ((raw = AllocateOverflow(total, alignment)) == nullptr)
        return nullptr;

    char* ptr = raw + header;
    Word(ptr, 0) = size << 1;
    Word(ptr, 1) = reinterpret_cast<uintptr_t>(m_Top);
    Word(ptr, 2) = reinterpret_cast<uintptr_t>(raw);
    m_Top = ptr;
    Count(static_cast<int64_t>(size), 1);
    return ptr;
}

inline void StackAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    if (ptr != m_Top)
    {
        // The header stays readable: the pop that reclaims the block reads it.
        Word(ptr, 0) |= 1;
        if (IsInBlock(ptr))
            VELTO_STACK_POISON(ptr, SizeOf(ptr));
        return;
    }
    do
        Pop();
    while (m_Top != nullptr && IsFreed(m_Top));
}

inline bool StackAllocator::Contains(const void* ptr)
{
    if (m_Top == nullptr)
        return false;
    if (ptr == m_Top || IsInBlock(ptr))
        return true;
    return ContainsOverflow(ptr);
}
