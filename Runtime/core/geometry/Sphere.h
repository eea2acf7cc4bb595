/*
 * Pairs a centre with a radius, both stored just as given.
 */
#pragma once

#include "Runtime/core/math/Vector3f.h"

class Sphere
{
public:
    Vector3f center;
    float radius;

    Sphere() = default;
    constexpr Sphere(const Vector3f& inCenter, float inRadius) : center(inCenter), radius(inRadius) {}
};
