#pragma once
// A source of serialized bytes handed out in fixed-size blocks. A cursor
// (CachedReader) locks the block it reads from and unlocks it when it moves on;
// the source decides what locking costs (a cache of file blocks, or nothing for
// memory). Sources keep no lock of their own: their owner serialises access.

#include <cstddef>
#include <string>

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    /// Copies count bytes at position into destination without locking a block.
    virtual void DirectRead(void* destination, size_t position, size_t count) = 0;
    /// Makes a block available. end = begin + block size, less for the last block;
    /// both are null (or equal) for a block the source does not have.
    virtual void LockBlock(size_t block, unsigned char*& begin, unsigned char*& end) = 0;
    virtual void UnlockBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    /// The path shown in messages about this source.
    virtual std::string GetPathName() const = 0;
    /// Total bytes of the source.
    virtual size_t GetFileLength() const = 0;
    /// The data when it is one piece of memory; reports and gives null otherwise.
    virtual unsigned char* GetAddressOfMemory();
    /// The regular file whose bytes the source serves at the same positions,
    /// which a reader may map in place of a copy; null when there is none.
    virtual const std::string* GetFilePath() const { return nullptr; }

    /// Copies [position, position + count) block by block through LockBlock, for
    /// headers and metadata read outside a cursor. Bytes the source lacks read as zero.
    static void ReadRange(CacheReaderBase& source, void* destination, size_t position, size_t count);
};
