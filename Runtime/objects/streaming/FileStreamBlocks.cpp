#include "Runtime/objects/streaming/FileStreamBlocks.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/streaming/Crc32.h"

#include <algorithm>
#include <cstring>

FileStreamBlocks::~FileStreamBlocks()
{
    if (m_Blocks == nullptr)
        return;
    for (size_t i = 0; i < m_BlockCount; ++i)
        FreeLabelled(m_Blocks[i], kMemFile);
    FreeLabelled(m_Blocks, kMemFile);
}

bool FileStreamBlocks::Allocate(UInt32 size, std::string& error)
{
    if (m_Blocks != nullptr)
        return true;
    const size_t count = size / kBlockSize + 1;
    m_Blocks = static_cast<UInt8**>(AllocateLabelled(count * sizeof(UInt8*), alignof(UInt8*), kMemFile,
                                                     kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_Blocks == nullptr)
    {
        PrintConsole("Could not allocate decompress buffer blocks array (size %d)\n", static_cast<int>(size));
        error = FormatString("Could not allocate decompress buffer blocks array (size %d)", static_cast<int>(size));
        return false;
    }
    std::fill(m_Blocks, m_Blocks + count, nullptr);
    m_BlockCount = count;
    m_Size = size;
    return true;
}

bool FileStreamBlocks::Write(UInt32 position, const UInt8* bytes, size_t length, std::string& error)
{
    if (m_Blocks == nullptr || position > m_Size || length > m_Size - position)
    {
        error = "Decoded data does not fit its declared size.";
        return false;
    }
    size_t at = position;
    while (length > 0)
    {
        const size_t index = at / kBlockSize;
        const size_t inBlock = at % kBlockSize;
        const size_t count = std::min(length, kBlockSize - inBlock);
        if (m_Blocks[index] == nullptr)
        {
            m_Blocks[index] = static_cast<UInt8*>(AllocateLabelled(
                kBlockSize, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
            if (m_Blocks[index] == nullptr)
            {
                PrintConsole("Could not allocate small decompress buffer block (size %d)\n",
                             static_cast<int>(kBlockSize));
                error = FormatString("Could not allocate small decompress buffer block (size %d)",
                                     static_cast<int>(kBlockSize));
                return false;
            }
        }
        std::memcpy(m_Blocks[index] + inBlock, bytes, count);
        bytes += count;
        at += count;
        length -= count;
    }
    return true;
}

UInt32 FileStreamBlocks::UpdateCrc(UInt32 crc, UInt32 start, UInt32 end) const
{
    size_t at = start;
    while (at < end && m_Blocks != nullptr)
    {
        const size_t index = at / kBlockSize;
        const size_t inBlock = at % kBlockSize;
        const size_t count = std::min<size_t>(end - at, kBlockSize - inBlock);
        if (m_Blocks[index] == nullptr)
            break;
        crc = Crc32Update(crc, m_Blocks[index] + inBlock, count);
        at += count;
    }
    return crc;
}
