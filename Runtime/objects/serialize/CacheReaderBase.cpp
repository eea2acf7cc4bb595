/*
 * Supplies what a block source can do without knowing its storage: a reporting default for memory
 * access, and a range copy that holds one block lock at a time.
 */
#include "Runtime/objects/serialize/CacheReaderBase.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cstring>

unsigned char* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void CacheReaderBase::ReadRange(CacheReaderBase& source, void* destination, size_t position, size_t count)
{
    if (count == 0)
        return;
    unsigned char* out = static_cast<unsigned char*>(destination);
    const size_t blockSize = source.GetBlockSize();
    const size_t end = position + count;
    // Using end - 1 keeps a range that ends on a block boundary from locking the next block. With
    // 256-byte blocks, 10 bytes at 250 take 6 from block 0 and 4 from block 1.
    for (size_t block = position / blockSize; block <= (end - 1) / blockSize; ++block)
    {
        unsigned char* begin = nullptr;
        unsigned char* blockEnd = nullptr;
        source.LockBlock(block, begin, blockEnd);
        const size_t blockStart = block * blockSize;
        const size_t from = std::max(position, blockStart);
        const size_t to = std::min(end, blockStart + blockSize);
        const size_t available = begin != nullptr ? static_cast<size_t>(blockEnd - begin) : 0;
        // A short block (end of the source) leaves the rest of the range zero.
        const size_t haveTo = std::min(to, blockStart + available);
        if (haveTo > from)
            std::memcpy(out + (from - position), begin + (from - blockStart), haveTo - from);
        // When the block's data stops before from, haveTo is below from and the whole piece is
        // zeroed.
        if (to > std::max(from, haveTo))
            std::memset(out + (std::max(from, haveTo) - position), 0, to - std::max(from, haveTo));
        source.UnlockBlock(block);
    }
}
