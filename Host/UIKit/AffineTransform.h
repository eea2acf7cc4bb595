#pragma once
// A 2D affine transform of the view system (a b / c d / tx ty, row vectors):
// a point (x, y) maps to (a x + c y + tx, b x + d y + ty).

#include <cmath>

namespace HostUIKit
{
struct AffineTransform
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static AffineTransform Identity() { return {}; }
    /// A rotation by `radians`, counter-clockwise in y-up terms (clockwise on
    /// a y-down screen). Quarter turns are exact, so sizes carried through
    /// them stay whole numbers.
    static AffineTransform MakeRotation(float radians)
    {
        const float cosine = Snap(std::cos(radians));
        const float sine = Snap(std::sin(radians));
        return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
    }
    /// The angle of the rotation part.
    float RotationAngle() const { return std::atan2(b, a); }

private:
    static float Snap(float value)
    {
        constexpr float kTolerance = 1e-6f;
        if (std::fabs(value) < kTolerance)
            return 0.0f;
        if (std::fabs(std::fabs(value) - 1.0f) < kTolerance)
            return value > 0.0f ? 1.0f : -1.0f;
        return value;
    }
};

/// `first` then `second`.
inline AffineTransform Concat(const AffineTransform& first, const AffineTransform& second)
{
    return {first.a * second.a + first.b * second.c,
            first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c,
            first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty};
}

/// The inverse; a transform that cannot be inverted comes back unchanged.
inline AffineTransform Invert(const AffineTransform& t)
{
    const float determinant = t.a * t.d - t.b * t.c;
    if (determinant == 0.0f)
        return t;
    const float a = t.d / determinant;
    const float b = -t.b / determinant;
    const float c = -t.c / determinant;
    const float d = t.a / determinant;
    return {a, b, c, d, -(t.tx * a + t.ty * c), -(t.tx * b + t.ty * d)};
}
} // namespace HostUIKit
