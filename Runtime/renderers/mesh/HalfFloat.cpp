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
