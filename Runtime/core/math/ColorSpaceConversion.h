#pragma once
// sRGB-style conversion of one colour channel between gamma and linear space,
// in single precision. Values above 1 follow the plain power curve.

#include <cmath>

inline float GammaToLinearSpace(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

inline float LinearToGammaSpace(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    // 0.41666 rather than 1 / 2.4: the curve the colours were authored with.
    const float encoded = std::pow(value, 0.41666f);
    if (value > 1.0f)
        return encoded;
    return encoded * 1.055f - 0.055f;
}
