/*
 * Grows the caller's array when a locked block ends past its size, and cuts it to the written
 * length at the end. Growth can move the storage, so pointers from an earlier lock may not outlive
 * it.
 */
#include "Runtime/objects/serialize/MemoryCacheWriter.h"

#include <algorithm>
#include <cstring>
#include <new>

void MemoryCacheWriter::LockBlock(size_t block, unsigned char*& begin, unsigned char*& end)
{
    m_LockCount++;
    const size_t blockEnd = (block + 1) * kBlockSize;
    if (blockEnd > m_Data.size())
    {
        // Doubling keeps a long run of small blocks linear in copies.
        const size_t capacity = m_Data.capacity();
        if (blockEnd > capacity)
        {
            // With a capacity of 1024, a block ending at 1280 reserves 2048, and one ending at
            // 4096 reserves exactly 4096.
            const size_t wanted = blockEnd < capacity * 2 ? capacity * 2 : blockEnd;
            if (!m_Data.reserve(wanted))
            {
                begin = end = nullptr;
                return;
            }
        }
        m_Data.resize_uninitialized(blockEnd);
    }
    begin = m_Data.data() + block * kBlockSize;
    end = begin + kBlockSize;
}

bool MemoryCacheWriter::CompleteWriting(size_t count)
{
    if (count > m_Data.size() && !m_Data.reserve(count))
        return false;
    m_Data.resize_uninitialized(count);
    if (m_Data.owns_data() && m_Data.capacity() != count)
    {
        dynamic_array<UInt8> exact(m_Data.get_memory_label());
        // A count of 0 skips the copy and swaps in an empty array.
        if (count > 0)
        {
            if (!exact.reserve(count))
                return true; // the bytes are all there, only the trim is lost
            exact.resize_uninitialized(count);
            std::memcpy(exact.data(), m_Data.data(), count);
        }
        m_Data.swap(exact);
    }
    return true;
}
