/*
 * Routes the kit's heap requests through three replaceable callbacks, which start out as the C
 * runtime's malloc, realloc and free. MemoryInitialize swaps them; KitAllocate, KitReallocate and
 * KitFree load the current one on each call and hand it the caller's memory type, which the
 * defaults ignore.
 */
#include "Host/AudioKit/core/KitMemory.h"

#include <atomic>
#include <cstdlib>

namespace AudioKit
{
namespace
{
void* DefaultAllocate(unsigned size, unsigned)
{
    return std::malloc(size);
}
void* DefaultReallocate(void* block, unsigned size, unsigned)
{
    return std::realloc(block, size);
}
void DefaultFree(void* block, unsigned)
{
    std::free(block);
}

std::atomic<AllocCallback> g_Allocate{&DefaultAllocate};
std::atomic<ReallocCallback> g_Reallocate{&DefaultReallocate};
std::atomic<FreeCallback> g_Free{&DefaultFree};
std::atomic<int> g_DebugLevel{0};
} // namespace

Result MemoryInitialize(AllocCallback alloc, ReallocCallback realloc, FreeCallback free)
{
    // One null refuses the whole set, and the callbacks installed before stay in use.
    if (alloc == nullptr || realloc == nullptr || free == nullptr)
        return kResultInvalidParameter;
    g_Allocate = alloc;
    g_Reallocate = realloc;
    g_Free = free;
    return kResultOK;
}

Result SetDebugLevel(int level)
{
    g_DebugLevel = level;
    return kResultOK;
}

void* KitAllocate(size_t size, unsigned type)
{
    // The callbacks take an unsigned size: without this test the cast would turn 0x100000010 bytes
    // into a 16-byte block.
    if (size > 0xffffffffu)
        return nullptr;
    return g_Allocate.load()(static_cast<unsigned>(size), type);
}

void* KitReallocate(void* block, size_t size, unsigned type)
{
    // Refused before the callback runs, so the old block is untouched and still the caller's to
    // free.
    if (size > 0xffffffffu)
        return nullptr;
    return g_Reallocate.load()(block, static_cast<unsigned>(size), type);
}

void KitFree(void* block, unsigned type)
{
    // A null block never reaches the callback, so an installed one need not handle it.
    if (block != nullptr)
        g_Free.load()(block, type);
}
} // namespace AudioKit
