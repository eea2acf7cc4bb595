// The process-wide operator new and delete: every allocation made with them,
// by the engine or by any library in the process, goes through the memory
// manager under NewDelete.
//
// The throwing forms throw std::bad_alloc when the manager has no memory (after
// its report): the C++ runtime and every library assume new never returns null.

#include "Runtime/core/memory/MemoryManager.h"

#include <new>

namespace
{
void* AllocateOrThrow(size_t size, size_t alignment, const char* file)
{
    if (size == 0)
        size = 4;
    for (;;)
    {
        if (void* ptr = GetMemoryManager().Allocate(size, alignment, kMemNewDelete, kAllocateOptionNone, file, 0))
            return ptr;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(size_t size, size_t alignment, const char* file) noexcept
{
    try
    {
        return AllocateOrThrow(size, alignment, file);
    }
    catch (...)
    {
        return nullptr;
    }
}

void Free(void* ptr) noexcept
{
    GetMemoryManager().Deallocate(ptr, kMemNewDelete);
}

constexpr const char* kNew = "Overloaded New";
constexpr const char* kNewArray = "Overloaded New[]";
} // namespace

// The memory manager calls this so that linking the manager always links these
// operators too: when a sanitizer runtime already defines operator new, nothing
// else would pull this file out of the static library.
void LinkGlobalNewDelete()
{
}

void* operator new(size_t size)
{
    return AllocateOrThrow(size, 16, kNew);
}
void* operator new[](size_t size)
{
    return AllocateOrThrow(size, 16, kNewArray);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, 16, kNew);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, 16, kNewArray);
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<size_t>(alignment), kNew);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<size_t>(alignment), kNewArray);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, static_cast<size_t>(alignment), kNew);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, static_cast<size_t>(alignment), kNewArray);
}

void operator delete(void* ptr) noexcept
{
    Free(ptr);
}
void operator delete[](void* ptr) noexcept
{
    Free(ptr);
}
void operator delete(void* ptr, size_t) noexcept
{
    Free(ptr);
}
void operator delete[](void* ptr, size_t) noexcept
{
    Free(ptr);
}
void operator delete(void* ptr, const std::nothrow_t&) noexcept
{
    Free(ptr);
}
void operator delete[](void* ptr, const std::nothrow_t&) noexcept
{
    Free(ptr);
}
void operator delete(void* ptr, std::align_val_t) noexcept
{
    Free(ptr);
}
void operator delete[](void* ptr, std::align_val_t) noexcept
{
    Free(ptr);
}
void operator delete(void* ptr, size_t, std::align_val_t) noexcept
{
    Free(ptr);
}
void operator delete[](void* ptr, size_t, std::align_val_t) noexcept
{
    Free(ptr);
}
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept
{
    Free(ptr);
}
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept
{
    Free(ptr);
}
