#pragma once
// The fixed tables of the humanoid template: names, which muscle drives
// which bone about which axis, required bones, default masses, default
// axes, goal chains and offsets. Nothing here changes at run time.

#include "Runtime/animation/sarvel/human/Human.h"

namespace sarvel
{
const char* FingerName(int finger);
const char* PhalanxName(int phalanx);
const char* FingerMuscleName(int kind);
const char* BoneName(int bone);
const char* MuscleName(int muscle);

/// Muscle of a body bone about axis 0 (x), 1 (y) or 2 (z), or -1.
int MuscleFromBone(int bone, int axis);
/// Bone a body muscle drives, or -1 above 51.
int BoneFromMuscle(int muscle);
/// The axis (0-2) a body muscle drives, or -1.
int AxisFromMuscle(int muscle);
int HandMuscleFromBone(int handBone, int axis);
int HandBoneFromMuscle(int handMuscle);
bool RequiredBone(int bone);
/// The default mass before normalisation (the 24 sum to 82.5).
float DefaultBoneMass(int bone);
const AxesDescription& DefaultBoneAxes(int bone);
const AxesDescription& DefaultHandBoneAxes(int handBone);
/// {end, top, middle, end} bones of a goal.
const int* GoalBones(int goal);
float4 GetGoalOrientationOffset(int goal);
/// +1 or -1 for muscles 0-17.
float MuscleMirrorSign(int muscle);
} // namespace sarvel
