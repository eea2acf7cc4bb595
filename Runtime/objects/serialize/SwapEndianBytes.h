/*
 * Reverses a value in place by copying it into an unsigned integer of the same width, swapping
 * there and copying back. The width is chosen at compile time, and one-byte values stay as they
 * are.
 */
#pragma once
// Byte-order reversal of the fixed-size values a stream carries, for data
// written in the other byte order.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T>
inline void SwapEndianBytes(T& value)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values can be byte-swapped");
    if constexpr (sizeof(T) == 2)
    {
        std::uint16_t bits;
        // Going through memcpy lets a float or an enum be handled as an integer within the
        // aliasing rules.
        std::memcpy(&bits, &value, 2);
        // 0x1234 becomes 0x12 | 0x123400 after promotion to int; the cast drops the top part and
        // leaves 0x3412.
        bits = static_cast<std::uint16_t>((bits >> 8) | (bits << 8));
        std::memcpy(&value, &bits, 2);
    }
    else if constexpr (sizeof(T) == 4)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        bits = __builtin_bswap32(bits);
        std::memcpy(&value, &bits, 4);
    }
    else if constexpr (sizeof(T) == 8)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, 8);
        bits = __builtin_bswap64(bits);
        std::memcpy(&value, &bits, 8);
    }
    else
        static_assert(sizeof(T) == 1, "unsupported size");
}
