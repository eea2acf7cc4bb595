#pragma once
// Counts a program's C heap calls while counting is on, by standing in for
// malloc and its kin over glibc's own entry points. The engine's allocators
// take their memory from the C heap, so this sees any heap use of the code
// under watch, labelled or not. Defines the C heap functions: include it in
// one file of a program only. Under the address sanitizer, which owns the
// heap functions itself, nothing is replaced and kHooked is false.

#include "Runtime/core/memory/tests/HeapCallCounting.h"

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
} // namespace heapcalls

extern "C" char __executable_start;
extern "C" char etext;

namespace heapcalls
{
inline bool FromProgramCode(const void* caller)
{
    return caller >= static_cast<const void*>(&__executable_start) && caller < static_cast<const void*>(&etext);
}

inline void Count(void* caller = nullptr)
{
    if (!g_Counting.load(std::memory_order_relaxed))
        return;
    if (g_ProgramCallsOnly.load(std::memory_order_relaxed) && (!t_CountingThread || !FromProgramCode(caller)))
        return;
    g_HeapCalls.fetch_add(1, std::memory_order_relaxed);
    if (g_OnCountedCall != nullptr)
    {
        // The observer's own heap use is not counted.
        g_Counting.store(false, std::memory_order_relaxed);
        g_OnCountedCall(caller);
        g_Counting.store(true, std::memory_order_relaxed);
    }
}

/// The C heap calls the program's own code makes on this thread while
/// work() runs.
template <class Work>
long ProgramCallsDuring(Work&& work)
{
    t_CountingThread = true;
    g_ProgramCallsOnly = true;
    g_HeapCalls = 0;
    g_Counting = true;
    work();
    g_Counting = false;
    g_ProgramCallsOnly = false;
    t_CountingThread = false;
    return g_HeapCalls.load();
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
    heapcalls::Count(__builtin_return_address(0));
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size)
{
    heapcalls::Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size)
{
    heapcalls::Count(__builtin_return_address(0));
    return __libc_realloc(pointer, size);
}
extern "C" void* memalign(size_t alignment, size_t size)
{
    heapcalls::Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size)
{
    heapcalls::Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** out, size_t alignment, size_t size)
{
    heapcalls::Count(__builtin_return_address(0));
    *out = __libc_memalign(alignment, size);
    return *out == nullptr ? 12 : 0;
}
extern "C" void free(void* pointer)
{
    if (pointer != nullptr)
        heapcalls::Count(__builtin_return_address(0));
    __libc_free(pointer);
}
#endif
