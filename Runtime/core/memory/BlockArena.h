#pragma once
// Memory for many small objects that all go at once: each request is carved
// from the current block, and a new block is added when the next request does
// not fit. Nothing is freed one by one; Reset keeps the first block for the
// next round. No lock: its owner serialises the use.

#include "Runtime/core/memory/MemoryLabels.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <cstddef>

class BlockArena
{
public:
    static constexpr size_t kDefaultBlockSize = 8192;

    /// Blocks of blockSize bytes from the allocator under label, taken on demand.
    explicit BlockArena(MemoryLabel label, size_t blockSize = kDefaultBlockSize);
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    /// size bytes at a multiple of alignment (a power of two), valid until Reset
    /// or the arena's end. A request larger than a block gets a block of its own
    /// size. Null (reported) when no memory can be had or the alignment is not a
    /// power of two.
    void* Allocate(size_t size, size_t alignment = alignof(std::max_align_t));
    /// Frees every block but the first and hands it out again from its start.
    void Reset();

    size_t GetBlockCount() const { return m_Blocks.size(); }
    size_t GetBlockSize() const { return m_BlockSize; }

private:
    struct Block
    {
        char* memory;
        size_t size;
    };
    bool AddBlock(size_t size);

    dynamic_array<Block> m_Blocks;
    MemoryLabel m_Label;
    size_t m_BlockSize;
    size_t m_Used = 0; // bytes handed out of the last block
};
