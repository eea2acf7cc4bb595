#pragma once
// Freed blocks of one record type kept for the next record of that type: for
// records a frame makes and drops every few frames (a coroutine's, a one-shot
// sound's), which then take no memory once the first few were made. No lock:
// one thread owns the records. Constant-initialised and trivially
// destructible, so it stays usable while the program's statics go away, and
// the blocks it keeps stay reachable for the leak checker. Under the
// sanitizers nothing is kept, so that the checker sees the life of every record.

#include <cstddef>
#include <new>

template <size_t kBlockSize, size_t kCapacity>
class KeptBlocks
{
public:
    constexpr KeptBlocks() = default;

    /// A kept block when size is the record's, else a new one.
    void* Allocate(size_t size)
    {
        if (size != kBlockSize || m_Count == 0)
            return ::operator new(size);
        return m_Blocks[--m_Count];
    }

    /// Blocks made now for as many records at once, within the capacity: a
    /// scene that keeps up to that many alive takes no memory mid-frame.
    void Reserve(size_t count)
    {
        while (kKeeps && m_Count < count && m_Count < kCapacity)
            m_Blocks[m_Count++] = ::operator new(kBlockSize);
    }

    /// Keeps the block while there is room; null is ignored.
    void Free(void* block, size_t size)
    {
        if (block == nullptr)
            return;
        if (!kKeeps || size != kBlockSize || m_Count == kCapacity)
        {
            ::operator delete(block);
            return;
        }
        m_Blocks[m_Count++] = block;
    }

private:
#if defined(VELTO_SANITIZED)
    static constexpr bool kKeeps = false;
#else
    static constexpr bool kKeeps = true;
#endif
    void* m_Blocks[kCapacity] = {};
    size_t m_Count = 0;
};

/// The kept blocks of one record type, one store for the program: a type's
/// class operators new and delete call Allocate and Free on it.
template <class Record, size_t kCapacity = 64>
auto& KeptBlocksOf()
{
    constinit static KeptBlocks<sizeof(Record), kCapacity> blocks;
    return blocks;
}
