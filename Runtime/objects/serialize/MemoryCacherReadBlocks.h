#pragma once
// Serialized data held in memory blocks of a downloaded archive, read in place.
// The block pointers and their memory belong to the archive.

#include "Runtime/objects/serialize/CacheReaderBase.h"

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    /// blocks[i] holds bytes [i x blockSize, (i + 1) x blockSize) of length bytes.
    /// Archives use 102400-byte blocks.
    MemoryCacherReadBlocks(unsigned char** blocks, size_t length, size_t blockSize);

    void DirectRead(void* destination, size_t position, size_t count) override;
    void LockBlock(size_t block, unsigned char*& begin, unsigned char*& end) override;
    void UnlockBlock(size_t) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    unsigned char* GetAddressOfMemory() override { return m_Blocks != nullptr ? m_Blocks[0] : nullptr; }

private:
    unsigned char** m_Blocks;
    size_t m_Length;
    size_t m_BlockSize;
};
