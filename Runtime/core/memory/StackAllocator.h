#pragma once
// A thread's bump allocator for short-lived memory (TempAlloc). Blocks are meant
// to be freed in reverse order; a block freed out of order is only marked and is
// reclaimed once everything above it is gone. A request that does not fit the
// block overflows to the general heap under TempOverflow.
//
// Header in front of every returned pointer p (three words):
//   p - 24: (requested size << 1) | kCountUnit | kPaddedFlag | freed flag
//   p - 16: the previous allocation, or null
//   p - 8:  the raw start of an overflow block (what goes back to the heap)
// The header takes 24 bytes rounded up to the alignment, which is at least 16: 32
// bytes for the usual alignment.
//
// Scratch memory is worth having only while taking a block and freeing the top cost
// a few instructions, so both are inline, call nothing and store little. The next
// free byte is kept (m_Free) rather than worked out from the top's header on every
// request. A block inside the stack gets no raw word: freeing the top puts the next
// free byte back 32 bytes in front of it, where it was before the block was taken.
// m_Slow counts the live blocks for which that would be wrong or not enough, so that
// freeing the top checks one word for all of them: overflow blocks, blocks freed out
// of order, and blocks that a larger alignment moved away from the next free byte
// (kPaddedFlag; put back 32 bytes in front of them, the next free byte would creep
// up the block with every such pair of calls). The statistics are one word, the sum
// of the live blocks' size words, which carry a count bit for that. A thread without
// a stack allocator sees Detached(), so the inline paths need no null test either.
// The first version worked the free byte out from the top, wrote all three words
// and kept bytes and count in counters of their own: a block taken and freed cost
// about 70% longer.
//
// Only the owning thread calls it; other threads may read the statistics.
//
// Under AddressSanitizer the block's free space and freed data are poisoned, so
// that reading scratch memory after its free is caught as it would be on the heap;
// there the raw word is written for every block, to know what to poison.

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
    /// The one allocator of threads that have none: it has no block, serves nothing
    /// (its requests fail instead of overflowing) and exists before anything runs.
    static constexpr StackAllocator* Detached();
    /// Pops every live allocation and gives the block back.
    ~StackAllocator() override;
    /// Destroys a stack allocator the memory manager made for a thread and frees
    /// its object (label Manager).
    static void DestroyAttached(StackAllocator* stack);

    /// alignment is raised to at least 16.
    void* Allocate(size_t size, size_t alignment) override;
    /// Allocate when the request fits the block; null, and nothing done, otherwise.
    /// Calls nothing: the scratch path of the labelled entry point.
    void* TryAllocateInBlock(size_t size, size_t alignment);
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    /// True for the top, anything inside the block, and any live overflow block.
    bool Contains(const void* ptr) override;
    /// Frees ptr when it is the top (true); otherwise does nothing (false).
    bool DeallocateTop(void* ptr);
    /// DeallocateTop when nothing more than the top goes (no overflow block, no block
    /// below waiting to be popped); false, and nothing done, otherwise. Calls nothing:
    /// the scratch free of the labelled entry point.
    bool TryDeallocateTop(void* ptr);

    size_t GetAllocatedBytes() override { return LiveBytes(m_Live.load(std::memory_order_relaxed)); }
    size_t GetUsedBytesWithOverhead() override
    {
        uint64_t live = m_Live.load(std::memory_order_relaxed);
        return LiveBytes(live) + LiveCount(live) * kHeaderSize;
    }
    size_t GetReservedBytes() override { return m_BlockSize; }
    int GetAllocationCount() override { return static_cast<int>(LiveCount(m_Live.load(std::memory_order_relaxed))); }
    size_t GetBlockSize(const void* ptr) override { return SizeOf(ptr); }

    static size_t SizeOf(const void* ptr) { return static_cast<size_t>((Word(ptr, 0) >> 1) & kSizeMask); }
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
    // Size word: the freed flag in bit 0, the size in bits 1..47, kPaddedFlag in bit 48
    // and a count unit in bit 49, so that the sum of the flagless size words of the
    // live blocks (m_Live) holds twice their bytes and, from bit 49, their count. Live
    // blocks fit the address space, so the bytes never reach the count; the count is
    // kept modulo 2^15, which only a thread holding more than 32767 scratch blocks at
    // once would notice.
    static constexpr int kCountShift = 49;
    static constexpr uint64_t kCountUnit = uint64_t(1) << kCountShift;
    static constexpr uint64_t kPaddedFlag = uint64_t(1) << 48;
    static constexpr uint64_t kFlags = kPaddedFlag | 1;
    static constexpr uint64_t kSizeMask = (uint64_t(1) << 47) - 1;
    static uint64_t SizeWord(size_t size) { return (static_cast<uint64_t>(size) << 1) | kCountUnit; }
    static size_t LiveBytes(uint64_t live) { return static_cast<size_t>((live >> 1) & kSizeMask); }
    static size_t LiveCount(uint64_t live) { return static_cast<size_t>(live >> kCountShift); }

    // Smallest alignment; m_Free stays a multiple of it.
    static constexpr size_t kGrain = 16;
    // Larger requests fail: no such block fits the user address space.
    static constexpr size_t kMaxRequest = (size_t(1) << 47) - 1;

    // Through an integer: the compiler need not guess what object a caller's pointer
    // came from and warn about reading in front of it.
    static uintptr_t& Word(const void* ptr, size_t index)
    {
        return *reinterpret_cast<uintptr_t*>(reinterpret_cast<uintptr_t>(ptr) - (3 - index) * sizeof(uintptr_t));
    }
    static bool IsFreed(const void* ptr) { return (Word(ptr, 0) & 1) != 0; }
    static char* Previous(const void* ptr) { return reinterpret_cast<char*>(Word(ptr, 1)); }
    static char* RawStart(const void* ptr) { return reinterpret_cast<char*>(Word(ptr, 2)); }
    static size_t HeaderFor(size_t alignment) { return (kHeaderSize + alignment - 1) & ~(alignment - 1); }
    // The header of a block aligned to kGrain.
    static constexpr size_t kSmallestHeader = (kHeaderSize + kGrain - 1) & ~(kGrain - 1);
    static uintptr_t AlignUp(uintptr_t value, size_t alignment)
    {
        return (value + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
    }

    // word: a size word without its flags, or a difference of two.
    void AddLive(uint64_t word)
    {
        m_Live.store(m_Live.load(std::memory_order_relaxed) + word, std::memory_order_relaxed);
    }
    void RemoveLive(uint64_t word)
    {
        m_Live.store(m_Live.load(std::memory_order_relaxed) - word, std::memory_order_relaxed);
    }
    // Where the next block may start with top on top: just past it in the block,
    // nowhere while it is an overflow block.
    char* FreeAbove(const char* top) const
    {
        if (top == nullptr)
            return m_Block;
        if (!IsInBlock(top))
            return m_End;
        return reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(top) + SizeOf(top), kGrain));
    }
    void PoisonPopped(const char* top, size_t size)
    {
#if defined(__SANITIZE_ADDRESS__)
        VELTO_STACK_POISON(RawStart(top), static_cast<size_t>(top + size - RawStart(top)));
#else
        (void)top;
        (void)size;
#endif
    }
    void Pop();
    void PopSlow();
    void* AllocateOverflowBlock(size_t size, size_t alignment);
    struct DetachedTag
    {
    };
    constexpr explicit StackAllocator(DetachedTag)
        : BaseAllocator("ALLOC_TEMP_THREAD", kNoIdentifier), m_Top(nullptr), m_Free(nullptr), m_End(nullptr),
          m_BlockSize(0), m_Slow(0), m_Live(0), m_Block(nullptr)
    {
    }
    friend union DetachedStackAllocator;
    static char* AllocateOverflow(size_t total, size_t alignment);
    static void FreeOverflow(char* raw);
    bool ContainsOverflow(const void* ptr) const;

    // The fields the inline paths use come first, together.
    char* m_Top;
    // The first byte a block on top of m_Top may use, a multiple of kGrain; m_End
    // while m_Top is an overflow block, so that the next request overflows too.
    char* m_Free;
    char* m_End;
    size_t m_BlockSize;
    // Live overflow blocks, blocks freed out of order and not yet popped, and live
    // blocks with kPaddedFlag.
    size_t m_Slow;
    // Written by the owner only, read by anyone: statistics sums visit other threads.
    std::atomic<uint64_t> m_Live;
    char* m_Block;
};

// Never destroyed: threads may still free scratch memory while the process ends.
union DetachedStackAllocator
{
    constexpr DetachedStackAllocator() : stack(StackAllocator::DetachedTag{}) {}
    ~DetachedStackAllocator() {}
    StackAllocator stack;
};
constinit inline DetachedStackAllocator g_DetachedStackAllocator;

constexpr StackAllocator* StackAllocator::Detached()
{
    return &g_DetachedStackAllocator.stack;
}

inline void* StackAllocator::TryAllocateInBlock(size_t size, size_t alignment)
{
    if (alignment < kGrain)
        alignment = kGrain;
    // Below 2^63 the sums below cannot wrap around; the test needs no load.
    size_t bound = alignment <= kGrain ? size : (size | alignment);
    if (__builtin_expect(static_cast<int64_t>(bound) < 0, 0))
        return nullptr;
    size_t header = HeaderFor(alignment);
    uintptr_t start = reinterpret_cast<uintptr_t>(m_Free);
    if (alignment > kGrain)
        start = AlignUp(start, alignment);
    uintptr_t next = start + AlignUp(header + size, alignment);
    if (__builtin_expect(next >= reinterpret_cast<uintptr_t>(m_End), 0))
        return nullptr;
    char* raw = reinterpret_cast<char*>(start);
    VELTO_STACK_UNPOISON(raw, header + size);
    char* ptr = raw + header;
    uint64_t word = SizeWord(size);
    Word(ptr, 0) = word;
    if (alignment > kGrain && ptr - kSmallestHeader != m_Free)
    {
        Word(ptr, 0) = word | kPaddedFlag;
        ++m_Slow;
    }
    Word(ptr, 1) = reinterpret_cast<uintptr_t>(m_Top);
#if defined(__SANITIZE_ADDRESS__)
    Word(ptr, 2) = start;
#endif
    m_Top = ptr;
    m_Free = reinterpret_cast<char*>(next);
    AddLive(word);
    return ptr;
}

inline void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    if (void* ptr = TryAllocateInBlock(size, alignment))
        return ptr;
    return AllocateOverflowBlock(size, alignment < kGrain ? kGrain : alignment);
}

inline bool StackAllocator::TryDeallocateTop(void* ptr)
{
    char* top = m_Top;
    if (__builtin_expect(ptr != top || top == nullptr || m_Slow != 0, 0))
        return false;
    // With m_Slow at 0 no live block carries a flag.
    uint64_t word = Word(top, 0);
    m_Top = Previous(top);
    PoisonPopped(top, static_cast<size_t>((word >> 1) & kSizeMask));
    RemoveLive(word);
    m_Free = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(top) - kSmallestHeader);
    return true;
}

inline bool StackAllocator::DeallocateTop(void* ptr)
{
    if (TryDeallocateTop(ptr))
        return true;
    if (ptr != m_Top || ptr == nullptr)
        return false;
    PopSlow();
    return true;
}

inline void StackAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr || DeallocateTop(ptr))
        return;
    // The header stays readable: the pop that reclaims the block reads it.
    if (!IsFreed(ptr))
    {
        Word(ptr, 0) |= 1;
        ++m_Slow;
    }
    if (IsInBlock(ptr))
        VELTO_STACK_POISON(ptr, SizeOf(ptr));
}

inline bool StackAllocator::Contains(const void* ptr)
{
    if (m_Top == nullptr)
        return false;
    if (ptr == m_Top || IsInBlock(ptr))
        return true;
    return ContainsOverflow(ptr);
}
