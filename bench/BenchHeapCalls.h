#pragma once
// Counts the C heap calls of a benchmark program while counting is on (the
// heap call hook the tests use too), and with the labelled allocators' live
// blocks sees any heap use of the code measured. Defines the C heap
// functions: include it in one file of a program only.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"

namespace benchheap
{
using heapcalls::g_Counting;
using heapcalls::g_HeapCalls;

/// Live blocks of every engine allocator.
inline int LiveBlocks()
{
    MemoryManager& manager = GetMemoryManager();
    int total = 0;
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
        total += manager.GetRegisteredAllocator(i)->GetAllocationCount();
    return total;
}
} // namespace benchheap
