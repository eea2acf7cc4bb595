#pragma once
// Raw memory from the system heap for the allocators. Every block carries a
// 16-byte prefix whose first word holds the requested size, so the result keeps
// the heap's 16-byte alignment. All calls are thread-safe.

#include <cstddef>
#include <cstdlib>

class LowLevelAllocator
{
public:
    /// Largest request any call accepts; larger ones fail instead of wrapping around.
    static constexpr size_t kMaxRequest = (~size_t(0) >> 1) - 64;
    static constexpr size_t kPrefixSize = 16;

    /// Null when the system has no memory.
    static void* Malloc(size_t size)
    {
        if (size > kMaxRequest)
            return nullptr;
        void* raw = std::malloc(size + kPrefixSize);
        if (raw == nullptr)
            return nullptr;
        *static_cast<size_t*>(raw) = size;
        return static_cast<char*>(raw) + kPrefixSize;
    }
    /// count * size zeroed bytes; null also when the product overflows.
    static void* Calloc(size_t count, size_t size);
    /// Null pointer allocates. On failure returns null and leaves the block as it was.
    static void* Realloc(void* ptr, size_t size);
    /// Null is ignored.
    static void Free(void* ptr)
    {
        if (ptr != nullptr)
            std::free(static_cast<char*>(ptr) - kPrefixSize);
    }
    /// The size the block was last allocated or resized with.
    static size_t GetSize(const void* ptr)
    {
        return ptr ? *reinterpret_cast<const size_t*>(static_cast<const char*>(ptr) - kPrefixSize) : 0;
    }
};
