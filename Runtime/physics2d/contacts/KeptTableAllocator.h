#pragma once
// An allocator for a hash map's tables that keeps the small ones it lets go
// for its next table of the same size. The collision listener's pair map is
// built afresh at its own size whenever its spent entries (pairs that ended)
// fill it: on a course of new pieces that is every few dozen pairs, and each
// rebuild took a table from the heap and gave the old one back. Kept, a
// rebuild takes the table the last one let go. The map grows and rebuilds
// as before, so its order (the order of the step's messages) is unchanged.
// Tables of 1 to 16 KB (a power of two) are kept, two of a size: a map that
// shrinks takes one, its next rebuild the other. Larger ones are a large
// scene's, made at its load, and go back to the heap.

#include "Runtime/core/memory/KeptBlocks.h"

#include <cstddef>
#include <new>
#include <utility>

namespace keptTables
{
constexpr size_t kSmallest = 1024;
constexpr size_t kSizes = 5;
constexpr size_t kKeptOfASize = 2;

template <size_t kIndex>
auto& Store()
{
    constinit static KeptBlocks<(kSmallest << kIndex), kKeptOfASize> blocks;
    return blocks;
}

/// Calls use(Store<i>()) for the store of the size, or returns false when none keeps it.
template <class Use, size_t... kIndices>
bool WithStore(size_t bytes, Use&& use, std::index_sequence<kIndices...>)
{
    return ((bytes == (kSmallest << kIndices) && (use(Store<kIndices>()), true)) || ...);
}

inline void* Take(size_t bytes)
{
    void* block = nullptr;
    if (!WithStore(bytes, [&](auto& store) { block = store.Allocate(bytes); }, std::make_index_sequence<kSizes>()))
        block = ::operator new(bytes);
    return block;
}

inline void Keep(void* block, size_t bytes)
{
    if (!WithStore(bytes, [&](auto& store) { store.Free(block, bytes); }, std::make_index_sequence<kSizes>()))
        ::operator delete(block);
}

/// Tables of the size made now, so that the first rebuilds at it take none mid-game.
inline void Reserve(size_t bytes)
{
    WithStore(bytes, [](auto& store) { store.Reserve(kKeptOfASize); }, std::make_index_sequence<kSizes>());
}
} // namespace keptTables

template <class T>
class KeptTableAllocator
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
        typedef KeptTableAllocator<U> other;
    };

    KeptTableAllocator() = default;
    template <class U>
    KeptTableAllocator(const KeptTableAllocator<U>&)
    {
    }

    /// Tables for a map of `count` entries made now (see keptTables::Reserve).
    static void Reserve(size_type count) { keptTables::Reserve(count * sizeof(T)); }

    pointer allocate(size_type count, const_pointer = nullptr)
    {
        return static_cast<pointer>(keptTables::Take(count * sizeof(T)));
    }
    void deallocate(pointer table, size_type count) { keptTables::Keep(table, count * sizeof(T)); }
    size_type max_size() const { return static_cast<size_type>(-1) / sizeof(T); }
    pointer address(reference value) const { return &value; }
    const_pointer address(const_reference value) const { return &value; }
    void construct(pointer at, const T& value) { new (at) T(value); }
    void destroy(pointer at) { at->~T(); }

    bool operator==(const KeptTableAllocator&) const { return true; }
    bool operator!=(const KeptTableAllocator&) const { return false; }
};
