/*
 * Hands out block pointers straight into the caller's array and copies ranges out of it; a block
 * that starts past the end comes back null.
 */
#include "Runtime/objects/serialize/MemoryCacheReader.h"

#include <algorithm>
#include <cstring>

void MemoryCacheReader::LockBlock(size_t block, unsigned char*& begin, unsigned char*& end)
{
    // Counted even when the block turns out null, so that lock needs its unlock too.
    m_LockCount++;
    const size_t start = block * kBlockSize;
    if (start >= m_Data.size())
    {
        begin = end = nullptr;
        return;
    }
    begin = m_Data.data() + start;
    // The last block may be short: of 300 bytes, block 1 holds 44.
    end = begin + std::min(m_Data.size() - start, kBlockSize);
}

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t count)
{
    // Cursors only ask for bytes inside the array; anything past it reads as zero.
    const size_t available = position < m_Data.size() ? std::min(count, m_Data.size() - position) : 0;
    if (available > 0)
        std::memcpy(destination, m_Data.data() + position, available);
    if (available < count)
        std::memset(static_cast<unsigned char*>(destination) + available, 0, count - available);
}
