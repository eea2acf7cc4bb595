#pragma once
// The human IK pass: the look-at of spine, chest, neck, head and eyes and
// the four limb goals of a human pose, applied to its skeleton pose.

#include "Runtime/animation/sarvel/human/Human.h"

namespace sarvel
{
/// Corrects the local pose towards the pose's look-at target and goals.
/// The global pose must be current on entry and is partly stale on
/// return; the work pose is scratch. Weights are taken within [0, 1].
void HumanIKPass(const Human* human, const HumanPose* pose, SkeletonPose* local, SkeletonPose* global,
                 SkeletonPose* work);
} // namespace sarvel
