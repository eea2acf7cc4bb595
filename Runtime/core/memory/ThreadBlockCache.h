#pragma once
// Freed system-heap blocks kept per thread in front of the C library, for the
// general heaps. A block a general heap frees goes on its thread's list for its
// size class, and the next request of that class on the same thread takes it back
// without a call into the C library.
//
// The general heap's own work per block (header, ownership record, statistics) is
// about what glibc's malloc and free cost together, so with glibc underneath it
// ran at two to three times malloc's time. glibc's own thread cache covers blocks
// up to about 1 KiB only; larger ones take its locked bins.
//
// Size classes: 16-byte steps up to 128 bytes, four per power of two above. A
// class's blocks are asked of the system heap at the class size, so any block on a
// list serves any request of its class; a block whose recorded size is not a class
// size (one that was resized) is never kept. A thread keeps at most kBudget bytes;
// past that, freed blocks go back to the C library. A block may be freed on another
// thread than the one that took it: it joins the freeing thread's lists.
//
// The blocks go back to the C library when the thread detaches from the memory
// manager, and at the thread's end whatever it kept since. Under the sanitizers
// nothing is kept, so that the checker sees the life of every block.

#include "Runtime/core/memory/LowLevelAllocator.h"

#include <array>
#include <cstddef>

template <size_t count>
constexpr std::array<size_t, count> MakeThreadBlockClassSizes()
{
    std::array<size_t, count> sizes{};
    // Class 0 would hold empty blocks, which have no room for the list link.
    sizes[0] = ~size_t(0);
    for (size_t c = 1; c <= 8; ++c)
        sizes[c] = c * 16;
    for (size_t c = 9; c < count; ++c)
    {
        size_t high = 7 + (c - 9) / 4;
        sizes[c] = (size_t(1) << high) + ((c - 9) % 4 + 1) * (size_t(1) << (high - 2));
    }
    return sizes;
}

template <size_t steps, size_t count>
constexpr std::array<unsigned char, steps> MakeThreadBlockClassOfStep(const std::array<size_t, count>& sizes)
{
    std::array<unsigned char, steps> classes{};
    size_t c = 1;
    for (size_t step = 0; step < steps; ++step)
    {
        while (sizes[c] < (step + 1) * 16)
            ++c;
        classes[step] = static_cast<unsigned char>(c);
    }
    return classes;
}

class ThreadBlockCache
{
public:
#if defined(VELTO_SANITIZED)
    static constexpr bool kEnabled = false;
#else
    static constexpr bool kEnabled = true;
#endif
    /// Largest block kept, in bytes of LowLevelAllocator size.
    static constexpr size_t kMaxBlockSize = 32 * 1024;
    /// Bytes of blocks one thread keeps at most.
    static constexpr size_t kBudget = 128 * 1024;

    /// Class of a size 1..kMaxBlockSize.
    static size_t ClassOf(size_t size) { return kClassOfStep[(size - 1) >> 4]; }
    /// Bytes of every block of class c: at least any size of the class.
    static size_t ClassSize(size_t c) { return kClassSizes[c]; }

    /// A LowLevelAllocator block of ClassSize(c) bytes: one the calling thread
    /// kept, or a new one. Null when the system has no memory.
    static void* Allocate(size_t c)
    {
        void* block = TryAllocate(c);
        return __builtin_expect(block != nullptr, 1) ? block : LowLevelAllocator::Malloc(ClassSize(c));
    }
    /// A block of class c the calling thread kept, or null; asks nothing of the heap.
    static void* TryAllocate(size_t c)
    {
        State& state = t_State;
        void* block = state.heads[c];
        if (__builtin_expect(block != nullptr, 1))
        {
            state.heads[c] = *static_cast<void**>(block);
            state.bytes -= ClassSize(c);
        }
        return block;
    }
    /// Keeps a LowLevelAllocator block when its size is a class size and the
    /// thread has room; false, and nothing done, otherwise.
    static bool TryKeep(void* block)
    {
        size_t size = LowLevelAllocator::GetSize(block);
        if (size - 1 >= kMaxBlockSize)
            return false;
        size_t c = ClassOf(size);
        State& state = t_State;
        size_t bytes = state.bytes + size;
        if (ClassSize(c) != size || bytes > kBudget)
            return false;
        *static_cast<void**>(block) = state.heads[c];
        state.heads[c] = block;
        state.bytes = bytes;
        return true;
    }
    /// Takes back any LowLevelAllocator block: kept for the calling thread when
    /// its size is a class size and there is room, freed otherwise.
    static void Free(void* block)
    {
        if (TryKeep(block))
            return;
        FreeRefused(block);
    }
    /// The rest of Free, for a block TryKeep has just refused: kept when it is
    /// the thread's first, freed otherwise. A heap that tried TryKeep itself
    /// calls this rather than Free, which would try it again.
    static void FreeRefused(void* block)
    {
        if (__builtin_expect(t_State.bytes == kUnarmed, 0))
        {
            size_t size = LowLevelAllocator::GetSize(block);
            if (size - 1 < kMaxBlockSize && ClassSize(ClassOf(size)) == size && KeepFirst(block, ClassOf(size)))
                return;
        }
        LowLevelAllocator::Free(block);
    }

    /// Frees every block the calling thread keeps; it may keep blocks again after.
    static void ReleaseThread();
    /// Bytes of blocks the calling thread keeps.
    static size_t GetThreadBytes();

private:
    static constexpr size_t kClassCount = 41;
    static constexpr std::array<size_t, kClassCount> kClassSizes = MakeThreadBlockClassSizes<kClassCount>();
    static_assert(kClassSizes[kClassCount - 1] == kMaxBlockSize);
    // Class sizes are multiples of 16: one entry per 16-byte step of size - 1.
    static constexpr std::array<unsigned char, kMaxBlockSize / 16> kClassOfStep =
        MakeThreadBlockClassOfStep<kMaxBlockSize / 16>(kClassSizes);

    // The byte count doubles as the thread's state: before its first block and after
    // its end it lies above any budget, so that the one check of the fast path sends
    // those cases to KeepFirst.
    static constexpr size_t kUnarmed = ~size_t(0) / 4;
    static constexpr size_t kClosed = ~size_t(0) / 2;

    struct State
    {
        void* heads[kClassCount];
        size_t bytes;
    };

    // The thread's first block also arms the release at the thread's end.
    static bool KeepFirst(void* block, size_t c);
    struct ThreadEnd;

    static inline constinit thread_local State t_State{{}, kUnarmed};
};
