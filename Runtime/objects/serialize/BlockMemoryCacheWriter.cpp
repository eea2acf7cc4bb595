/*
 * Stores written bytes in separately allocated 256-byte blocks, found through an array of pointers
 * that alone may be reallocated. LockBlock grows the array on demand, CompleteWriting trims it to
 * the final size, and the destructor frees the rest. Blocks come and go only at the back, so a
 * block keeps its address while it exists.
 */
#include "Runtime/objects/serialize/BlockMemoryCacheWriter.h"

#include "Runtime/core/memory/MemoryManager.h"

namespace
{
constexpr size_t kBlockAlignment = 16;
}

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label, size_t reservedBlocks)
    : m_Label(label), m_Blocks(label)
{
    if (reservedBlocks > 0)
        m_Blocks.reserve(reservedBlocks);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    // The blocks go first, because the array holds the pointers needed to free them.
    ShrinkTo(0);
    m_Blocks.clear_dealloc();
}

bool BlockMemoryCacheWriter::GrowTo(size_t count)
{
    while (m_Blocks.size() < count)
    {
        // Grow the pointer array first, so that a new block is never lost.
        if (m_Blocks.size() == m_Blocks.capacity() &&
            !m_Blocks.reserve(m_Blocks.capacity() == 0 ? 1 : m_Blocks.capacity() * 2))
            return false;
        void* block = AllocateLabelled(kBlockSize, kBlockAlignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (block == nullptr)
            return false;
        m_Blocks.push_back(static_cast<unsigned char*>(block));
    }
    return true;
}

void BlockMemoryCacheWriter::ShrinkTo(size_t count)
{
    // From the back: scratch memory is a stack.
    while (m_Blocks.size() > count)
    {
        FreeLabelled(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
}

void BlockMemoryCacheWriter::LockBlock(size_t block, unsigned char*& begin, unsigned char*& end)
{
    // Counted even when growing fails, so the caller's UnlockBlock still balances it.
    m_LockCount++;
    if (!GrowTo(block + 1))
    {
        begin = end = nullptr;
        return;
    }
    begin = m_Blocks[block];
    end = begin + kBlockSize;
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t count)
{
    m_Size = count;
    // 255 bytes keep one block, 256 keep two, and 0 still keep one.
    const size_t kept = count / kBlockSize + 1;
    ShrinkTo(kept);
    return GrowTo(kept);
}
