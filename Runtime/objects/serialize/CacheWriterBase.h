#pragma once
// A sink of serialized bytes taken in fixed-size blocks; the counterpart of
// CacheReaderBase for CachedWriter.

#include <cstddef>
#include <string>

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    /// The writer is done; count is the number of bytes written. True on success.
    virtual bool CompleteWriting(size_t count) = 0;
    /// No writer of the player streams its output elsewhere.
    virtual bool WriteIsStreamed() const { return false; }
    /// Makes a block writable: end = begin + block size.
    virtual void LockBlock(size_t block, unsigned char*& begin, unsigned char*& end) = 0;
    virtual void UnlockBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    /// Reports and gives null unless the sink is one piece of memory.
    virtual unsigned char* GetAddressOfMemory();
};
