/*
 * Routes the navigation core's memory through the engine's labelled allocator, so a block made
 * here has to be resized and freed here too, under the same label.
 */
#include "Runtime/navigation/core/NavMemory.h"

#include "Runtime/core/memory/MemoryManager.h"

void* NavAlloc(size_t size)
{
    return AllocateLabelled(size, 16, kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void* NavRealloc(void* block, size_t size)
{
    return ReallocateLabelled(block, size, 16, kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                              __LINE__);
}

void NavFree(void* block)
{
    if (block != nullptr)
        FreeLabelled(block, kMemNavigation);
}
