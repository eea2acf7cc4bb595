#pragma once
// Float to integer conversions that are defined for every input: a value
// outside the target's range becomes its nearest end and NaN becomes 0,
// where a plain cast would be undefined.

#include <cmath>
#include <cstdint>
#include <limits>

/// Truncates toward zero, saturating.
/// Rounds to the nearest whole number, halves up (pixel snapping).
inline float RoundHalfUp(float value)
{
    return std::floor(value + 0.5f);
}

inline int SaturatingFloatToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

/// Rounds up (ceil), saturating.
inline int SaturatingCeilToInt(float value)
{
    return SaturatingFloatToInt(std::ceil(value));
}

/// Rounds down (floor), saturating.
inline int SaturatingFloorToInt(float value)
{
    return SaturatingFloatToInt(std::floor(value));
}
