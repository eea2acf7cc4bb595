#pragma once
// A muscle clip's time, its well-known transforms (motion, root, the four
// goals), the human pose its values make, and the root motion it gives a
// generic hierarchy between two times.

#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/clip/Clip.h"

namespace sarvel
{
/// What the layer driver asks of one clip for one evaluation. Times are in
/// cycles: 1 is one clip length.
struct ClipMuscleInput
{
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    int32_t m_TargetIndex = 0;
    float m_TargetTime = 0.0f;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

/// Clip seconds for a normalized time; position receives the place within
/// the cycle (0-1, or the raw fraction of a looping time that is negative),
/// cycles the whole cycles of time + cycleOffset.
float ComputeClipTime(float normalizedTime, float start, float stop, float cycleOffset, bool loop, bool reverse,
                      float& position, float& cycles);

void EvaluateClipMotionX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time);
void EvaluateClipRootX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time);
void EvaluateClipGoalX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time,
                       uint32_t goal);
bool HasMotionCurves(const ClipMuscleConstant& constant);

/// values[k] is curve k as SampleClip writes it.
void ValuesToHumanPose(const ClipMuscleConstant& constant, const float* values, HumanPose& pose);
/// The same from the start value of each (start, stop) pair.
void ValueDeltasToHumanPose(const ClipMuscleConstant& constant, const ValueDelta* pairs, HumanPose& pose);

/// Writes m_DX and m_MotionX; identity for a clip without motion curves.
void EvaluateClipGenericMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                               MotionOutput& output, ClipMemory& memory);
/// Writes m_PrevRootX and the two previous feet at the input's previous time.
void EvaluateClipPreviousHumanX(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                                MotionOutput& output, ClipMemory& memory);

/// The reference start of a clip without motion curves: its body root at
/// the start, lowered to its feet when the clip measures height from them.
xform ComputeBodyMotionStartX(const ClipMuscleConstant& constant);
/// The motion transform such a clip derives from a body root (feet relative
/// to it, read only for the height from the feet) against that start.
xform DeriveBodyMotionX(const ClipMuscleConstant& constant, const xform& body, const xform& leftFoot,
                        const xform& rightFoot, const xform& start);

/// The rotation about y contained in q; identity where q has none.
float4 YawOf(float4 q);
/// The rotation by degrees about y, clamped just under a half turn either way.
float4 YawRotation(float degrees);
} // namespace sarvel
