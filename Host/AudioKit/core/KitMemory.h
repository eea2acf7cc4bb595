#pragma once
// The kit's own buffers (samples, stream windows, effect state, mix buses)
// come from the callbacks the program installed, by memory type; the
// decoders' libraries allocate with their own malloc.

#include "Host/AudioKit/AudioKit.h"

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
        Reset();
        if (count == 0)
            return true;
        m_Data = static_cast<T*>(KitAllocate(count * sizeof(T), type));
        if (m_Data == nullptr)
            return false;
        for (size_t i = 0; i < count; ++i)
            m_Data[i] = T();
        m_Count = count;
        m_Type = type;
        return true;
    }
    void Reset()
    {
        if (m_Data != nullptr)
            KitFree(m_Data, m_Type);
        m_Data = nullptr;
        m_Count = 0;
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
};
} // namespace AudioKit
