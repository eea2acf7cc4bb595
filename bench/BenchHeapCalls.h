#pragma once
// Counts the C heap calls of a benchmark program while counting is on, by
// standing in for malloc and its kin over glibc's own entry points. The
// engine's allocators take their memory from the C heap, so with the
// labelled allocators' live blocks this sees any heap use of the code
// measured. Defines the C heap functions: include it in one file of a
// program only.

#include "Runtime/core/memory/MemoryManager.h"

#include <atomic>
#include <cstddef>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);

namespace benchheap
{
/// Calls of the C heap while g_Counting is on.
inline std::atomic<bool> g_Counting{false};
inline std::atomic<long> g_HeapCalls{0};

inline void Count()
{
    if (g_Counting.load(std::memory_order_relaxed))
        g_HeapCalls.fetch_add(1, std::memory_order_relaxed);
}
} // namespace benchheap

extern "C" void* malloc(size_t size)
{
    benchheap::Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size)
{
    benchheap::Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size)
{
    benchheap::Count();
    return __libc_realloc(pointer, size);
}
extern "C" void* memalign(size_t alignment, size_t size)
{
    benchheap::Count();
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    benchheap::Count();
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size)
{
    benchheap::Count();
    *out = __libc_memalign(alignment, size);
    return *out == nullptr ? 12 : 0;
}
extern "C" void free(void* pointer)
{
    if (pointer != nullptr)
        benchheap::Count();
    __libc_free(pointer);
}

namespace benchheap
{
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
