/*
 * Answers questions about the humanoid template from constant arrays indexed by bone, muscle,
 * finger or goal number. The body's links between bones and muscles are stored once, in the bone
 * rows, and the reverse lookups search those rows; the hand's links are computed from a fixed
 * pattern of three bones and four muscles per finger. Row order is the contract: a bone's name,
 * its row and its default axes share one bone number, so a bone moved in one table must move in
 * the others.
 */
#include "Runtime/animation/sarvel/human/HumanTraits.h"

namespace sarvel
{
namespace
{
// Five runs lie back to back, and the accessors add the start of the run they want: fingers at 0,
// phalanges at 5, finger muscle kinds at 8, bones at 12, muscles at 36. With 24 bones and 52
// muscles the last name sits at 87. A name inserted in one run shifts the runs after it, so the
// offsets have to change too.
const char* const kNames[88] = {
    "Thumb", "Index", "Middle", "Ring", "Little",
    "Proximal", "Intermediate", "Distal",
    "1 Stretched", "Spread", "2 Stretched", "3 Stretched",
    "Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot", "RightFoot", "Spine",
    "Chest", "Neck", "Head", "LeftShoulder", "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm",
    "RightLowerArm", "LeftHand", "RightHand", "LeftToes", "RightToes", "LeftEye", "RightEye", "Jaw",
    "Spine Front-Back", "Spine Left-Right", "Spine Twist Left-Right",
    "Chest Front-Back", "Chest Left-Right", "Chest Twist Left-Right",
    "Neck Nod Down-Up", "Neck Tilt Left-Right", "Neck Turn Left-Right",
    "Head Nod Down-Up", "Head Tilt Left-Right", "Head Turn Left-Right",
    "Left Eye Down-Up", "Left Eye In-Out", "Right Eye Down-Up", "Right Eye In-Out",
    "Jaw Close", "Jaw Left-Right",
    "Left Upper Leg Front-Back", "Left Upper Leg In-Out", "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch", "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down", "Left Foot Twist In-Out", "Left Toes Up-Down",
    "Right Upper Leg Front-Back", "Right Upper Leg In-Out", "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch", "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down", "Right Foot Twist In-Out", "Right Toes Up-Down",
    "Left Shoulder Down-Up", "Left Shoulder Front-Back",
    "Left Arm Down-Up", "Left Arm Front-Back", "Left Arm Twist In-Out",
    "Left Forearm Stretch", "Left Forearm Twist In-Out",
    "Left Hand Down-Up", "Left Hand In-Out",
    "Right Shoulder Down-Up", "Right Shoulder Front-Back",
    "Right Arm Down-Up", "Right Arm Front-Back", "Right Arm Twist In-Out",
    "Right Forearm Stretch", "Right Forearm Twist In-Out",
    "Right Hand Down-Up", "Right Hand In-Out",
};

// One body bone's facts apart from its axes. A muscle cell of -1 means that no muscle turns the
// bone about that axis.
struct BoneRow
{
    bool required;
    float mass;
    int muscle[3]; // x, y, z
};

// Muscle numbers 0 to 51 each fill exactly one cell, so a search can stop at its first hit. The
// hips, bone 0, have no muscle.
const BoneRow kBones[kHumanBoneCount] = {
    {true, 12.0f, {-1, -1, -1}},  {true, 10.0f, {20, 19, 18}}, {true, 10.0f, {28, 27, 26}},
    {true, 4.0f, {22, -1, 21}},   {true, 4.0f, {30, -1, 29}},  {true, 0.8f, {-1, 24, 23}},
    {true, 0.8f, {-1, 32, 31}},   {true, 2.5f, {2, 1, 0}},     {false, 24.0f, {5, 4, 3}},
    {false, 1.0f, {8, 7, 6}},     {true, 4.0f, {11, 10, 9}},   {false, 0.5f, {-1, 35, 34}},
    {false, 0.5f, {-1, 44, 43}},  {true, 2.0f, {38, 37, 36}},  {true, 2.0f, {47, 46, 45}},
    {true, 1.5f, {40, -1, 39}},   {true, 1.5f, {49, -1, 48}},  {true, 0.5f, {-1, 42, 41}},
    {true, 0.5f, {-1, 51, 50}},   {false, 0.2f, {-1, -1, 25}}, {false, 0.2f, {-1, -1, 33}},
    {false, 0.0f, {-1, 13, 12}},  {false, 0.0f, {-1, 15, 14}}, {false, 0.0f, {-1, 17, 16}},
};

// Takes three components per vector and supplies the fourth itself: 1 for the first vector, 0 for
// the other four.
#define ROW(px, py, pz, mx, my, mz, n0, n1, n2, x0, x1, x2, s0, s1, s2, sel) \
    {{px, py, pz, 1.0f}, {mx, my, mz, 0.0f}, {n0, n1, n2, 0.0f}, {x0, x1, x2, 0.0f}, {s0, s1, s2, 0.0f}, 1, sel}

// Apart from the hips, an axis whose two limits are both 0 is one without a muscle in kBones.
// Giving a bone a new muscle therefore also needs a range here.
const AxesDescription kBodyAxes[kHumanBoneCount] = {
    ROW(0, 0, 0, -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 0),
    ROW(-0.268f, 0, 0, 1, 0, 0, -60, -60, -90, 60, 60, 50, 1, 1, 1, 0),
    ROW(-0.268f, 0, 0, 1, 0, 0, -60, -60, -90, 60, 60, 50, -1, -1, 1, 0),
    ROW(0.839f, 0, 0, 1, 0, 0, -90, 0, -80, 90, 0, 80, 1, 1, -1, 0),
    ROW(0.839f, 0, 0, 1, 0, 0, -90, 0, -80, 90, 0, 80, -1, 1, -1, 0),
    ROW(0, 0, 0, 1, 0, 0, 0, -30, -50, 0, 30, 50, 1, 1, 1, -2),
    ROW(0, 0, 0, 1, 0, 0, 0, -30, -50, 0, 30, 50, 1, -1, 1, -2),
    ROW(0, 0, 0, -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 0),
    ROW(0, 0, 0, -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 0),
    ROW(0, 0, 0, -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 0),
    ROW(0, 0, 0, -1, 0, 0, -40, -40, -40, 40, 40, 40, 1, 1, 1, 2),
    ROW(0, 0, 0, 0, 0, 1, 0, -15, -15, 0, 15, 30, 1, 1, -1, 0),
    ROW(0, 0, 0, 0, 0, 1, 0, -15, -15, 0, 15, 30, 1, 1, 1, 0),
    ROW(0, 0.268f, 0.364f, 0, 0, 1, -90, -100, -60, 90, 100, 100, 1, 1, -1, 0),
    ROW(0, -0.268f, -0.364f, 0, 0, 1, -90, -100, -60, 90, 100, 100, -1, 1, 1, 0),
    ROW(0, 0.839f, 0, 0, 1, 0, -90, 0, -80, 90, 0, 80, 1, 1, -1, 0),
    ROW(0, -0.839f, 0, 0, 1, 0, -90, 0, -80, 90, 0, 80, -1, 1, 1, 0),
    ROW(0, 0, 0, 0, 0, 1, 0, -40, -80, 0, 40, 80, 1, 1, -1, 0),
    ROW(0, 0, 0, 0, 0, 1, 0, -40, -80, 0, 40, 80, 1, 1, 1, 0),
    ROW(0, 0, 0, 1, 0, 0, 0, 0, -50, 0, 0, 50, 1, 1, 1, 3),
    ROW(0, 0, 0, 1, 0, 0, 0, 0, -50, 0, 0, 50, 1, 1, 1, 3),
    ROW(0, 0, 0, 1, 0, 0, 0, -20, -10, 0, 20, 15, 1, 1, -1, 3),
    ROW(0, 0, 0, 1, 0, 0, 0, -20, -10, 0, 20, 15, 1, -1, -1, 3),
    ROW(0.09f, 0, 0, 1, 0, 0, 0, -10, -10, 0, 10, 10, 1, 1, -1, 3),
};

// Three rows per finger, thumb first, the order HandMuscleFromBone takes apart by division. Only a
// finger's first row has a range about y, which matches its single spread muscle.
const AxesDescription kHandAxes[kHandBoneCount] = {
    ROW(0, 0.125f, 0.125f, 0, 1, 0, 0, -25, -20, 0, 25, 20, -1, -1, 1, 0),
    ROW(0, -0.2f, 0, 0, 1, 0, 0, 0, -40, 0, 0, 35, -1, 1, 1, 0),
    ROW(0, -0.2f, 0, 0, 1, 0, 0, 0, -40, 0, 0, 35, -1, 1, 1, 0),
    ROW(0, 0.08f, 0.3f, 0, 0, 1, 0, -20, -50, 0, 20, 50, -1, -1, -1, 0),
    ROW(0, 0, 0.33f, 0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),
    ROW(0, 0, 0.33f, 0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),
    ROW(0, 0.04f, 0.3f, 0, 0, 1, 0, -7.5f, -50, 0, 7.5f, 50, -1, -1, -1, 0),
    ROW(0, 0, 0.33f, 0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),
    ROW(0, 0, 0.33f, 0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),
    ROW(0, -0.04f, 0.3f, 0, 0, 1, 0, -7.5f, -50, 0, 7.5f, 50, -1, 1, -1, 0),
    ROW(0, 0, 0.33f, 0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),
    ROW(0, 0, 0.33f, 0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),
    ROW(0, -0.08f, 0.3f, 0, 0, 1, 0, -20, -50, 0, 20, 50, -1, 1, -1, 0),
    ROW(0, 0, 0.33f, 0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),
    ROW(0, 0, 0.33f, 0, 0, 1, 0, 0, -45, 0, 0, 45, -1, 1, -1, 0),
};
#undef ROW

// The end bone stands first and last: entry 0 gives it directly, and entries 1 to 3 read as the
// limb from top to end.
const int kGoalBones[kHumanGoalCount][4] = {
    {kLeftFoot, kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
    {kRightFoot, kRightUpperLeg, kRightLowerLeg, kRightFoot},
    {kLeftHand, kLeftUpperArm, kLeftLowerArm, kLeftHand},
    {kRightHand, kRightUpperArm, kRightLowerArm, kRightHand},
};

// Unit quaternions in goal order. Both feet share one offset, while each hand has its own.
const float kGoalOffsets[kHumanGoalCount][4] = {
    {0.5f, -0.5f, 0.5f, 0.5f},
    {0.5f, -0.5f, 0.5f, 0.5f},
    {0.707107f, 0.0f, 0.707107f, 0.0f},
    {0.0f, 0.707107f, 0.0f, 0.707107f},
};

const float kMirrorSigns[18] = {1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, -1, 1, -1, 1, -1, 1, -1};
} // namespace

// The name accessors do not check their argument; a number past its own run would return a name
// from the next one.
const char* FingerName(int finger) { return kNames[finger]; }
const char* PhalanxName(int phalanx) { return kNames[5 + phalanx]; }
const char* FingerMuscleName(int kind) { return kNames[8 + kind]; }
const char* BoneName(int bone) { return kNames[12 + bone]; }
const char* MuscleName(int muscle) { return kNames[36 + muscle]; }

int MuscleFromBone(int bone, int axis)
{
    if (bone < 0 || bone >= kHumanBoneCount || axis < 0 || axis > 2)
        return -1;
    return kBones[bone].muscle[axis];
}

// The test for 0 or above keeps -1 from matching an empty cell; without it, -1 would be answered
// with the hips.
int BoneFromMuscle(int muscle)
{
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        for (int axis = 0; axis < 3; ++axis)
            if (muscle >= 0 && kBones[bone].muscle[axis] == muscle)
                return bone;
    return -1;
}

// Finds the bone first, then the cell in its row: muscle 22 belongs to bone 3 and stands in its x
// cell, so the axis is 0.
int AxisFromMuscle(int muscle)
{
    const int bone = BoneFromMuscle(muscle);
    for (int axis = 0; bone != -1 && axis < 3; ++axis)
        if (kBones[bone].muscle[axis] == muscle)
            return axis;
    return -1;
}

// A finger's four muscles are numbered first stretch, spread, second stretch, third stretch. Hand
// bone 7 is finger 2, phalanx 1, so its z muscle is 4 * 2 + 1 + 1 = 10; hand bone 3 about y gives
// 4 * 1 + 1 = 5.
int HandMuscleFromBone(int handBone, int axis)
{
    if (handBone < 0 || handBone >= kHandBoneCount || axis < 0 || axis > 2)
        return -1;
    const int finger = handBone / 3, phalanx = handBone % 3;
    if (phalanx == 0)
        return axis == 2 ? 4 * finger : (axis == 1 ? 4 * finger + 1 : -1);
    return axis == 2 ? 4 * finger + phalanx + 1 : -1;
}

// The inverse of HandMuscleFromBone for muscles 0 and up: 10 gives 3 * 2 + 1 = 7. Kinds 0 and 1
// both land on the finger's first bone, which is why the table starts with two zeros.
int HandBoneFromMuscle(int handMuscle)
{
    static const int kPhalanxOfKind[4] = {0, 0, 1, 2};
    return 3 * (handMuscle / 4) + kPhalanxOfKind[handMuscle % 4];
}

bool RequiredBone(int bone) { return bone >= 0 && bone < kHumanBoneCount && kBones[bone].required; }
float DefaultBoneMass(int bone) { return kBones[bone].mass; }
const AxesDescription& DefaultBoneAxes(int bone) { return kBodyAxes[bone]; }
const AxesDescription& DefaultHandBoneAxes(int handBone) { return kHandAxes[handBone]; }
const int* GoalBones(int goal) { return kGoalBones[goal]; }
float4 GetGoalOrientationOffset(int goal) { return Load(kGoalOffsets[goal]); }
float MuscleMirrorSign(int muscle) { return kMirrorSigns[muscle]; }
} // namespace sarvel
