#include "Runtime/core/memory/LowLevelAllocator.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace
{
// The process heap's policy, set before anything allocates much. The GL
// driver of the software renderer takes, grows and frees blocks of megabytes
// at every draw; with the C library's adaptive defaults those came from the
// main heap, were copied when they grew and the freed top was handed back
// to the system at once, so the next draw faulted its pages in again: a
// draw cost thirty times its GL calls. Blocks of 128 KB and more are mapped
// on their own (they grow without a copy) and freed heap below 64 MB is kept.
bool SetHeapPolicy()
{
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, 128 << 10) != 0 && mallopt(M_TRIM_THRESHOLD, 64 << 20) != 0;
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

