#pragma once
// The point set a directional light's shadow projection is fitted to: the part
// of the view frustum inside the shadow casters' bounds, and for every vertex of
// it the point where the ray against the light direction leaves the bounds.

#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/Vector3f.h"

#include <vector>

/// Clips the frustum (corners in ring order) to bounds and appends to outPoints
/// each vertex of each clipped face, followed by its extrusion along
/// -lightDirection to where it leaves bounds (when that ray meets them).
/// Appends nothing when the frustum misses bounds.
void ShadowFocusPoints(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& bounds,
                       std::vector<Vector3f>& outPoints);
