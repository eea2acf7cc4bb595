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

/// Moves the whole twist of human bone `end` (as seen from the axes frame
/// of `middle`) into `middle`; end keeps its rotation relative to middle's
/// parent.
void HumanMoveEndTwist(const Human* human, SkeletonPose* local, SkeletonPose* work, int32_t middle, int32_t end);

/// Gives the end bone of goal's chain the global rotation `rotation` (the
/// global pose must be current for its parent), then moves its twist into
/// the chain's middle bone.
void HumanSetEndRotation(const Human* human, float4 rotation, int32_t goal, SkeletonPose* local,
                         const SkeletonPose* global, SkeletonPose* work);

/// The rotation about pivot, weighted towards the identity, that turns the
/// look direction (lookAxis turned by axesRotation, from eye) towards the
/// target. The identity where the directions are zero or opposite.
void LookAtRotation(float4& out, float4 pivot, float4 eye, float4 axesRotation, float4 lookAxis, float4 target,
                    float4 weight);

/// The eight shares of the human's twist settings over arms and legs,
/// each lower bone before its upper bone.
void HumanTwistPass(const Human* human, SkeletonPose* local, SkeletonPose* work);
} // namespace sarvel
