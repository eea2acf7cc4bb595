/*
 * Serves container allocations: a request for one element goes to a block pool picked by exact
 * element size, and a request for several goes to the labelled heap. Allocation and release make
 * that choice from the same size and count, so a block must be given back with the values it was
 * requested with.
 */
#include "Runtime/camera/rendertextures/PoolAllocator.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/BlockPool.h"

namespace
{
constexpr std::size_t kChunkSize = 0x8000;
constexpr int kMaxPools = 8;

struct SizedPool
{
    std::size_t size;
    BlockPool* pool;
};
SizedPool g_Pools[kMaxPools];
int g_PoolCount = 0;
} // namespace

BlockPool& GetMemPoolForSize(std::size_t size)
{
    for (int i = 0; i < g_PoolCount; ++i)
        if (g_Pools[i].size == size)
            return *g_Pools[i].pool;
    // The list owns the pools and frees them at exit; few node sizes ever ask.
    BlockPool* pool = new BlockPool("mempoolalloc", size, kChunkSize, kMemSTL);
    RegisterBlockPool(pool);
    if (g_PoolCount < kMaxPools)
        g_Pools[g_PoolCount++] = {size, pool};
    return *pool;
}

void* MemPoolAllocate(std::size_t size, std::size_t count)
{
    if (count != 1)
        return VELTO_MALLOC(kMemSTL, size * count);
    return GetMemPoolForSize(size).Allocate();
}

void MemPoolDeallocate(void* block, std::size_t size, std::size_t count)
{
    if (count != 1)
    {
        FreeLabelled(block, kMemSTL);
        return;
    }
    GetMemPoolForSize(size).Deallocate(block);
}
