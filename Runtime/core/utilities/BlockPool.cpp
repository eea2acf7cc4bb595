/*
 * Hands out equal blocks from larger chunks and keeps the process-wide list of pools that is torn
 * down at exit. Allocate pops the free list, calling AddChunk only when it is empty, and
 * Deallocate pushes back onto it. Chunks return to the memory manager together, through
 * DeallocateAll, which both the destructor and DestroyRegisteredBlockPools call. RegisterBlockPool
 * makes the list on demand, so it need not wait for the static set-up.
 */
#include "Runtime/core/utilities/BlockPool.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/StaticInitList.h"

#include <cstring>

namespace
{
// Blocks link through their first word, so a block is at least a pointer and
// a whole number of pointers: a 20-byte block would leave every other link
// misaligned on a 64-bit machine.
size_t RoundBlockSize(size_t size)
{
    const size_t word = sizeof(void*);
    if (size < word)
        return word;
    // With 8-byte pointers, 20 gives (20 + 7) / 8 * 8 = 24, and 24 stays 24.
    return (size + word - 1) / word * word;
}

inline void* NextOf(void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

inline void SetNext(void* block, void* next)
{
    std::memcpy(block, &next, sizeof(next));
}
} // namespace

// Each size builds on the member declared before it, so their order in the class matters. With
// 8-byte pointers, 20-byte blocks in 100-byte chunks give 24, 100 and 100 / 24 = 4 blocks, with 4
// bytes unused at the chunk's end.
BlockPool::BlockPool(const char* /*name*/, size_t blockSize, size_t chunkSize, MemoryLabel label)
    : m_BlockSize(RoundBlockSize(blockSize))
    , m_ChunkSize(chunkSize < m_BlockSize ? m_BlockSize : chunkSize)
    , m_BlocksPerChunk(m_ChunkSize / m_BlockSize)
    , m_Label(label)
{
}

BlockPool::~BlockPool()
{
    DeallocateAll();
}

void BlockPool::AddChunk()
{
    if (!m_AllocateOnDemand)
        return;
    void* chunk = AllocateLabelled(m_ChunkSize, 16, m_Label, kAllocateOptionNone, __FILE__,
                                   __LINE__);
    if (!chunk)
    {
        ErrorString("out of memory!");
        return;
    }
    m_Chunks.push_back(chunk);
    char* first = static_cast<char*>(chunk);
    // Links the blocks in address order; a chunk of one block skips the loop.
    for (size_t i = 0; i + 1 < m_BlocksPerChunk; ++i)
        SetNext(first + i * m_BlockSize, first + (i + 1) * m_BlockSize);
    SetNext(first + (m_BlocksPerChunk - 1) * m_BlockSize, m_FreeList);
    m_FreeList = first;
}

void* BlockPool::Allocate(size_t size)
{
    if (size > m_BlockSize)
    {
        ErrorString(FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                 static_cast<int>(size), static_cast<int>(m_BlockSize)));
        return nullptr;
    }
    if (!m_FreeList)
        AddChunk();
    // AddChunk returns nothing, so a failed chunk shows only as a list that is still empty.
    if (!m_FreeList)
        return nullptr;
    void* block = m_FreeList;
    m_FreeList = NextOf(block);
    return block;
}

void BlockPool::Deallocate(void* block)
{
    if (!block)
        return;
    SetNext(block, m_FreeList);
    m_FreeList = block;
}

void BlockPool::DeallocateAll()
{
    for (void* chunk : m_Chunks)
        FreeLabelled(chunk, m_Label);
    m_Chunks.clear();
    m_FreeList = nullptr;
}

namespace
{
// The list lives in PoolAlloc memory, grown by hand so that it needs nothing
// but the memory manager.
struct BlockPoolRegistry
{
    BlockPool** pools;
    int count;
    int capacity;
};

// Null before any static constructor runs, so a pool registered from one gets a new list, which
// the later static set-up then keeps.
BlockPoolRegistry* g_Registry;

void CreateRegistry()
{
    if (g_Registry)
        return;
    g_Registry = VELTO_NEW(BlockPoolRegistry, kMemPoolAlloc)();
    if (!g_Registry)
        ErrorString("Could not create the block pool list");
}

StaticInitList s_BlockPoolRegistryInit(CreateRegistry, DestroyRegisteredBlockPools);
} // namespace

void RegisterBlockPool(BlockPool* pool)
{
    if (!pool)
        return;
    // Pools made before the engine starts must not be lost.
    CreateRegistry();
    if (!g_Registry)
        return;
    // Capacity goes 0, 8, 16, 32; it is stored only after the array has grown, so a failure leaves
    // the old list whole.
    if (g_Registry->count == g_Registry->capacity)
    {
        int capacity = g_Registry->capacity ? g_Registry->capacity * 2 : 8;
        void* grown = ReallocateLabelled(g_Registry->pools, sizeof(BlockPool*) * static_cast<size_t>(capacity),
                                         alignof(BlockPool*), kMemPoolAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        if (!grown)
            return;
        g_Registry->pools = static_cast<BlockPool**>(grown);
        g_Registry->capacity = capacity;
    }
    g_Registry->pools[g_Registry->count++] = pool;
}

int GetRegisteredBlockPoolCount()
{
    return g_Registry ? g_Registry->count : 0;
}

void DestroyRegisteredBlockPools()
{
    if (!g_Registry)
        return;
    for (int i = 0; i < g_Registry->count; ++i)
    {
        BlockPool* pool = g_Registry->pools[i];
        pool->DeallocateAll();
        VELTO_DELETE(pool, kMemPoolAlloc);
    }
    if (g_Registry->pools)
        FreeLabelled(g_Registry->pools, kMemPoolAlloc);
    VELTO_DELETE(g_Registry, kMemPoolAlloc);
    // Null again, so the count reads 0 and a second call does nothing.
    g_Registry = nullptr;
}
