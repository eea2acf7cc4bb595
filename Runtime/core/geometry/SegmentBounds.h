#pragma once
// The boxes of the raycast module's batch segment cast: the bounds of a whole
// batch, and whether one segment's box meets any of a set of boxes; and the
// records the module's casts take and answer with, which subsystems that
// know nothing of physics fill and read.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

/// One segment of a batch, as the module lays it out.
struct SegmentRecord
{
    SInt32 index;
    Vector3f start;
    Vector3f end;
};

/// The smallest box holding every start and end; empty (min +inf, max -inf)
/// for no segments.
MinMaxAABB ComputeSegmentBounds(const dynamic_array<SegmentRecord>& segments);
/// Whether the segment's box overlaps (touching counts) any of the first
/// count boxes, tested in order.
bool BoundsOverlapAny(const SegmentRecord& segment, const AABB* boxes, size_t count);

/// A single ray's hit as the raycast module answers other subsystems.
struct RaycastServiceHit
{
    Vector3f point;
    Vector3f normal;
    SInt32 colliderInstanceID;
    /// The collider's rigid body, or the collider itself when it has none.
    SInt32 bodyInstanceID;
};

/// A batch segment's hit: the segment's position in the batch, then the hit.
struct RaycastSegmentHit
{
    SInt32 segmentIndex;
    Vector3f point;
    Vector3f normal;
    SInt32 colliderInstanceID;
    SInt32 bodyInstanceID;
};
