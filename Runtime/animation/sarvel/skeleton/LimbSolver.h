#pragma once
// Three-node limbs (upper bone, lower bone, hand or foot): lengthening a
// limb towards a goal out of reach, and the two-bone solve that bends the
// middle node and turns the top node so that the end reaches the goal.

#include "Runtime/animation/sarvel/skeleton/Skeleton.h"

namespace sarvel
{
/// Scales local[mid].t and local[end].t when the goal lies beyond
/// (1 - stretch) of the limb's length, up to 1 + stretch at (1 + stretch)
/// of it. The global pose must be current for the three nodes; it is not
/// updated. A stretch of 0 or less leaves the limb at its full length.
void SkeletonLimbStretch(const Skeleton* skeleton, int32_t top, int32_t mid, int32_t end, float4 goal,
                         float4 stretch, SkeletonPose* local, const SkeletonPose* global);

/// Bends mid and turns top so that end reaches the goal, blended with the
/// incoming rotations by weight (mid linearly, top by 1 - (1 - weight)^4).
/// Updates local[top].q and local[mid].q; on return the global pose holds
/// mid and end as they were before the top node's turn, and top's new
/// rotation. The caller recomputes the global pose it needs.
void SkeletonTwoBoneIK(const Skeleton* skeleton, int32_t top, int32_t mid, int32_t end, float4 goal, float weight,
                       SkeletonPose* local, SkeletonPose* global);
} // namespace sarvel
