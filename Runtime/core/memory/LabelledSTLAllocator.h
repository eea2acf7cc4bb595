#pragma once
// An allocator for the standard and sparsehash containers that takes its
// storage from the memory manager under one fixed label, 16-byte aligned at
// least.

#include "Runtime/core/memory/MemoryManager.h"

#include <cstddef>
#include <new>

/// Bucket storage under a fixed memory label.
template <class T, MemoryLabel Label>
class LabelledSTLAllocator
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef std::ptrdiff_t difference_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    template <class U>
    struct rebind
    {
        typedef LabelledSTLAllocator<U, Label> other;
    };

    LabelledSTLAllocator() = default;
    template <class U>
    LabelledSTLAllocator(const LabelledSTLAllocator<U, Label>&)
    {
    }

    pointer allocate(size_type count)
    {
        void* memory = AllocateLabelled(count * sizeof(T), alignof(T) < 16 ? 16 : alignof(T), Label,
                                        kAllocateOptionNone, __FILE__, __LINE__);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<pointer>(memory);
    }
    void deallocate(pointer p, size_type) { FreeLabelled(p, Label); }
    size_type max_size() const { return size_type(-1) / sizeof(T); }

    friend bool operator==(const LabelledSTLAllocator&, const LabelledSTLAllocator&) { return true; }
    friend bool operator!=(const LabelledSTLAllocator&, const LabelledSTLAllocator&) { return false; }
};
