#pragma once
// A write target made of separate 256-byte blocks, so that a cursor never
// moves bytes already written when the data grows. Object cloning writes one
// object after the other into the same writer: the blocks stay allocated from
// one object to the next and completing trims them to what was written. The
// blocks are read back in place through MemoryCacherReadBlocks.

#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/CacheWriterBase.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kBlockSize = 256;

    /// Blocks and the pointer array live under label; room for reservedBlocks
    /// pointers is made at once.
    explicit BlockMemoryCacheWriter(MemoryLabel label, size_t reservedBlocks = 0);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    /// count is the size from now on; exactly count / 256 + 1 blocks are kept, so
    /// that a reader may lock the block holding the end position. False when a
    /// missing block could not be had.
    bool CompleteWriting(size_t count) override;
    /// Makes sure blocks 0 to block exist. Null begin and end when one cannot be had.
    void LockBlock(size_t block, unsigned char*& begin, unsigned char*& end) override;
    void UnlockBlock(size_t) override { m_LockCount--; }
    size_t GetBlockSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Size; }
    // GetAddressOfMemory: the blocks are not one piece of memory, so the
    // reporting default stays.

    /// The block pointers, block i holding bytes [i x 256, (i + 1) x 256).
    unsigned char** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int GetLockCount() const { return m_LockCount; }

private:
    /// Allocates blocks up to count; false when memory ran out.
    bool GrowTo(size_t count);
    void ShrinkTo(size_t count);

    size_t m_Size = 0;
    int m_LockCount = 0;
    MemoryLabel m_Label;
    dynamic_array<unsigned char*> m_Blocks;
};
