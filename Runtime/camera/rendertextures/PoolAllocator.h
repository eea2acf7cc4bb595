#pragma once
// A standard allocator whose single-node allocations come from a process-wide
// block pool per node size ("mempoolalloc", 32 KB chunks), so that containers
// that take and give back nodes every frame stay off the general heap. Pools
// are made on first use and belong to the registered-pool list. Larger
// requests (never made by list and set nodes) go to the labelled heap.

#include <cstddef>

class BlockPool;

/// The shared pool of blocks of that size.
BlockPool& GetMemPoolForSize(std::size_t size);
void* MemPoolAllocate(std::size_t size, std::size_t count);
void MemPoolDeallocate(void* block, std::size_t size, std::size_t count);

template <class T>
class MemPoolAllocator
{
public:
    typedef T value_type;

    MemPoolAllocator() = default;
    template <class U>
    MemPoolAllocator(const MemPoolAllocator<U>&)
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(MemPoolAllocate(sizeof(T), count)); }
    void deallocate(T* pointer, std::size_t count) { MemPoolDeallocate(pointer, sizeof(T), count); }

    template <class U>
    bool operator==(const MemPoolAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const MemPoolAllocator<U>&) const
    {
        return false;
    }
};
