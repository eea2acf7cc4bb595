#pragma once
// A boolean raster of width x height bits (bit x + y * width) in 32-bit words.
// Reads outside the raster answer false; writes outside it do nothing, so the
// contour tracer may probe every neighbour of a border cell.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

class OutlineGrid
{
public:
    OutlineGrid() : m_Bits(kMemNewDelete) {}

    /// Every bit clear; a size of 0 or less in either direction gives an empty raster.
    void Resize(int width, int height);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }

    bool Get(int x, int y) const
    {
        if (!Contains(x, y))
            return false;
        const size_t bit = Index(x, y);
        return (m_Bits[bit >> 5] >> (bit & 31)) & 1u;
    }
    void Set(int x, int y)
    {
        if (Contains(x, y))
            m_Bits[Index(x, y) >> 5] |= 1u << (Index(x, y) & 31);
    }
    void Clear(int x, int y)
    {
        if (Contains(x, y))
            m_Bits[Index(x, y) >> 5] &= ~(1u << (Index(x, y) & 31));
    }
    void Invert(int x, int y)
    {
        if (Contains(x, y))
            m_Bits[Index(x, y) >> 5] ^= 1u << (Index(x, y) & 31);
    }

    /// The lowest set bit index, or -1 when no bit is set.
    long FindFirstSet() const;
    bool IsEmpty() const { return FindFirstSet() < 0; }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(x) + static_cast<size_t>(y) * m_Width; }

    int m_Width = 0;
    int m_Height = 0;
    dynamic_array<UInt32> m_Bits;
};
