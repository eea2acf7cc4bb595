#pragma once
// The decoded data of a memory-backed web stream reader, in blocks of 102400
// bytes so that the serialized files inside can be read straight from them.
// The block table is sized for the whole data at once, but each block is
// allocated only when data first reaches it: a size claimed by a header costs
// nothing until the bytes arrive.
//
// One thread writes; others may read the bytes below a count the writer has
// published after writing them (the table and its blocks do not move).

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <string>

class FileStreamBlocks
{
public:
    static constexpr size_t kBlockSize = 102400;

    FileStreamBlocks() = default;
    ~FileStreamBlocks();
    FileStreamBlocks(const FileStreamBlocks&) = delete;
    FileStreamBlocks& operator=(const FileStreamBlocks&) = delete;

    /// Makes the table for size bytes (size / kBlockSize + 1 blocks). False,
    /// with the console told and error set, when it cannot be allocated.
    bool Allocate(UInt32 size, std::string& error);
    bool IsAllocated() const { return m_Blocks != nullptr; }

    /// Copies the bytes to position onward, across block boundaries. The range
    /// must lie inside the allocated size (false otherwise). False, with error
    /// set, when a block cannot be allocated; nothing is then copied past it.
    bool Write(UInt32 position, const UInt8* bytes, size_t length, std::string& error);

    /// The table, for the persistent manager's memory streams; null before Allocate.
    UInt8** GetBlocks() const { return m_Blocks; }
    /// The first block, null while nothing was written.
    const UInt8* GetFirstBlock() const { return m_Blocks != nullptr ? m_Blocks[0] : nullptr; }
    /// The running CRC-32 register after [start, end), which must be written.
    UInt32 UpdateCrc(UInt32 crc, UInt32 start, UInt32 end) const;

private:
    UInt8** m_Blocks = nullptr;
    size_t m_BlockCount = 0;
    UInt32 m_Size = 0;
};
