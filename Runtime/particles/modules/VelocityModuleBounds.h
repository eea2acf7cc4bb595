#pragma once
// The bounds the velocity and force modules add to a closed-form box: each
// curve's range of travel, times the reach (the lifetime, or its square).

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"

#include <utility>

/// boundsMin/Max grow by the box (reach × ranges); a box given in world space
/// is first turned by the inverse of matrix.
inline void WidenByCurveRanges(Vector3f& boundsMin, Vector3f& boundsMax, std::pair<float, float> x,
                               std::pair<float, float> y, std::pair<float, float> z, float reach, bool inWorldSpace,
                               const Matrix4x4f& matrix)
{
    Vector3f lo(reach * x.first, reach * y.first, reach * z.first);
    Vector3f hi(reach * x.second, reach * y.second, reach * z.second);
    if (inWorldSpace)
    {
        Matrix4x4f inverse;
        InvertAffineMatrix4x4(matrix, inverse);
        inverse.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        AABB turned;
        TransformAABBCorners(AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f), inverse, turned);
        lo = turned.GetCenter() - turned.GetExtent();
        hi = turned.GetCenter() + turned.GetExtent();
    }
    boundsMin += lo;
    boundsMax += hi;
}
