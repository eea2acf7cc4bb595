// The bit stream. Bits go in most significant first; a value of up to 8
// bits is placed by shifting into the current byte and the next one.

#include "TransportKit/BitStream.h"

#include <algorithm>

namespace TransportKit
{
namespace
{

// A call's usual packet fits the first block a stream takes: written a value
// at a time, it grew through five.
constexpr size_t kFirstCapacity = 64;
// The longest write copied byte by byte: the widest number.
constexpr uint32_t kShortCopy = 8;

// Appends the low count (1..8) bits of value, most significant first. The
// unused tail of the last byte is always zero.
void AppendBits(std::vector<unsigned char>& data, uint32_t& bitsUsed, unsigned value, unsigned count)
{
    if (data.capacity() < kFirstCapacity)
        data.reserve(kFirstCapacity);
    value &= (1u << count) - 1u;
    const unsigned offset = bitsUsed & 7u;
    if (offset == 0)
    {
        data.push_back(static_cast<unsigned char>(value << (8 - count)));
    }
    else
    {
        const unsigned space = 8 - offset;
        if (count <= space)
        {
            data.back() |= static_cast<unsigned char>(value << (space - count));
        }
        else
        {
            data.back() |= static_cast<unsigned char>(value >> (count - space));
            data.push_back(static_cast<unsigned char>(value << (8 - (count - space))));
        }
    }
    bitsUsed += count;
}

// The count (1..8) bits at offset, right-aligned. The caller has checked
// that they exist.
unsigned TakeBits(const std::vector<unsigned char>& data, uint32_t offset, unsigned count)
{
    const size_t index = offset >> 3;
    const unsigned word = (unsigned(data[index]) << 8) | (index + 1 < data.size() ? data[index + 1] : 0u);
    return (word >> (16 - (offset & 7u) - count)) & ((1u << count) - 1u);
}

} // namespace

BitStream::BitStream(const unsigned char* data, uint32_t lengthInBytes)
    : m_Data(data, data + lengthInBytes), m_BitsUsed(lengthInBytes * 8)
{
}

void BitStream::Reset()
{
    m_Data.clear();
    m_BitsUsed = 0;
    m_ReadOffset = 0;
}

void BitStream::WriteBits(const unsigned char* input, uint32_t numberOfBits, bool rightAlignedBits)
{
    // Grow geometrically: a reserve of exactly what this write needs would
    // copy the whole stream on every value (measured: 70 times slower).
    const size_t needed = (size_t(m_BitsUsed) + numberOfBits + 7) / 8;
    if (needed > m_Data.capacity())
        m_Data.reserve(std::max({needed, m_Data.capacity() * 2, kFirstCapacity}));
    const uint32_t wholeBytes = numberOfBits / 8;
    if ((m_BitsUsed & 7u) == 0)
    {
        // A number's few bytes one at a time into the room reserved above:
        // a range insert called memmove for every number written.
        if (wholeBytes <= kShortCopy)
            for (uint32_t i = 0; i < wholeBytes; ++i)
                m_Data.push_back(input[i]);
        else
            m_Data.insert(m_Data.end(), input, input + wholeBytes);
        m_BitsUsed += wholeBytes * 8;
    }
    else if (wholeBytes != 0)
    {
        // Each byte straddles two: its high bits finish the current byte,
        // its low bits start the next.
        const unsigned offset = m_BitsUsed & 7u;
        const size_t first = m_Data.size() - 1;
        m_Data.resize(m_Data.size() + wholeBytes);
        unsigned char* out = m_Data.data() + first;
        for (uint32_t i = 0; i < wholeBytes; ++i, ++out)
        {
            out[0] |= static_cast<unsigned char>(input[i] >> offset);
            out[1] = static_cast<unsigned char>(input[i] << (8 - offset));
        }
        m_BitsUsed += wholeBytes * 8;
    }
    const unsigned rest = numberOfBits & 7u;
    if (rest != 0)
    {
        const unsigned last = input[wholeBytes];
        AppendBits(m_Data, m_BitsUsed, rightAlignedBits ? last : last >> (8 - rest), rest);
    }
}

bool BitStream::ReadBits(unsigned char* output, uint32_t numberOfBits, bool alignBitsToRight)
{
    if (numberOfBits > GetNumberOfUnreadBits())
        return false;
    const uint32_t wholeBytes = numberOfBits / 8;
    if ((m_ReadOffset & 7u) == 0)
    {
        std::copy_n(m_Data.begin() + (m_ReadOffset >> 3), wholeBytes, output);
        m_ReadOffset += wholeBytes * 8;
    }
    else
    {
        for (uint32_t i = 0; i < wholeBytes; ++i, m_ReadOffset += 8)
            output[i] = static_cast<unsigned char>(TakeBits(m_Data, m_ReadOffset, 8));
    }
    const unsigned rest = numberOfBits & 7u;
    if (rest != 0)
    {
        const unsigned value = TakeBits(m_Data, m_ReadOffset, rest);
        output[wholeBytes] = static_cast<unsigned char>(alignBitsToRight ? value : value << (8 - rest));
        m_ReadOffset += rest;
    }
    return true;
}

void BitStream::Write0()
{
    AppendBits(m_Data, m_BitsUsed, 0, 1);
}

void BitStream::Write1()
{
    AppendBits(m_Data, m_BitsUsed, 1, 1);
}

bool BitStream::ReadBit(bool& bit)
{
    if (m_ReadOffset >= m_BitsUsed)
        return false;
    bit = TakeBits(m_Data, m_ReadOffset, 1) != 0;
    ++m_ReadOffset;
    return true;
}

void BitStream::Write(const BitStream& other)
{
    uint32_t offset = other.m_ReadOffset;
    while (offset < other.m_BitsUsed)
    {
        const unsigned count = std::min<uint32_t>(8, other.m_BitsUsed - offset);
        AppendBits(m_Data, m_BitsUsed, TakeBits(other.m_Data, offset, count), count);
        offset += count;
    }
}

bool BitStream::IgnoreBits(uint32_t numberOfBits)
{
    if (numberOfBits > GetNumberOfUnreadBits())
        return false;
    m_ReadOffset += numberOfBits;
    return true;
}

} // namespace TransportKit
