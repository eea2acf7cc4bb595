/*
 * The slower half of a bump allocator: setup and teardown, overflow to the heap, resizing, and
 * pops that involve marked, padded or overflow blocks. Live blocks form a list from m_Top down
 * through their headers. The paths here must leave m_Top, m_Free, m_Slow and m_Live in agreement,
 * because the inline paths rely on them.
 */
#include "Runtime/core/memory/StackAllocator.h"

#include "Runtime/core/memory/LowLevelAllocator.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

StackAllocator::StackAllocator(size_t blockSize, const char* name)
    : BaseAllocator(name), m_Top(nullptr), m_Free(nullptr), m_End(nullptr), m_BlockSize(0), m_Slow(0), m_Live(0),
      m_Block(static_cast<char*>(LowLevelAllocator::Malloc(blockSize)))
{
    // Without a block the size is 0, so IsInBlock matches nothing and the inline test refuses each
    // request.
    m_BlockSize = m_Block ? blockSize : 0;
    m_Free = m_Block;
    m_End = m_Block + m_BlockSize;
    VELTO_STACK_POISON(m_Block, m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    while (m_Top != nullptr)
        Pop();
    // Pop does not uncount the marks of blocks freed out of order; only PopSlow does.
    m_Slow = 0;
    VELTO_STACK_UNPOISON(m_Block, m_BlockSize);
    LowLevelAllocator::Free(m_Block);
}

void StackAllocator::DestroyAttached(StackAllocator* stack)
{
    stack->~StackAllocator();
    FreeLabelled(stack, kMemManager);
}

char* StackAllocator::AllocateOverflow(size_t total, size_t alignment)
{
    return static_cast<char*>(AllocateLabelled(total, alignment, kMemTempOverflow, kAllocateOptionNone, "", 61));
}

void StackAllocator::FreeOverflow(char* raw)
{
    FreeLabelled(raw, kMemTempOverflow);
}

void StackAllocator::Pop()
{
    char* top = m_Top;
    size_t size = SizeOf(top);
    uint64_t word = Word(top, 0);
    m_Top = Previous(top);
    // m_Live was given the word without flags, so they are stripped before subtracting.
    RemoveLive(word & ~kFlags);
    if ((word & kPaddedFlag) != 0)
        --m_Slow;
    if (IsInBlock(top))
    {
        PoisonPopped(top, size);
    }
    else
    {
        --m_Slow;
        FreeOverflow(RawStart(top));
    }
    // Gives the same place the allocation computed: a 100-byte block at offset 32 of an aligned
    // stack ends at 132, so the next starts at 144.
    m_Free = FreeAbove(m_Top);
}

// More than the inline pop: the top is an overflow or padded block, or marked blocks
// wait below it.
__attribute__((noinline)) void StackAllocator::PopSlow()
{
    Pop();
    // With A, B and C live, freeing B only marks it; freeing C then pops C and B here and stops at
    // A.
    while (m_Top != nullptr && IsFreed(m_Top))
    {
        --m_Slow;
        Pop();
    }
}

// Everything the block cannot take: the heap serves it, and the blocks on top of it.
__attribute__((noinline)) void* StackAllocator::AllocateOverflowBlock(size_t size, size_t alignment)
{
    // The OR tests both limits at once. Detached() is shared between threads, so it must fail
    // before any field is written.
    if ((size | alignment) > kMaxRequest || this == Detached())
        return nullptr;
    size_t header = HeaderFor(alignment);
    // Size 100 at alignment 64 gives a 64-byte header and a total of 192.
    char* raw = AllocateOverflow(AlignUp(header + size, alignment), alignment);
    if (raw == nullptr)
        return nullptr;
    char* ptr = raw + header;
    Word(ptr, 0) = SizeWord(size);
    Word(ptr, 1) = reinterpret_cast<uintptr_t>(m_Top);
    Word(ptr, 2) = reinterpret_cast<uintptr_t>(raw);
    m_Top = ptr;
    m_Free = m_End;
    ++m_Slow;
    AddLive(SizeWord(size));
    return ptr;
}

// Overflow blocks sit at the top of the list, above every block in the stack.
bool StackAllocator::ContainsOverflow(const void* ptr) const
{
    for (char* at = m_Top; at != nullptr && !IsInBlock(at); at = Previous(at))
    {
        if (at == ptr)
            return true;
    }
    return false;
}

void* StackAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (alignment < kGrain)
        alignment = kGrain;
    if ((size | alignment) > kMaxRequest)
        return nullptr;
    size_t oldSize = SizeOf(ptr);
    // Wraps when shrinking, which unsigned addition undoes: 100 to 40 bytes takes 120 off m_Live,
    // twice the 60 bytes, and the count units cancel.
    uint64_t delta = SizeWord(size) - SizeWord(oldSize);
    bool inBlock = IsInBlock(ptr);
    bool aligned = reinterpret_cast<uintptr_t>(ptr) % alignment == 0;

    // Any aligned block can shrink where it is, but only the top can grow, since the next block
    // starts right behind the others.
    if (inBlock && aligned && (size <= oldSize || ptr == m_Top))
    {
        // Room from ptr to the end of the block.
        int64_t end = static_cast<int64_t>(AlignUp(reinterpret_cast<uintptr_t>(ptr) + oldSize, alignment) -
                                           reinterpret_cast<uintptr_t>(m_Block));
        if (static_cast<int64_t>(size) < static_cast<int64_t>(m_BlockSize) - end + static_cast<int64_t>(oldSize))
        {
            // The flags stay because m_Slow still counts them.
            Word(ptr, 0) = SizeWord(size) | (Word(ptr, 0) & kFlags);
            AddLive(delta);
            if (ptr == m_Top)
                m_Free = reinterpret_cast<char*>(AlignUp(reinterpret_cast<uintptr_t>(ptr) + size, kGrain));
            if (size > oldSize)
                VELTO_STACK_UNPOISON(static_cast<char*>(ptr) + oldSize, size - oldSize);
            else
                VELTO_STACK_POISON(static_cast<char*>(ptr) + size, oldSize - size);
            return ptr;
        }
    }

    char* raw = inBlock ? nullptr : RawStart(ptr);
    size_t header = static_cast<size_t>(static_cast<char*>(ptr) - raw);
    // An overflow block keeps its header length, so that must be a multiple of the new alignment:
    // a 32-byte header cannot serve alignment 64.
    if (inBlock || header % alignment != 0)
    {
        void* moved = Allocate(size, alignment);
        if (moved == nullptr)
            return nullptr;
        std::memcpy(moved, ptr, oldSize < size ? oldSize : size);
        // The new block now lies above the old one, so the old one is only marked and waits for a
        // later pop.
        Deallocate(ptr);
        return moved;
    }

    // An overflow block is resized by the heap; its header moves with the data.
    char* newRaw = static_cast<char*>(ReallocateLabelled(raw, AlignUp(header + size, alignment), alignment,
                                                         kMemTempOverflow, kAllocateOptionNone, "", 102));
    if (newRaw == nullptr)
        return nullptr;
    char* moved = newRaw + header;
    // The new size word drops the freed mark, so its share of m_Slow goes too.
    if (IsFreed(moved))
        --m_Slow;
    Word(moved, 0) = SizeWord(size);
    Word(moved, 2) = reinterpret_cast<uintptr_t>(newRaw);
    AddLive(delta);
    if (ptr == m_Top)
    {
        m_Top = moved;
        return moved;
    }
    for (char* at = m_Top; at != nullptr && !IsInBlock(at); at = Previous(at))
    {
        if (Previous(at) == ptr)
        {
            // The block above still points at the old address; unpatched, a later pop would follow
            // it into memory the heap took back.
            Word(at, 1) = reinterpret_cast<uintptr_t>(moved);
            return moved;
        }
    }
    ReportLogEntry("Allocation no found in temp allocation list", 0, __FILE__, __LINE__, kLogModeInternalError);
    return moved;
}
