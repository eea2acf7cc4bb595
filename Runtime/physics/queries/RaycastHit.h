#pragma once
// One hit of a 3D ray cast or sweep, as the engine keeps it. The bindings
// copy it field by field into the managed RaycastHit, turning the collider
// into its managed object.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cmath>

class Collider;
struct NxRaycastHit;
struct NxSweepQueryHit;

struct RaycastHit
{
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    UInt32 faceID = 0;
    float distance = 0.0f;
    /// Barycentric: the point is (1 - u - v) p0 + u p1 + v p2 of the face.
    Vector2f uv = Vector2f(0.0f, 0.0f);
    Collider* collider = nullptr;
};

/// The kit's record of a hit as the engine keeps it.
RaycastHit ToRaycastHit(const NxRaycastHit& hit);
/// A sweep's hit: the distance the fraction of the swept distance, the
/// barycentric coordinate (0, 0).
RaycastHit ToRaycastHit(const NxSweepQueryHit& hit, float sweptDistance);

/// Sweeps have no infinite reach: an infinite distance sweeps this far.
constexpr float kInfiniteSweep = 1e6f;
/// The most hits an all-hits sweep keeps.
constexpr unsigned kSweepHitCapacity = 128;
inline float SweepDistance(float distance)
{
    return std::isinf(distance) ? kInfiniteSweep : distance;
}
