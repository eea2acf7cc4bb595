#pragma once
// The header in front of every block of the general and dynamic heaps. The word
// just before the returned pointer holds (requested size << 1) | padded flag;
// with the flag set, the word before that holds the padding, the bytes between
// the raw block and the header. A raw block of RawSizeFor(size, alignment) bytes
// always has room for header, padding and data, provided the raw block is
// 8-byte aligned.

#include <cstddef>
#include <cstdint>

class AllocationHeader
{
public:
    static constexpr size_t kHeaderSize = sizeof(size_t);
    /// Statistics overhead of one block: the header plus at most 15 bytes of padding.
    static constexpr size_t kOverhead = kHeaderSize + 15;
    /// Largest request a header can describe; larger ones must fail.
    static constexpr size_t kMaxRequest = (~size_t(0) >> 2);

    /// Raw bytes to ask for; 0 when size is too large.
    static size_t RawSizeFor(size_t size, size_t alignment)
    {
        if (size > kMaxRequest || alignment > kMaxRequest)
            return 0;
        return size + alignment + kHeaderSize - 1;
    }

    static size_t PaddingFor(const void* raw, size_t alignment)
    {
        return static_cast<size_t>(-(reinterpret_cast<uintptr_t>(raw) + kHeaderSize)) & (alignment - 1);
    }

    /// Writes the header into raw for a block of size bytes; returns the block.
    static void* Write(void* raw, size_t size, size_t alignment)
    {
        size_t padding = PaddingFor(raw, alignment);
        char* header = static_cast<char*>(raw) + padding;
        if (padding != 0)
            reinterpret_cast<size_t*>(header)[-1] = padding;
        *reinterpret_cast<size_t*>(header) = (size << 1) | (padding != 0 ? 1u : 0u);
        return header + kHeaderSize;
    }

    static size_t GetSize(const void* ptr) { return Word(ptr) >> 1; }
    static size_t GetPadding(const void* ptr)
    {
        return (Word(ptr) & 1) ? reinterpret_cast<const size_t*>(ptr)[-2] : 0;
    }
    static void* GetRaw(const void* ptr)
    {
        return const_cast<char*>(static_cast<const char*>(ptr)) - kHeaderSize - GetPadding(ptr);
    }

private:
    static size_t Word(const void* ptr) { return reinterpret_cast<const size_t*>(ptr)[-1]; }
};
