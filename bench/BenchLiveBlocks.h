#pragma once
// Shared by the benchmarks that count the heap blocks a steady frame takes:
// the live blocks on the allocators of the general labels (arrays, global
// new, the default heap). TempAlloc is not among them: it is the frame's
// scratch stack.

#include "Runtime/core/memory/BaseAllocator.h"
#include "Runtime/core/memory/MemoryManager.h"

const MemoryLabel kCountedLabels[] = {kMemDynamicArray, kMemNewDelete, kMemDefault};
const char* const kCountedLabelNames[] = {"dynamic arrays", "global new", "default"};
constexpr int kCountedLabelCount = 3;

struct LiveBlocks
{
    int counts[kCountedLabelCount] = {};
};

inline LiveBlocks CountLiveBlocks()
{
    LiveBlocks blocks;
    for (int i = 0; i < kCountedLabelCount; ++i)
        blocks.counts[i] = GetMemoryManager().GetAllocator(kCountedLabels[i])->GetAllocationCount();
    return blocks;
}
