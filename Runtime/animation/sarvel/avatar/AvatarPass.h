#pragma once
// The avatar's part of a frame after the layers: the avatar root advanced
// by the frame's root motion, the feet goals placed and held back where
// they slide, the humanoid IK pass, the human skeleton written into the
// avatar skeleton, and the conversions between a skeleton pose and the
// animation set's values.

#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/animation/sarvel/layers/LayerEvaluation.h"

namespace sarvel
{
void IntegrateAvatarRootMotion(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                               AvatarMemory* memory);

/// Places the body from the layers that drive the body root and bends it
/// by every layer's muscles; then the feet goals when IK on feet is on.
void RetargetAvatarHumanPose(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                             AvatarMemory* memory, AvatarWorkspace* workspace, const ControllerConstant* controller);

/// left: goal 0 and the memory's left foot; else goal 1 and the right foot.
/// A delta time of 0 or less skips the stabilisation.
void ComputeFootGoal(bool left, const AvatarConstant* avatar, const AvatarInput* input, AvatarMemory* memory,
                     AvatarWorkspace* workspace, AvatarOutput* output);

void EvaluateAvatarHumanIK(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                           AvatarMemory* memory, AvatarWorkspace* workspace, const ControllerConstant* controller);

void HumanSkeletonPoseToAvatarPose(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                                   AvatarMemory* memory, AvatarWorkspace* workspace);

/// Nodes firstNode on whose filter entry is -1 (all with no filter) take
/// their parts from the values, or from fallback where the set has none.
void ValuesToSkeletonPose(const Skeleton* skeleton, const SkeletonPose* fallback, const ValueArray* values,
                          const NodeValueIndices* nodeIndices, SkeletonPose* pose, const int32_t* nodeFilter,
                          uint32_t firstNode);
void SkeletonPoseToValues(const Skeleton* skeleton, const SkeletonPose* pose, const NodeValueIndices* nodeIndices,
                          ValueArray* values);
} // namespace sarvel
