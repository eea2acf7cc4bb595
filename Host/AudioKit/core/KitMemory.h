#pragma once
// The kit's own buffers (samples, stream windows, effect state, mix buses)
// come from the callbacks the program installed, by memory type; the
// decoders' libraries allocate with their own malloc.

#include "Host/AudioKit/AudioKit.h"

#include <cstring>
#include <type_traits>

namespace AudioKit
{
void* KitAllocate(size_t size, unsigned type);
void* KitReallocate(void* block, size_t size, unsigned type);
void KitFree(void* block, unsigned type);

/// A zeroed array of T from the callbacks; frees itself.
template <class T> class KitArray
{
public:
    KitArray() = default;
    KitArray(const KitArray&) = delete;
    KitArray& operator=(const KitArray&) = delete;
    ~KitArray() { Reset(); }

    /// False when the callback refuses the block (the old one is freed first).
    bool Allocate(size_t count, unsigned type)
    {
        if (!AllocateUninitialized(count, type))
            return false;
        T* data = m_Data;
        if constexpr (std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>)
            std::memset(static_cast<void*>(data), 0, count * sizeof(T));
        else
            for (size_t i = 0; i < count; ++i)
                data[i] = T();
        return true;
    }
    /// The same without the zeroing, for a caller that writes every element
    /// before any is read (a decoded sample).
    bool AllocateUninitialized(size_t count, unsigned type)
    {
        static_assert(std::is_trivially_copyable_v<T>, "elements are used without construction");
        Reset();
        if (count == 0)
            return true;
        m_Data = static_cast<T*>(KitAllocate(count * sizeof(T), type));
        if (m_Data == nullptr)
            return false;
        m_Count = count;
        m_Type = type;
        return true;
    }
    void Reset()
    {
        if (m_Data != nullptr && !m_Borrowed)
            KitFree(m_Data, m_Type);
        m_Data = nullptr;
        m_Count = 0;
        m_Borrowed = false;
    }
    /// Elements the caller owns and keeps while the array holds them: never
    /// freed or written here (a sound's samples read where its clip holds them).
    void Borrow(const T* data, size_t count)
    {
        Reset();
        m_Data = const_cast<T*>(data);
        m_Count = count;
        m_Borrowed = data != nullptr;
    }
    bool IsBorrowed() const { return m_Borrowed; }
    /// A borrowed array made a copy of its own (for writing); false when the
    /// callback refuses the block, the borrowed elements kept.
    bool OwnCopy(unsigned type)
    {
        if (!m_Borrowed)
            return true;
        T* copy = static_cast<T*>(KitAllocate(m_Count * sizeof(T), type));
        if (copy == nullptr)
            return false;
        std::memcpy(static_cast<void*>(copy), m_Data, m_Count * sizeof(T));
        m_Data = copy;
        m_Type = type;
        m_Borrowed = false;
        return true;
    }
    T* Data() { return m_Data; }
    const T* Data() const { return m_Data; }
    size_t Count() const { return m_Count; }
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }

private:
    T* m_Data = nullptr;
    size_t m_Count = 0;
    unsigned m_Type = kMemoryGeneral;
    bool m_Borrowed = false;
};
} // namespace AudioKit
