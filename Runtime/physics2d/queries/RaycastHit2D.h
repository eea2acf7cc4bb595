#pragma once
// One hit of a 2D query as the engine fills it. The script record has the
// same fields in the same order; the bindings copy the value words and store
// the collider's managed object in place of the engine pointer. On 64-bit
// the record is 40 bytes with the collider at offset 32.

#include "Runtime/core/math/Vector2f.h"

#include <cstddef>

class Collider2D;

struct RaycastHit2D
{
    /// Ray queries: the hit point; shape casts: the cast shape's centre at the time of impact.
    Vector2f centroid;
    Vector2f point;
    /// Out of the hit collider.
    Vector2f normal;
    /// From the query's origin to the point; 0 when the fraction is 0.
    float distance;
    /// 0 at the origin, 1 at the end.
    float fraction;
    Collider2D* collider;
};

/// The bytes before the collider: what the bindings copy as value words.
constexpr size_t kRaycastHit2DValueBytes = offsetof(RaycastHit2D, collider);
static_assert(kRaycastHit2DValueBytes == 32, "the script record's value words are eight floats");
