/*
 * Folds the endpoints of a batch into one box, and tests one segment's box against a list until
 * the first overlap.
 */
#include "Runtime/core/geometry/SegmentBounds.h"

#include "Runtime/core/geometry/Intersection.h"

#include <cmath>

MinMaxAABB ComputeSegmentBounds(const dynamic_array<SegmentRecord>& segments)
{
    MinMaxAABB bounds;
    for (const SegmentRecord& segment : segments)
    {
        bounds.Encapsulate(segment.start);
        bounds.Encapsulate(segment.end);
    }
    return bounds;
}

bool BoundsOverlapAny(const SegmentRecord& segment, const AABB* boxes, size_t count)
{
    // Halves can be negative, extents cannot: x from 4 to 0 gives half -2, centre 2, extent 2.
    const Vector3f half = (segment.end - segment.start) * 0.5f;
    const AABB box(segment.start + half, Vector3f(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
    for (size_t i = 0; i < count; ++i)
    {
        if (AABBOverlapsAABBInclusive(box, boxes[i]))
            return true;
    }
    return false;
}
