#pragma once
// The one allocation interface of the animation runtime and its three
// allocators. Every runtime structure is created from and destroyed through
// an Allocator passed explicitly; nothing here keeps a global allocator.

#include "Runtime/core/memory/MemoryLabels.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace sarvel
{
namespace memory
{
class Allocator
{
public:
    /// A block of size bytes at a multiple of align (a power of two), or null.
    virtual void* Allocate(size_t size, size_t align) = 0;
    virtual void Deallocate(void* pointer) = 0;

protected:
    ~Allocator() = default;
};

/// Forwards to the engine's labelled heap; blocks are freed one by one.
class SarvelAllocator final : public Allocator
{
public:
    explicit SarvelAllocator(MemoryLabel label) : m_Label(label) {}
    void* Allocate(size_t size, size_t align) override;
    void Deallocate(void* pointer) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};

/// An arena of chained blocks under the Animation label, freed only as a
/// whole by Reset (or the destructor). Used by one owner on one thread.
class ChainedAllocator final : public Allocator
{
public:
    /// Header of every block: three pointer-sized words, then the usable
    /// area at the first 16-aligned address at least kHeaderSize bytes in.
    struct Block
    {
        Block* next;
        uint8_t* start;
        size_t size;
    };
    static constexpr size_t kHeaderSize = sizeof(Block);
    /// What a block costs beyond its usable size: the header and the worst
    /// alignment padding after it.
    static constexpr size_t kBlockOverhead = kHeaderSize + 15;

    explicit ChainedAllocator(size_t blockSize) : m_BlockSize(blockSize) {}
    ~ChainedAllocator() { Reset(); }
    ChainedAllocator(const ChainedAllocator&) = delete;
    ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    void* Allocate(size_t size, size_t align) override;
    /// Nothing: memory comes back only through Reset.
    void Deallocate(void*) override {}
    /// Opens a block that holds the next size bytes (a first block of exactly
    /// size bytes); null and no change for size 0 or a failed allocation.
    void* Reserve(size_t size);
    /// What to Reserve for one Allocate(size, align) to fit: Allocate keeps
    /// room for the worst alignment padding.
    static constexpr size_t RoomFor(size_t size, size_t align) { return size + align - 1; }
    /// Frees every block and returns to the new state.
    void Reset();

    size_t GetBlockSize() const { return m_BlockSize; }
    const Block* GetFirstBlock() const { return m_First; }
    const Block* GetCurrentBlock() const { return m_Current; }
    const uint8_t* GetPosition() const { return m_Position; }

private:
    Block* NewBlock(size_t usable);

    Block* m_First = nullptr;
    Block* m_Current = nullptr;
    uint8_t* m_Position = nullptr;
    size_t m_BlockSize;
};

/// A bump allocator over the caller's buffer; null when the buffer is full.
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* buffer, size_t size)
        : m_Position(static_cast<uint8_t*>(buffer)), m_Start(static_cast<uint8_t*>(buffer)), m_Size(size)
    {
    }
    void* Allocate(size_t size, size_t align) override;
    void Deallocate(void*) override {}
    size_t GetUsedBytes() const { return static_cast<size_t>(m_Position - m_Start); }

private:
    uint8_t* m_Position;
    uint8_t* m_Start;
    size_t m_Size;
};

inline void FreeIfNotNull(void* pointer, Allocator& allocator)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}

/// Allocates and value-initialises one T (T must be trivially destructible:
/// blobs are freed as bytes).
template <class T>
T* New(Allocator& allocator, size_t align = alignof(T))
{
    void* memory = allocator.Allocate(sizeof(T), align < alignof(T) ? alignof(T) : align);
    return memory != nullptr ? new (memory) T() : nullptr;
}

/// count default-constructed T, or null for count 0.
template <class T>
T* NewArray(Allocator& allocator, size_t count, size_t align = alignof(T))
{
    if (count == 0)
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * count, align < alignof(T) ? alignof(T) : align);
    if (memory == nullptr)
        return nullptr;
    T* items = static_cast<T*>(memory);
    for (size_t i = 0; i < count; ++i)
        new (items + i) T();
    return items;
}
} // namespace memory
} // namespace sarvel
