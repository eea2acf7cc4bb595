#pragma once
// What the cast bindings do to their arguments before a query: the
// direction made a unit vector, or the cast refused for one of length
// 1e-5 or less (a NaN length too).

#include "Runtime/core/math/Vector3f.h"

#include <cmath>

/// False for a direction too short to cast along; otherwise unit holds it normalised.
inline bool NormalizeCastDirection(const Vector3f& direction, Vector3f& unit)
{
    const float length = std::sqrt(direction.z * direction.z + (direction.x * direction.x + direction.y * direction.y));
    if (!(length > 1e-5f))
        return false;
    unit = direction / length;
    return true;
}
