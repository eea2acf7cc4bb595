#pragma once
// A human pose in muscle space made into a local pose of a human skeleton:
// muscles become bone rotations through each bone's axes, and the hips are
// placed so that the body's centre of mass and orientation land on the
// pose's body root, whatever the skeleton's proportions.

#include "Runtime/animation/sarvel/human/Human.h"

namespace sarvel
{
/// Moves the muscles of the optional bones the human lacks (neck, chest,
/// shoulders) into their neighbours, in place.
void HumanPoseFoldMissingBones(const Human* human, HumanPose& pose);
/// Sets the local rotation of a mapped bone's node from its muscles.
void HumanBoneMusclesToLocal(const Human* human, const HumanPose& pose, SkeletonPose* local, int bone);
void HandMusclesToLocalPose(const Hand* hand, const Skeleton* skeleton, const HandPose& handPose,
                            SkeletonPose* local);
void HumanMusclesToLocalPose(const Human* human, const HumanPose& pose, SkeletonPose* local);
/// The height of a foot above the reference pose's ground plane.
float HumanGetFootHeight(const Human* human, bool left);

/// pose gives the body root and the muscles that place the hips; second,
/// when given, the goals and the muscles of the result. work receives the
/// root and goals in the space of x and the applied muscles; it must not
/// be second. global is scratch.
void HumanPoseToSkeletonPose(const Human* human, const HumanPose& pose, const HumanPose* second, const xform& x,
                             HumanPose& work, SkeletonPose* local, SkeletonPose* global);
} // namespace sarvel
