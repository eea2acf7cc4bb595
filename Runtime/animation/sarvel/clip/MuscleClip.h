#pragma once
// A human clip's evaluation at one time: the human pose relative to the
// clip's motion, the motion delta since the previous time (loop wraps,
// loop blend and the root settings applied), the previous feet, the
// motion transform and the transform towards a match target, mirrored on
// demand.

#include "Runtime/animation/sarvel/clip/ClipMotion.h"

namespace sarvel
{
/// values: every curve of the clip sampled at the input's time (SampleClip),
/// and motion's previous root and feet already written by
/// EvaluateClipPreviousHumanX. Non-finite times count as 0.
void EvaluateMuscleClip(const ClipMuscleConstant& clip, const ClipMuscleInput& input, const float* values,
                        MotionOutput& motion, HumanPose& pose, ClipMemory& memory);
} // namespace sarvel
