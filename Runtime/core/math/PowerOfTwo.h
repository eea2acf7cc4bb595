#pragma once
// Power-of-two helpers on the 32-bit pattern of a signed value, as texture
// sizes and the script API use them. Negative values and 0 give 0 from the
// rounding helpers; values above 2^30 wrap to 2^31.

#include <cstdint>

/// The smallest power of two at or above value.
inline std::uint32_t NextPowerOfTwo(std::uint32_t value)
{
    value -= 1;
    value |= value >> 16;
    value |= value >> 8;
    value |= value >> 4;
    value |= value >> 2;
    value |= value >> 1;
    return value + 1;
}

/// The power of two nearest to value; a tie goes to the larger one.
inline std::uint32_t ClosestPowerOfTwo(std::uint32_t value)
{
    const std::uint32_t next = NextPowerOfTwo(value);
    const std::uint32_t previous = next >> 1;
    return value - previous < next - value ? previous : next;
}

/// True for 0 too, and for 2^31.
inline bool IsPowerOfTwo(std::uint32_t value)
{
    return (value & (value - 1)) == 0;
}
