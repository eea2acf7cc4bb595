/*
 * Packs floats, integers and unit quaternions into byte arrays and unpacks them again. Packing
 * sizes and zeroes m_Data first, then sends the values through BitCursor::Write, which moves a
 * shared bit position forward; unpacking walks the same positions with BitCursor::Read. Neither
 * cursor method checks bounds, so the unpackers first ask GetStoredItemCount how many items the
 * bytes can hold. Writer and reader must agree on widths and field order, as nothing in the data
 * marks where an item starts.
 */
#include "Runtime/renderers/mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Splits the value at byte borders, low bits first. The bits are ORed in, so the target must be
// zero and already large enough. Writing 5 in 3 bits at position 6 puts its low two bits (01) into
// the top of byte 0 and the remaining 1 into bit 0 of byte 1, leaving the position at 9.
void BitCursor::Write(std::vector<UInt8>& data, size_t& bitPosition, UInt32 value, int bits)
{
    for (int written = 0; written < bits;)
    {
        const size_t byte = bitPosition >> 3;
        const int shift = static_cast<int>(bitPosition & 7);
        const int take = std::min(8 - shift, bits - written);
        const UInt32 part = (value >> written) & ((1u << take) - 1);
        data[byte] = static_cast<UInt8>(data[byte] | (part << shift));
        written += take;
        bitPosition += static_cast<size_t>(take);
    }
}

// Mirror of Write. With 0 bits the loop does not run, so the result is 0 and no byte is touched.
UInt32 BitCursor::Read(const std::vector<UInt8>& data, size_t& bitPosition, int bits)
{
    UInt32 value = 0;
    for (int read = 0; read < bits;)
    {
        const size_t byte = bitPosition >> 3;
        const int shift = static_cast<int>(bitPosition & 7);
        const int take = std::min(8 - shift, bits - read);
        const UInt32 part = (static_cast<UInt32>(data[byte]) >> shift) & ((1u << take) - 1);
        value |= part << read;
        read += take;
        bitPosition += static_cast<size_t>(take);
    }
    return value;
}

namespace
{
size_t ByteCount(int bitSize, size_t items)
{
    return (static_cast<size_t>(bitSize) * items + 7) / 8;
}

double MaxQuantum(int bits)
{
    return bits >= 32 ? 4294967295.0 : static_cast<double>((1ull << bits) - 1);
}

template <class T>
void PackIntegers(PackedIntVector& vector, const T* values, size_t count)
{
    UInt32 largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max<UInt32>(largest, values[i]);
    // Stays 0 when every value is 0; the vector then stores just its count. A largest value of 5
    // gives ceil(log2(6)) = 3 bits, while 16777216 gives 24 in single precision and the loop below
    // raises it to 25.
    int bits = 0;
    if (largest == 0xFFFFFFFFu)
        bits = 32;
    else if (largest != 0)
        bits = static_cast<int>(std::ceil(std::log2(static_cast<float>(largest) + 1.0f)));
    // Single precision rounds large values; never fewer bits than the value needs.
    while (bits < 32 && (static_cast<UInt64>(largest) >> bits) != 0)
        ++bits;
    vector.m_NumItems = static_cast<UInt32>(count);
    vector.m_BitSize = static_cast<UInt8>(bits);
    vector.m_Data.assign(ByteCount(bits, count), 0);
    size_t position = 0;
    for (size_t i = 0; i < count; ++i)
        BitCursor::Write(vector.m_Data, position, values[i], bits);
}

template <class T>
void UnpackIntegers(const PackedIntVector& vector, T* out, size_t maxItems)
{
    const int bits = std::min<int>(vector.m_BitSize, 32);
    const size_t items = std::min(vector.GetStoredItemCount(), maxItems);
    size_t position = 0;
    for (size_t i = 0; i < items; ++i)
        out[i] = static_cast<T>(BitCursor::Read(vector.m_Data, position, bits));
}
} // namespace

size_t PackedBitVector::GetStoredItemCount() const
{
    // Handled before the division: 0-bit items need no bytes, so the count stands as given, and a
    // width above 32 yields no items. Otherwise 4 bytes of 3-bit items hold 32 / 3 = 10, even if
    // m_NumItems says 12.
    if (m_BitSize == 0 || m_BitSize > 32)
        return m_BitSize == 0 ? m_NumItems : 0;
    return std::min<size_t>(m_NumItems, m_Data.size() * 8 / m_BitSize);
}

void PackedFloatVector::PackFloats(const float* data, int itemsPerChunk, size_t chunkStride, int numChunks,
                                   int bitSize, bool adjustBitSize)
{
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    const UInt8* chunk = reinterpret_cast<const UInt8*>(data);
    for (int c = 0; c < numChunks; ++c, chunk += chunkStride)
    {
        const float* values = reinterpret_cast<const float*>(chunk);
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            minimum = std::min(minimum, values[i]);
            maximum = std::max(maximum, values[i]);
        }
    }
    m_Range = maximum - minimum;
    m_Start = minimum;
    // A zero range needs no bits: every value is the start. An infinite one
    // (values of +-FLT_MAX, or infinities) needs more than any width: it gets
    // the full width, as the clamp gives every finite range past 2^32.
    if (adjustBitSize)
    {
        if (!(m_Range > 0.0f))
            bitSize = 0;
        else if (std::isinf(m_Range))
            bitSize = 32;
        else
            bitSize += static_cast<int>(std::ceil(std::log2(m_Range)));
    }
    bitSize = std::clamp(bitSize, 0, 32);

    m_BitSize = static_cast<UInt8>(bitSize);
    m_NumItems = static_cast<UInt32>(itemsPerChunk * numChunks);
    m_Data.assign(ByteCount(bitSize, m_NumItems), 0);
    if (bitSize == 0)
        return;
    const float scale = 1.0f / m_Range;
    const float steps = static_cast<float>(MaxQuantum(bitSize));
    size_t position = 0;
    chunk = reinterpret_cast<const UInt8*>(data);
    for (int c = 0; c < numChunks; ++c, chunk += chunkStride)
    {
        const float* values = reinterpret_cast<const float*>(chunk);
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            float x = (values[i] - m_Start) * scale;
            // NaN fails the test and becomes 0. It arises with a zero range and an unadjusted
            // width, where 0 is multiplied by infinity.
            x = x > 0.0f ? std::min(x, 1.0f) : 0.0f;
            // At 32 bits, steps rounds up to 4294967296, which does not fit a UInt32; the cap is
            // the largest float below it. The cast truncates, so values round towards m_Start.
            const UInt32 quantum = static_cast<UInt32>(std::min(x * steps, 4294967040.0f));
            BitCursor::Write(m_Data, position, quantum, bitSize);
        }
    }
}

int PackedFloatVector::UnpackFloats(float* out, int itemsPerChunk, size_t chunkStride, int startItem,
                                    int numChunks) const
{
    if (itemsPerChunk <= 0 || startItem < 0)
        return 0;
    const size_t stored = GetStoredItemCount();
    if (static_cast<size_t>(startItem) >= stored)
        return 0;
    // Whole chunks only: with 10 stored items and chunks of 3, starting at item 2 leaves 8 items,
    // which give 2 chunks, and the last two items are not written.
    size_t chunks = (stored - static_cast<size_t>(startItem)) / static_cast<size_t>(itemsPerChunk);
    if (numChunks >= 0)
        chunks = std::min(chunks, static_cast<size_t>(numChunks));
    const int bits = m_BitSize;
    const float divisor = (1.0f / m_Range) * static_cast<float>(MaxQuantum(bits));
    size_t position = static_cast<size_t>(startItem) * static_cast<size_t>(bits);
    UInt8* chunk = reinterpret_cast<UInt8*>(out);
    for (size_t c = 0; c < chunks; ++c, chunk += chunkStride)
    {
        float* values = reinterpret_cast<float*>(chunk);
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            // With 0 bits the division below would be 0 / 0, so the start value is written
            // directly.
            if (bits == 0 || m_Range == 0.0f)
            {
                values[i] = m_Start;
                continue;
            }
            const UInt32 quantum = BitCursor::Read(m_Data, position, bits);
            // Inverts the packing: with range 4 and 12 bits the divisor is 0.25 * 4095 = 1023.75,
            // so quantum 4095 gives m_Start + 4.
            values[i] = static_cast<float>(quantum) / divisor + m_Start;
        }
    }
    return static_cast<int>(chunks);
}

void PackedIntVector::PackInts(const UInt32* values, size_t count)
{
    PackIntegers(*this, values, count);
}

void PackedIntVector::PackInts(const UInt16* values, size_t count)
{
    PackIntegers(*this, values, count);
}

void PackedIntVector::UnpackInts(UInt32* out, size_t maxItems) const
{
    UnpackIntegers(*this, out, maxItems);
}

void PackedIntVector::UnpackInts(UInt16* out, size_t maxItems) const
{
    UnpackIntegers(*this, out, maxItems);
}

size_t PackedQuatVector::GetStoredItemCount() const
{
    return std::min<size_t>(m_NumItems, m_Data.size() / 4);
}

// Each item is a 3-bit header plus 9 + 10 + 10 bits. The header comes first, as the reader needs
// the largest component's index to know which one was left out and which has 9 bits.
void PackedQuatVector::PackQuats(const Quaternionf* quaternions, size_t count)
{
    m_NumItems = static_cast<UInt32>(count);
    m_Data.assign(count * 4, 0);
    size_t position = 0;
    for (size_t q = 0; q < count; ++q)
    {
        const float components[4] = {quaternions[q].x, quaternions[q].y, quaternions[q].z, quaternions[q].w};
        int largest = 0;
        for (int k = 1; k < 4; ++k)
        {
            if (std::fabs(components[k]) > std::fabs(components[largest]))
                largest = k;
        }
        const UInt32 header = static_cast<UInt32>(largest) | (components[largest] < 0.0f ? 4u : 0u);
        BitCursor::Write(m_Data, position, header, 3);
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // The component after the largest, wrapping round, gets 9 bits: with w (3) largest
            // that is x, since (3 + 1) & 3 is 0.
            const int bits = k == ((largest + 1) & 3) ? 9 : 10;
            const float x = std::clamp((components[k] + 1.0f) * 0.5f, 0.0f, 1.0f);
            BitCursor::Write(m_Data, position, static_cast<UInt32>(x * static_cast<float>((1u << bits) - 1)), bits);
        }
    }
}

void PackedQuatVector::UnpackQuats(Quaternionf* out) const
{
    const size_t items = GetStoredItemCount();
    size_t position = 0;
    for (size_t q = 0; q < items; ++q)
    {
        const UInt32 header = BitCursor::Read(m_Data, position, 3);
        const int largest = static_cast<int>(header & 3);
        float components[4] = {};
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            const int bits = k == ((largest + 1) & 3) ? 9 : 10;
            const UInt32 quantum = BitCursor::Read(m_Data, position, bits);
            components[k] = static_cast<float>(quantum / (((1u << bits) - 1) * 0.5) - 1.0);
            sum += components[k] * components[k];
        }
        // Damaged data may give three components above unit length: no NaN from it.
        components[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        // The square root loses the sign, so the header bit of value 4 restores it.
        if (header & 4)
            components[largest] = -components[largest];
        out[q] = Quaternionf(components[0], components[1], components[2], components[3]);
    }
}
