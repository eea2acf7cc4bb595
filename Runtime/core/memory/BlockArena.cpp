/*
 * Carves requests from the last block by moving m_Used forward, and calls AddBlock when the
 * request does not fit there. Only the last block is ever carved from, so space left in earlier
 * ones stays unused until Reset or destruction frees them.
 */
#include "Runtime/core/memory/BlockArena.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstdint>

BlockArena::BlockArena(MemoryLabel label, size_t blockSize)
    : m_Blocks(kMemPoolAlloc), m_Label(label), m_BlockSize(blockSize > 0 ? blockSize : kDefaultBlockSize)
{
}

BlockArena::~BlockArena()
{
    for (const Block& block : m_Blocks)
        FreeLabelled(block.memory, m_Label);
}

bool BlockArena::AddBlock(size_t size)
{
    void* memory = AllocateLabelled(size, alignof(std::max_align_t), m_Label, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
    {
        ErrorString(FormatString("BlockArena: out of memory for a block of %zu bytes", size));
        return false;
    }
    m_Blocks.push_back(Block{static_cast<char*>(memory), size});
    // m_Used refers to the last block, so it restarts with each new one. On failure above it is
    // untouched and the old block can still serve smaller requests.
    m_Used = 0;
    return true;
}

void* BlockArena::Allocate(size_t size, size_t alignment)
{
    // Zero needs its own test because it passes the bit test and would then be a divisor in
    // placeIn.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
    {
        ErrorString(FormatString("BlockArena: alignment %zu is not a power of two", alignment));
        return nullptr;
    }
    // Where the request would start in the last block, aligned from its address.
    auto placeIn = [&](const Block& block) -> size_t {
        const uintptr_t start = reinterpret_cast<uintptr_t>(block.memory) + m_Used;
        // A start of 4101 with alignment 16 leaves remainder 5, so 11 bytes are skipped. The outer
        // remainder turns a full 16 into 0 when the start is already aligned.
        return m_Used + size_t((alignment - start % alignment) % alignment);
    };
    if (!m_Blocks.empty())
    {
        const Block& last = m_Blocks.back();
        const size_t offset = placeIn(last);
        // Comparing against the space left avoids the overflow that offset + size could have with
        // a huge size.
        if (offset <= last.size && size <= last.size - offset)
        {
            m_Used = offset + size;
            return last.memory + offset;
        }
    }
    // A fresh block's start is aligned to max_align_t; a larger alignment may
    // need up to alignment - 1 bytes of padding.
    const size_t padding = alignment > alignof(std::max_align_t) ? alignment - 1 : 0;
    const size_t needed = size + padding;
    // A sum smaller than size means the addition wrapped, and the request fails before a block is
    // taken.
    if (needed < size || !AddBlock(needed > m_BlockSize ? needed : m_BlockSize))
        return nullptr;
    const Block& fresh = m_Blocks.back();
    const size_t offset = placeIn(fresh);
    m_Used = offset + size;
    return fresh.memory + offset;
}

void BlockArena::Reset()
{
    if (m_Blocks.empty())
        return;
    const size_t kept = 1;
    for (size_t i = kept; i < m_Blocks.size(); ++i)
        FreeLabelled(m_Blocks[i].memory, m_Label);
    m_Blocks.resize_uninitialized(kept);
    m_Used = 0;
}
