#pragma once
// Spreading a limb bone's twist over the next bone of the limb, so that the
// skin between the two twists gradually, and the frame changes it uses.

#include "Runtime/animation/sarvel/human/Human.h"

namespace sarvel
{
/// A bone rotation of the given skeleton node as the rotation of its axes
/// frame, and back.
void HumanBoneAxesRotation(float4& out, const Human* human, int32_t node, float4 q);
void HumanBoneFromAxesRotation(float4& out, const Human* human, int32_t node, float4 q);

/// Human bone `bone` keeps `share` of its twist; the rest passes to
/// `child`, whose rotation relative to bone's parent stays as it was.
/// Only local rotations change; the work pose's rotations are scratch.
void HumanTwistShare(const Human* human, SkeletonPose* local, SkeletonPose* work, int32_t bone, int32_t child,
                     float4 share);

/// The eight shares of the human's twist settings over arms and legs,
/// each lower bone before its upper bone.
void HumanTwistPass(const Human* human, SkeletonPose* local, SkeletonPose* work);
} // namespace sarvel
