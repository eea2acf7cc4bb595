/*
 * Implements three allocators that share one interface but differ in how memory comes back: per
 * block through the labelled heap, all at once for an arena, or not at all for a caller's buffer.
 * The arena chains blocks and bumps a position through the current one, so the first block,
 * current block and position must change together. Both bump allocators round the position up with
 * AlignUp before handing out bytes.
 */
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

#include "Runtime/core/memory/MemoryManager.h"

#include <cstdint>

namespace sarvel
{
namespace memory
{
namespace
{
uint8_t* AlignUp(uint8_t* pointer, size_t align)
{
    // align must be a power of two for the mask to work: 0x1009 with align 16 gives 0x1018, masked
    // down to 0x1010.
    const uintptr_t value = reinterpret_cast<uintptr_t>(pointer);
    return reinterpret_cast<uint8_t*>((value + align - 1) & ~(uintptr_t(align) - 1));
}
} // namespace

void* SarvelAllocator::Allocate(size_t size, size_t align)
{
    return AllocateLabelled(size, align, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void SarvelAllocator::Deallocate(void* pointer)
{
    FreeLabelled(pointer, m_Label);
}

ChainedAllocator::Block* ChainedAllocator::NewBlock(size_t usable)
{
    void* memory = AllocateLabelled(usable + kBlockOverhead, 16, kMemAnimation, kAllocateOptionNone, __FILE__,
                                    __LINE__);
    if (memory == nullptr)
        return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    // The header sits at the very front, so the block pointer is also the pointer to free.
    // kBlockOverhead already pays for the bytes skipped here, so usable bytes remain after start.
    block->start = AlignUp(static_cast<uint8_t*>(memory) + kHeaderSize, 16);
    block->size = usable;
    return block;
}

void* ChainedAllocator::Allocate(size_t size, size_t align)
{
    if (m_First == nullptr)
    {
        Block* first = NewBlock(m_BlockSize);
        if (first == nullptr)
            return nullptr;
        m_First = m_Current = first;
        m_Position = first->start;
    }
    // Room for the worst alignment padding, as the owners size their blocks by.
    const size_t left = static_cast<size_t>(m_Current->start + m_Current->size - m_Position);
    // The test ignores the actual alignment of the position: with 20 bytes left, a request for 16
    // at align 16 counts as 31 and opens a new block. The tail of the old block is then abandoned
    // until Reset.
    if (size + align - 1 > left)
    {
        Block* block = NewBlock(size > m_BlockSize ? size : m_BlockSize);
        if (block == nullptr)
            return nullptr;
        m_Current->next = block;
        m_Current = block;
        m_Position = block->start;
    }
    uint8_t* result = AlignUp(m_Position, align);
    m_Position = result + size;
    return result;
}

void* ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return nullptr;
    Block* block = NewBlock(m_First == nullptr ? size : (size > m_BlockSize ? size : m_BlockSize));
    if (block == nullptr)
        return nullptr;
    if (m_First == nullptr)
        m_First = block;
    else
        m_Current->next = block;
    m_Current = block;
    // The bytes are not consumed: the position stays at the start, so the Allocate calls that
    // follow are served from this block.
    m_Position = block->start;
    return block->start;
}

void ChainedAllocator::Reset()
{
    for (Block* block = m_First; block != nullptr;)
    {
        // The link lives inside the block, so it must be read before the block is freed.
        Block* next = block->next;
        FreeLabelled(block, kMemAnimation);
        block = next;
    }
    m_First = m_Current = nullptr;
    m_Position = nullptr;
}

void* InPlaceAllocator::Allocate(size_t size, size_t align)
{
    uint8_t* result = AlignUp(m_Position, align);
    // The first test catches an address that wrapped around. Comparing size with the remainder
    // avoids an overflowing sum: at offset 48 of 64 bytes, 16 fits and 17 gives null, with the
    // position unchanged.
    if (result < m_Position || static_cast<size_t>(result - m_Start) > m_Size ||
        size > m_Size - static_cast<size_t>(result - m_Start))
        return nullptr;
    m_Position = result + size;
    return result;
}
} // namespace memory
} // namespace sarvel
