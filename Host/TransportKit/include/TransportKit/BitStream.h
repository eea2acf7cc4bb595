#pragma once
// The kit's bit stream: values appended bit by bit, the first bit into the
// most significant free bit of the current byte; numbers of 16, 32 and 64
// bits big-endian.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace TransportKit
{

class BitStream
{
public:
    BitStream() = default;
    /// Reads over a copy of the bytes; every bit of them counts as written.
    BitStream(const unsigned char* data, uint32_t lengthInBytes);

    /// Empties the stream and rewinds both pointers.
    void Reset();
    void ResetReadPointer() { m_ReadOffset = 0; }
    void ResetWritePointer() { m_BitsUsed = 0; m_Data.clear(); }

    /// n bits from the bytes at input: whole bytes first, then, with
    /// rightAlignedBits, the low (n mod 8) bits of the next byte (else its
    /// high bits).
    void WriteBits(const unsigned char* input, uint32_t numberOfBits, bool rightAlignedBits = true);
    /// The inverse of WriteBits; false (and nothing read) when fewer bits
    /// are left.
    bool ReadBits(unsigned char* output, uint32_t numberOfBits, bool alignBitsToRight = true);

    void Write0();
    void Write1();
    bool ReadBit(bool& bit);
    /// Raw bytes at the current bit position, in memory order.
    void Write(const char* input, uint32_t numberOfBytes)
    {
        WriteBits(reinterpret_cast<const unsigned char*>(input), numberOfBytes * 8);
    }
    bool Read(char* output, uint32_t numberOfBytes)
    {
        return ReadBits(reinterpret_cast<unsigned char*>(output), numberOfBytes * 8);
    }
    /// The unread bits of another stream, appended.
    void Write(const BitStream& other);

    void Write(bool value) { value ? Write1() : Write0(); }
    bool Read(bool& value) { return ReadBit(value); }

    /// Numbers: byte-swapped to big-endian, then written as bits. Floats
    /// and doubles travel as their IEEE bytes, big-endian.
    template <typename T>
    std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>> Write(T value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        ToBigEndian(bytes, sizeof(T));
        WriteBits(bytes, sizeof(T) * 8);
    }
    template <typename T>
    std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, bool> Read(T& value)
    {
        unsigned char bytes[sizeof(T)];
        if (!ReadBits(bytes, sizeof(T) * 8))
            return false;
        ToBigEndian(bytes, sizeof(T));
        std::memcpy(&value, bytes, sizeof(T));
        return true;
    }

    /// Skips bits on reading; false when fewer are left.
    bool IgnoreBits(uint32_t numberOfBits);

    uint32_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    void SetReadOffset(uint32_t offset) { m_ReadOffset = offset <= m_BitsUsed ? offset : m_BitsUsed; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    const unsigned char* GetData() const { return m_Data.data(); }

private:
    /// Inline: every number written or read turns, and the call alone was a
    /// fifth of writing a pose's floats.
    static void ToBigEndian(unsigned char* bytes, size_t count)
    {
        if constexpr (std::endian::native == std::endian::little)
            std::reverse(bytes, bytes + count);
    }

    std::vector<unsigned char> m_Data;
    uint32_t m_BitsUsed = 0;
    uint32_t m_ReadOffset = 0;
};

} // namespace TransportKit
