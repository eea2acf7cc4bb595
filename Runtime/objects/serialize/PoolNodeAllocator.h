#pragma once
// An allocator for node containers (maps, lists, hash maps) that takes single
// nodes from a BlockPool. The pool is made on the first node request, sized
// for that node type; anything else (arrays, other node sizes) goes to the
// labelled heap. The pool has no lock: the containers' owner serialises them.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/BlockPool.h"

#include <cstddef>
#include <new>

/// The pool behind one or more containers. Outlives them.
class NodePool
{
public:
    NodePool(const char* name, size_t chunkSize, MemoryLabel label) : m_Name(name), m_ChunkSize(chunkSize), m_Label(label)
    {
    }
    ~NodePool() { delete m_Pool; }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void* AllocateNode(size_t size, size_t alignment)
    {
        if (m_Pool == nullptr)
            m_Pool = new BlockPool(m_Name, size, m_ChunkSize, m_Label);
        if (FromPool(size, alignment))
            return m_Pool->Allocate(size);
        return AllocateLabelled(size, alignment < 16 ? 16 : alignment, m_Label, kAllocateOptionNone, __FILE__,
                                __LINE__);
    }
    void FreeNode(void* node, size_t size, size_t alignment)
    {
        if (FromPool(size, alignment))
            m_Pool->Deallocate(node);
        else
            FreeLabelled(node, m_Label);
    }
    MemoryLabel GetLabel() const { return m_Label; }

private:
    bool FromPool(size_t size, size_t alignment) const
    {
        return m_Pool != nullptr && size <= m_Pool->GetBlockSize() && alignment <= alignof(void*);
    }

    const char* m_Name;
    size_t m_ChunkSize;
    MemoryLabel m_Label;
    BlockPool* m_Pool = nullptr;
};

template <class T>
class PoolNodeAllocator
{
public:
    typedef T value_type;

    explicit PoolNodeAllocator(NodePool& pool) : m_Pool(&pool) {}
    template <class U>
    PoolNodeAllocator(const PoolNodeAllocator<U>& other) : m_Pool(other.GetPool())
    {
    }

    T* allocate(size_t count)
    {
        void* memory = count == 1 ? m_Pool->AllocateNode(sizeof(T), alignof(T))
                                  : AllocateLabelled(count * sizeof(T), alignof(T) < 16 ? 16 : alignof(T),
                                                     m_Pool->GetLabel(), kAllocateOptionNone, __FILE__, __LINE__);
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count)
    {
        if (count == 1)
            m_Pool->FreeNode(memory, sizeof(T), alignof(T));
        else
            FreeLabelled(memory, m_Pool->GetLabel());
    }

    NodePool* GetPool() const { return m_Pool; }

    template <class U>
    friend bool operator==(const PoolNodeAllocator& a, const PoolNodeAllocator<U>& b)
    {
        return a.GetPool() == b.GetPool();
    }
    template <class U>
    friend bool operator!=(const PoolNodeAllocator& a, const PoolNodeAllocator<U>& b)
    {
        return a.GetPool() != b.GetPool();
    }

private:
    NodePool* m_Pool;
};
