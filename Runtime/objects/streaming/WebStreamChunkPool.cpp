#include "Runtime/objects/streaming/WebStreamChunkPool.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/Mutex.h"

namespace
{
struct Pool
{
    Mutex lock;
    UInt8* free[WebStreamChunkPool::kMaxFreeChunks] = {};
    int freeCount = 0;
};

Pool& GetPool()
{
    static Pool pool;
    return pool;
}
} // namespace

namespace WebStreamChunkPool
{
UInt8* Take()
{
    {
        Pool& pool = GetPool();
        Mutex::AutoLock lock(pool.lock);
        if (pool.freeCount > 0)
            return pool.free[--pool.freeCount];
    }
    return static_cast<UInt8*>(AllocateLabelled(kChunkSize, 16, kMemFile, kAllocateOptionNone, __FILE__, __LINE__));
}

void Give(UInt8* chunk)
{
    if (chunk == nullptr)
        return;
    {
        Pool& pool = GetPool();
        Mutex::AutoLock lock(pool.lock);
        if (pool.freeCount < kMaxFreeChunks)
        {
            pool.free[pool.freeCount++] = chunk;
            return;
        }
    }
    FreeLabelled(chunk, kMemFile);
}

void FreeAll()
{
    Pool& pool = GetPool();
    Mutex::AutoLock lock(pool.lock);
    while (pool.freeCount > 0)
        FreeLabelled(pool.free[--pool.freeCount], kMemFile);
}

int GetFreeCount()
{
    Pool& pool = GetPool();
    Mutex::AutoLock lock(pool.lock);
    return pool.freeCount;
}
} // namespace WebStreamChunkPool
