/*
 * Converts between 16-bit and 32-bit floats by working on their bit patterns. Both directions set
 * the sign aside, move the magnitude by the 13 bits in which the mantissas differ, and rebias the
 * exponent. Subnormals, infinities and NaNs take branches of their own.
 */
#include "Runtime/renderers/mesh/HalfFloat.h"

#include <cstring>

float HalfToFloat(UInt16 half)
{
    const UInt32 sign = static_cast<UInt32>(half & 0x8000) << 16;
    const UInt32 magnitude = half & 0x7FFF;
    UInt32 bits = sign;
    float result;
    if (magnitude != 0)
    {
        // For 1.0, 0x3C00 shifts to 0x07800000, and adding 0x38000000 gives 0x3F800000.
        const UInt32 shifted = magnitude << 13;
        const UInt32 exponent = (half >> 10) & 0x1F;
        if (exponent == 31)
            bits |= shifted + 0x70000000;
        else if (exponent != 0)
            bits |= shifted + 0x38000000;
        else
        {
            // A subnormal: give it the exponent of 2^-14 and take the implied one away again.
            const UInt32 biased = shifted + 0x38800000;
            // The subtraction normalises the value: half 0x0001 becomes 2^-14 + 2^-24, which
            // leaves 2^-24.
            float value;
            std::memcpy(&value, &biased, sizeof(value));
            value -= 0.000061035156f;
            std::memcpy(&bits, &value, sizeof(bits));
            bits |= sign;
        }
    }
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}

UInt16 FloatToHalf(float value)
{
    UInt32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const UInt16 sign = static_cast<UInt16>((bits >> 16) & 0x8000);
    const UInt32 magnitude = bits & 0x7FFFFFFF;
    // Bit 0x200 within 0x7E00 keeps the mantissa nonzero, so a NaN whose upper payload bits are
    // zero does not turn into infinity.
    if (magnitude > 0x7F800000)
        return static_cast<UInt16>(sign | 0x7E00 | ((magnitude >> 13) & 0x3FF));
    // 65520 and above round to infinity.
    if (magnitude >= 0x477FF000)
        return static_cast<UInt16>(sign | 0x7C00);
    if (magnitude < 0x38800000)
    {
        // Below 2^-14: a subnormal half, counting steps of 2^-24.
        const UInt32 shift = 126 - (magnitude >> 23);
        // Less than half the smallest step, 2^-24, rounds to zero.
        if (shift > 24)
            return sign;
        const UInt32 mantissa = (magnitude & 0x7FFFFF) | 0x800000;
        UInt32 result = mantissa >> shift;
        const UInt32 rest = mantissa & ((1u << shift) - 1);
        const UInt32 halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (result & 1)))
            ++result;
        return static_cast<UInt16>(sign | result);
    }
    // A normal half: rebias the exponent, round the 13 dropped mantissa bits.
    UInt32 result = (magnitude - 0x38000000) >> 13;
    const UInt32 rest = magnitude & 0x1FFF;
    // A carry out of the mantissa runs into the exponent, which is the correct next value. Ties go
    // to the even neighbour: 0x3F801000 stays 0x3C00, while 0x3F803000 goes up to 0x3C02.
    if (rest > 0x1000 || (rest == 0x1000 && (result & 1)))
        ++result;
    return static_cast<UInt16>(sign | result);
}
