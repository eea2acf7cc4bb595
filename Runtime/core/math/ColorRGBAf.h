#pragma once
// A colour as four floats r, g, b, a, nominally 0..1.

#include "Runtime/core/math/ColorRGBA32.h"

#include <algorithm>

class ColorRGBAf
{
public:
    float r, g, b, a;

    ColorRGBAf() = default;
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}
    constexpr explicit ColorRGBAf(const ColorRGBA32& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }

    constexpr bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    constexpr bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }

    /// Each channel clamped to 0..1, scaled to 255 and rounded.
    ColorRGBA32 ToColorRGBA32() const
    {
        return ColorRGBA32(ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    }

private:
    static UInt8 ToByte(float c)
    {
        return static_cast<UInt8>(std::min(1.0f, std::max(0.0f, c)) * 255.0f + 0.5f);
    }
};

constexpr ColorRGBAf operator+(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
constexpr ColorRGBAf operator-(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
constexpr ColorRGBAf operator*(const ColorRGBAf& x, const ColorRGBAf& y) { return ColorRGBAf(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
constexpr ColorRGBAf operator*(const ColorRGBAf& x, float s) { return ColorRGBAf(x.r * s, x.g * s, x.b * s, x.a * s); }
constexpr ColorRGBAf Lerp(const ColorRGBAf& x, const ColorRGBAf& y, float t) { return x + (y - x) * t; }
