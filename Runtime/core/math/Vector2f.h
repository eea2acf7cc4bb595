/*
 * Provides a two-component float vector with component-wise arithmetic, a dot product, length and
 * interpolation. The binary operators return new values and the compound ones change their left
 * side, while the free functions are built on those operators and on Dot.
 */
#pragma once
// Two floats, x then y. Like every math value type it is a plain aggregate:
// default construction leaves it uninitialised.

#include <cmath>

class Vector2f
{
public:
    float x, y;

    Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    // Steps from x by pointer, so it relies on y following x directly. The index must be 0 or 1
    // and is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    // Exact comparison with no tolerance: a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    constexpr bool operator!=(const Vector2f& v) const { return !(*this == v); }

    Vector2f& operator+=(const Vector2f& v) { x += v.x; y += v.y; return *this; }
    Vector2f& operator-=(const Vector2f& v) { x -= v.x; y -= v.y; return *this; }
    Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2f& operator/=(float s) { x /= s; y /= s; return *this; }

    static const Vector2f zero;
    static const Vector2f one;
};

// Defined after the class because the type is still incomplete inside it; inline lets many source
// files include the header without duplicate definitions.
inline constexpr Vector2f Vector2f::zero(0.0f, 0.0f);
inline constexpr Vector2f Vector2f::one(1.0f, 1.0f);

constexpr Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }
constexpr Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
constexpr Vector2f operator-(const Vector2f& a) { return Vector2f(-a.x, -a.y); }
constexpr Vector2f operator*(const Vector2f& a, float s) { return Vector2f(a.x * s, a.y * s); }
constexpr Vector2f operator*(float s, const Vector2f& a) { return Vector2f(a.x * s, a.y * s); }
constexpr Vector2f operator/(const Vector2f& a, float s) { return Vector2f(a.x / s, a.y / s); }

constexpr float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
constexpr float SqrMagnitude(const Vector2f& v) { return Dot(v, v); }
inline float Magnitude(const Vector2f& v) { return std::sqrt(SqrMagnitude(v)); }
constexpr Vector2f Scale(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x * b.x, a.y * b.y); }
// t is not clamped: from 0 to 10, t = 1.5 gives 15.
constexpr Vector2f Lerp(const Vector2f& a, const Vector2f& b, float t) { return a + (b - a) * t; }
