#pragma once
// A plane as normal and distance: point p is on the inner side when
// Dot(normal, p) + distance >= 0 and behind the plane when it is below 0.

#include "Runtime/core/math/Vector3f.h"

class Plane
{
public:
    Vector3f normal;
    float distance;

    Plane() = default;
    constexpr Plane(const Vector3f& inNormal, float inDistance) : normal(inNormal), distance(inDistance) {}
    constexpr Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}

    void SetABCD(float a, float b, float c, float d)
    {
        normal.Set(a, b, c);
        distance = d;
    }
    /// The plane through point with the unit normal.
    void SetNormalAndPosition(const Vector3f& inNormal, const Vector3f& point)
    {
        normal = inNormal;
        distance = -Dot(inNormal, point);
    }
    /// Signed distance of the point, in units of the normal's length.
    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }

    /// Divides the whole equation by the normal's length; the normal must not be zero.
    void Normalize()
    {
        float invLength = 1.0f / Magnitude(normal);
        normal *= invLength;
        distance *= invLength;
    }
    /// Normalize without overflow or underflow for extreme normals; a normal
    /// that is (near) zero leaves the plane at normal (0, 1, 0) with distance 0.
    void NormalizeRobust()
    {
        float invLength;
        normal = ::NormalizeRobust(normal, invLength);
        distance *= invLength;
    }
};

static_assert(sizeof(Plane) == 16, "planes are read as four-float vectors");

inline void NormalizePlane(Plane& plane)
{
    plane.NormalizeRobust();
}
