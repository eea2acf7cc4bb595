#pragma once
// Standard-container allocator that keeps type-tree nodes and their strings
// under the TypeTree label, so the memory reports show what trees cost.

#include "Runtime/core/memory/MemoryManager.h"

#include <cstddef>
#include <new>
#include <string>

template <class T>
class TypeTreeAllocator
{
public:
    using value_type = T;

    TypeTreeAllocator() noexcept = default;
    template <class U>
    TypeTreeAllocator(const TypeTreeAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        void* memory = AllocateLabelled(count * sizeof(T), alignof(T), kMemTypeTree, kAllocateOptionNone, __FILE__,
                                        __LINE__);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t) noexcept { FreeLabelled(memory, kMemTypeTree); }

    template <class U>
    bool operator==(const TypeTreeAllocator<U>&) const noexcept
    {
        return true;
    }
};

using TypeTreeString = std::basic_string<char, std::char_traits<char>, TypeTreeAllocator<char>>;
