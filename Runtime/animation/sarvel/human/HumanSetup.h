#pragma once
// Completing a human when an avatar is built: the masses of missing bones
// folded into their neighbours, the body root and scale measured on the
// reference pose, the reference pose stored, and every mapped body and
// finger bone given its axes from the default rows. Also the body measures
// (bone centres, centre of mass, body orientation) of any global pose.

#include "Runtime/animation/sarvel/human/Human.h"

namespace sarvel
{
void HumanAdjustMass(Human& human);
float4 HumanComputeBoneCenter(const Human& human, const SkeletonPose& global, int bone);
float4 HumanComputeMassCenter(const Human& human, const SkeletonPose& global);
float4 HumanComputeRootOrientation(const Human& human, const SkeletonPose& global);
/// global: the human skeleton's reference pose, node 0 the identity.
void HumanSetupAxes(Human& human, const SkeletonPose& global);
void HandSetupAxes(const Hand& hand, const SkeletonPose& global, Skeleton& skeleton, bool left);
} // namespace sarvel
