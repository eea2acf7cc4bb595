#pragma once
// Counts a program's C heap calls while counting is on, by standing in for
// malloc and its kin over glibc's own entry points. The engine's allocators
// take their memory from the C heap, so this sees any heap use of the code
// under watch, labelled or not. Defines the C heap functions: include it in
// one file of a program only. Under the address sanitizer, which owns the
// heap functions itself, nothing is replaced and kHooked is false.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VELTO_HEAP_CALL_HOOK 0
#else
#define VELTO_HEAP_CALL_HOOK 1
#endif

namespace heapcalls
{
/// Whether the heap functions are counted in this build.
constexpr bool kHooked = VELTO_HEAP_CALL_HOOK != 0;

/// Calls of the C heap while g_Counting is on.
inline std::atomic<bool> g_Counting{false};
inline std::atomic<long> g_HeapCalls{0};

inline void Count()
{
    if (g_Counting.load(std::memory_order_relaxed))
        g_HeapCalls.fetch_add(1, std::memory_order_relaxed);
}

/// The heap calls work() makes, on any thread, while it runs.
template <class Work>
long CallsDuring(Work&& work)
{
    g_HeapCalls = 0;
    g_Counting = true;
    work();
    g_Counting = false;
    return g_HeapCalls.load();
}
} // namespace heapcalls

#if VELTO_HEAP_CALL_HOOK
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);

extern "C" void* malloc(size_t size)
{
    heapcalls::Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size)
{
    heapcalls::Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size)
{
    heapcalls::Count();
    return __libc_realloc(pointer, size);
}
extern "C" void* memalign(size_t alignment, size_t size)
{
    heapcalls::Count();
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    heapcalls::Count();
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size)
{
    heapcalls::Count();
    *out = __libc_memalign(alignment, size);
    return *out == nullptr ? 12 : 0;
}
extern "C" void free(void* pointer)
{
    if (pointer != nullptr)
        heapcalls::Count();
    __libc_free(pointer);
}
#endif
