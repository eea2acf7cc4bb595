/*
 * Lends decoder memory from one reusable block or from the general allocator, and takes it back by
 * comparing pointers. Allocation and release meet in one shared record, whose mutex guards both
 * the block pointer and the lent flag. The block itself is made by the first request that matches
 * its size.
 */
#include "Runtime/objects/streaming/LzmaStreamAllocator.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/StaticInitList.h"

namespace
{
struct KeptBlock
{
    Mutex lock;
    void* block = nullptr;
    bool inUse = false;
};

KeptBlock& GetKeptBlock()
{
    static KeptBlock kept;
    return kept;
}

StaticInitList s_LzmaKeptBlockCleanup(nullptr, FreeLzmaKeptBlock);
} // namespace

void* LzmaStreamAllocate(size_t size)
{
    // Only an exact match qualifies: 8388608 bytes may get the kept block, 8388607 goes to the
    // general path.
    if (size == kLzmaKeptBlockSize)
    {
        KeptBlock& kept = GetKeptBlock();
        Mutex::AutoLock lock(kept.lock);
        if (!kept.inUse)
        {
            if (kept.block == nullptr)
                kept.block = AllocateLabelled(kLzmaKeptBlockSize, 16, kMemFile, kAllocateOptionNone, __FILE__,
                                              __LINE__);
            if (kept.block != nullptr)
            {
                kept.inUse = true;
                return kept.block;
            }
            return nullptr;
        }
    }
    return AllocateLabelled(size, 16, kMemFile, kAllocateOptionNone, __FILE__, __LINE__);
}

void LzmaStreamFree(void* block)
{
    if (block == nullptr)
        return;
    {
        KeptBlock& kept = GetKeptBlock();
        Mutex::AutoLock lock(kept.lock);
        // No size comes with a release, so the address alone tells the two origins apart.
        if (block == kept.block)
        {
            kept.inUse = false;
            return;
        }
    }
    FreeLabelled(block, kMemFile);
}

bool IsLzmaKeptBlockInUse()
{
    KeptBlock& kept = GetKeptBlock();
    Mutex::AutoLock lock(kept.lock);
    return kept.inUse;
}

void FreeLzmaKeptBlock()
{
    KeptBlock& kept = GetKeptBlock();
    Mutex::AutoLock lock(kept.lock);
    if (kept.block == nullptr || kept.inUse)
        return;
    FreeLabelled(kept.block, kMemFile);
    // Cleared so that a later request allocates afresh instead of being lent freed memory.
    kept.block = nullptr;
}
