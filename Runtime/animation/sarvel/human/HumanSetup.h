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
/// One collider per mapped body bone, in bone order, laid out from the
/// bone's axes length and the hip and shoulder widths of the reference
/// pose. The human's collider array must hold one per mapped bone; a bone
/// past its end keeps collider index -1.
void HumanSetupCollider(Human& human, const SkeletonPose& global);
/// A copy of the axes of the bone's node, or a new record when the bone is
/// not mapped or its node has none.
Axes HumanGetAxes(const Human& human, int bone);
/// The number of mapped body bones: the colliders a set-up lays out.
uint32_t HumanMappedBoneCount(const Human& human);
} // namespace sarvel
