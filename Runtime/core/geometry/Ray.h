#pragma once
// A ray: origin and direction. Nothing normalises the direction, so ray
// parameters are in units of its length.

#include "Runtime/core/math/Vector3f.h"

class Ray
{
public:
    Vector3f origin;
    Vector3f direction;

    Ray() = default;
    constexpr Ray(const Vector3f& inOrigin, const Vector3f& inDirection) : origin(inOrigin), direction(inDirection) {}

    Vector3f GetPoint(float t) const { return origin + direction * t; }
};
