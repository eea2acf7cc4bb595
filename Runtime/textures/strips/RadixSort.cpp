#include "Runtime/textures/strips/RadixSort.h"

#include <cstring>
#include <utility>

const uint32_t* RadixSort::Sort(const uint32_t* values, uint32_t count, bool isSigned)
{
    if (count > m_Ranks.size())
    {
        m_Ranks.resize_uninitialized(count);
        m_Ranks2.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
    }
    if (count == 0)
        return m_Ranks.data();

    uint32_t histogram[4][256];
    std::memset(histogram, 0, sizeof(histogram));
    bool sorted = true;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t value = values[m_Ranks[i]];
        for (int byte = 0; byte < 4; ++byte)
            ++histogram[byte][(value >> (byte * 8)) & 0xFF];
        if (i > 0 && sorted)
        {
            const uint32_t previous = values[m_Ranks[i - 1]];
            sorted = isSigned ? static_cast<int32_t>(previous) <= static_cast<int32_t>(value) : previous <= value;
        }
    }
    if (sorted)
        return m_Ranks.data();

    uint32_t negatives = 0;
    if (isSigned)
        for (int k = 128; k < 256; ++k)
            negatives += histogram[3][k];

    for (int byte = 0; byte < 4; ++byte)
    {
        const uint32_t* counts = histogram[byte];
        // Every value shares this byte: the pass would change nothing.
        if (counts[(values[m_Ranks[0]] >> (byte * 8)) & 0xFF] == count)
            continue;
        uint32_t offsets[256];
        if (isSigned && byte == 3)
        {
            offsets[0] = negatives;
            for (int k = 1; k < 128; ++k)
                offsets[k] = offsets[k - 1] + counts[k - 1];
            offsets[128] = 0;
            for (int k = 129; k < 256; ++k)
                offsets[k] = offsets[k - 1] + counts[k - 1];
        }
        else
        {
            offsets[0] = 0;
            for (int k = 1; k < 256; ++k)
                offsets[k] = offsets[k - 1] + counts[k - 1];
        }
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index = m_Ranks[i];
            m_Ranks2[offsets[(values[index] >> (byte * 8)) & 0xFF]++] = index;
        }
        std::swap(m_Ranks, m_Ranks2);
    }
    return m_Ranks.data();
}
