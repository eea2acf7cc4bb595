#include "Runtime/core/memory/LowLevelAllocator.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
// The process heap's policy, set before anything allocates much. The GL
// driver of the software renderer takes and frees blocks of megabytes at
// every draw; with the C library's adaptive defaults the freed top of the
// heap was handed back to the system at once and the next draw faulted its
// pages in again: a draw cost thirty times its GL calls. Blocks below 32 MB
// come from the heap and freed heap below 64 MB is kept, so their pages stay
// in (blocks mapped on their own would fault theirs in at every texture
// upload instead).
bool SetHeapPolicy()
{
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, 32 << 20) != 0 && mallopt(M_TRIM_THRESHOLD, 64 << 20) != 0;
#else
    return false;
#endif
}

[[maybe_unused]] const bool g_HeapPolicySet = SetHeapPolicy();

void* Finish(void* raw, size_t size)
{
    if (raw == nullptr)
        return nullptr;
    *static_cast<size_t*>(raw) = size;
    return static_cast<char*>(raw) + LowLevelAllocator::kPrefixSize;
}
} // namespace

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    if (size != 0 && count > kMaxRequest / size)
        return nullptr;
    size_t bytes = count * size;
    return Finish(std::calloc(1, bytes + kPrefixSize), bytes);
}

void* LowLevelAllocator::Realloc(void* ptr, size_t size)
{
    if (ptr == nullptr)
        return Malloc(size);
    if (size > kMaxRequest)
        return nullptr;
    return Finish(std::realloc(static_cast<char*>(ptr) - kPrefixSize, size + kPrefixSize), size);
}

