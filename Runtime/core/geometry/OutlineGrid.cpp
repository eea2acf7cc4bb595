/*
 * Sizes the bit raster and finds its lowest set bit.
 */
#include "Runtime/core/geometry/OutlineGrid.h"

void OutlineGrid::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        width = height = 0;
    m_Width = width;
    m_Height = height;
    // Rounded up to whole words below: 5 x 7 gives 35 bits, so 2 words.
    const size_t bits = static_cast<size_t>(width) * static_cast<size_t>(height);
    m_Bits.clear();
    m_Bits.resize_initialized((bits + 31) / 32, 0u);
}

long OutlineGrid::FindFirstSet() const
{
    for (size_t word = 0; word < m_Bits.size(); ++word)
    {
        // __builtin_ctz is undefined for 0, so empty words are passed over first.
        if (m_Bits[word] != 0)
            return static_cast<long>(word * 32 + __builtin_ctz(m_Bits[word]));
    }
    return -1;
}
