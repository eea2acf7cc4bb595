#pragma once
// A pool of fixed-size blocks carved from labelled chunks. A free block's
// first word links it to the next free one, so freeing and allocating is a
// list push and pop, and the last block freed is the first handed out again.
// A pool has no lock: its owner serialises the use.

#include "Runtime/core/memory/MemoryLabels.h"

#include <cstddef>
#include <vector>

class BlockPool
{
public:
    /// Chunks are chunkSize bytes from AllocateLabelled under label, taken on
    /// demand. The block size is rounded up to a multiple of the pointer size
    /// (at least one pointer), so every block can hold the free-list link and
    /// keeps pointer alignment; a chunk holds at least one block. The name is
    /// for the caller's reading only and is not kept.
    BlockPool(const char* name, size_t blockSize, size_t chunkSize, MemoryLabel label);
    /// Frees every chunk: blocks still in use become invalid.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// One block, or null when no chunk can be had (reported).
    void* Allocate() { return Allocate(m_BlockSize); }
    /// Null (and reported) when size exceeds the block size.
    void* Allocate(size_t size);
    /// Returns a block of this pool; null is ignored.
    void Deallocate(void* block);
    /// Frees every chunk and forgets every block.
    void DeallocateAll();

    size_t GetBlockSize() const { return m_BlockSize; }
    size_t GetChunkSize() const { return m_ChunkSize; }
    size_t GetBlocksPerChunk() const { return m_BlocksPerChunk; }
    size_t GetChunkCount() const { return m_Chunks.size(); }

private:
    void AddChunk();

    size_t m_BlockSize;
    size_t m_ChunkSize;
    size_t m_BlocksPerChunk;
    std::vector<void*> m_Chunks;
    void* m_FreeList = nullptr;
    bool m_AllocateOnDemand = true;
    MemoryLabel m_Label;
};

/// Enters a pool in the process-wide list. The list owns it from then on: at
/// exit every listed pool is emptied, destroyed and freed, so the pool must
/// have been made with VELTO_NEW (any label) or plain new.
void RegisterBlockPool(BlockPool* pool);
/// Pools in the list.
int GetRegisteredBlockPoolCount();
/// Empties, destroys and frees every listed pool, then the list. Runs among
/// the static cleanups at exit.
void DestroyRegisteredBlockPools();
