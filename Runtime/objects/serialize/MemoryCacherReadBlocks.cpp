/*
 * Gives access to data split over separate blocks: a lock returns the block's own memory without
 * copying, and range reads go through ReadRange.
 */
#include "Runtime/objects/serialize/MemoryCacherReadBlocks.h"

#include <algorithm>

// A block size of 0 becomes 1, so GetBlockSize never returns 0.
MemoryCacherReadBlocks::MemoryCacherReadBlocks(unsigned char** blocks, size_t length, size_t blockSize)
    : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize > 0 ? blockSize : 1)
{
}

void MemoryCacherReadBlocks::LockBlock(size_t block, unsigned char*& begin, unsigned char*& end)
{
    const size_t start = block * m_BlockSize;
    if (m_Blocks == nullptr || start >= m_Length)
    {
        begin = end = nullptr;
        return;
    }
    begin = m_Blocks[block];
    // With 250 bytes in blocks of 100, block 2 ends after 50.
    end = begin + std::min(m_BlockSize, m_Length - start);
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t count)
{
    ReadRange(*this, destination, position, count);
}
