/*
 * Translates between the flat bone and muscle IDs and the runtime's separate body and hand tables.
 * Each lookup first finds which range an ID falls in, subtracts that range's start to index the
 * table, and adds a start back when the result is itself an ID. One hand table serves both sides,
 * so left and right differ only in these offsets and in the name prefix. The two name lists are
 * the only changing state: they exist between InitializeNames and CleanupNames, while the other
 * lookups work at any time.
 */
#include "Runtime/animation/avatar/HumanTrait.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"

namespace HumanTrait
{
namespace
{
// One bit per body bone ID: bits 0 to 7, 10 and 13 to 18 are set, which makes 15 required bones.
constexpr unsigned kRequiredBodyBones = 0x7E4FF;

// Indexed by body bone ID. Each parent has a lower ID than its child, so a walk in ID order meets
// parents first. A required bone can have an optional parent: bone 10 hangs from bone 9, which is
// not in the mask.
const int kBodyBoneParents[kBodyBoneCount] = {
    -1, 0, 0, 1, 2, 3, 4, 0, 7, 8, 9, 8, 8, 11, 12, 13, 14, 15, 16, 5, 6, 10, 10, 10,
};

std::vector<std::string>* g_MuscleNames = nullptr;
std::vector<std::string>* g_BoneNames = nullptr;

std::string FingerBoneName(const char* side, int fingerBone)
{
    // Three consecutive bones per finger: finger bone 7 is finger 2, phalanx 1.
    return std::string(side) + sarvel::FingerName(fingerBone / 3) + " " + sarvel::PhalanxName(fingerBone % 3);
}

std::string FingerMuscleName(const char* side, int fingerMuscle)
{
    // Four consecutive muscles per finger, not three as for bones: finger muscle 7 is finger 1,
    // muscle 3.
    return std::string(side) + sarvel::FingerName(fingerMuscle / 4) + " " +
           sarvel::FingerMuscleName(fingerMuscle % 4);
}

/// The default limits (degrees) of a bone's axis: body bones from the body
/// table, finger bones from the hand table.
const sarvel::AxesDescription* DefaultAxes(int bone)
{
    if (bone >= 0 && bone < kBodyBoneCount)
        return &sarvel::DefaultBoneAxes(bone);
    if (bone >= kLeftFingerBoneStart && bone < kRightFingerBoneStart)
        return &sarvel::DefaultHandBoneAxes(bone - kLeftFingerBoneStart);
    if (bone >= kRightFingerBoneStart && bone < kBoneCount)
        return &sarvel::DefaultHandBoneAxes(bone - kRightFingerBoneStart);
    return nullptr;
}

/// The axis of its bone that the muscle moves, or -1.
int DofOfMuscle(int muscle, int bone)
{
    // Inverts MuscleFromBone by trying its three axes. The muscle must be a valid ID: -1 would
    // match the first axis that has no muscle.
    for (int dof = 0; dof < 3; ++dof)
        if (MuscleFromBone(bone, dof) == muscle)
            return dof;
    return -1;
}

float DefaultLimit(int muscle, bool maximum)
{
    if (muscle < 0 || muscle >= kMuscleCount)
        return 0.0f;
    const int bone = BoneFromMuscle(muscle);
    const sarvel::AxesDescription* axes = DefaultAxes(bone);
    const int dof = DofOfMuscle(muscle, bone);
    if (axes == nullptr || dof < 0)
        return 0.0f;
    return maximum ? axes->m_Max[dof] : axes->m_Min[dof];
}
} // namespace

void InitializeNames()
{
    // Frees any earlier lists, so a repeated call rebuilds them without leaking.
    CleanupNames();
    g_MuscleNames = new std::vector<std::string>();
    g_BoneNames = new std::vector<std::string>();
    for (int muscle = 0; muscle < kMuscleCount; ++muscle)
    {
        if (muscle < kLeftFingerMuscleStart)
            g_MuscleNames->push_back(sarvel::MuscleName(muscle));
        else if (muscle < kRightFingerMuscleStart)
            g_MuscleNames->push_back(FingerMuscleName("Left ", muscle - kLeftFingerMuscleStart));
        else
            g_MuscleNames->push_back(FingerMuscleName("Right ", muscle - kRightFingerMuscleStart));
    }
    // Bones are pushed in ID order, since a name's position in the list is its ID. Bone 40, for
    // example, becomes right finger bone 1.
    for (int bone = 0; bone < kBoneCount; ++bone)
    {
        if (bone < kBodyBoneCount)
            g_BoneNames->push_back(sarvel::BoneName(bone));
        else if (bone < kRightFingerBoneStart)
            g_BoneNames->push_back(GetLeftFingerBoneName(bone - kLeftFingerBoneStart));
        else
            g_BoneNames->push_back(GetRightFingerBoneName(bone - kRightFingerBoneStart));
    }
}

void CleanupNames()
{
    delete g_MuscleNames;
    delete g_BoneNames;
    g_MuscleNames = nullptr;
    g_BoneNames = nullptr;
}

std::vector<std::string> GetMuscleNames()
{
    return g_MuscleNames != nullptr ? *g_MuscleNames : std::vector<std::string>();
}

std::vector<std::string> GetBoneNames()
{
    return g_BoneNames != nullptr ? *g_BoneNames : std::vector<std::string>();
}

int MuscleFromBone(int bone, int dof)
{
    if (bone < 0 || dof < 0 || dof > 2 || bone >= kBoneCount)
        return -1;
    if (bone < kBodyBoneCount)
        return sarvel::MuscleFromBone(bone, dof);
    const bool left = bone < kRightFingerBoneStart;
    const int handMuscle =
        sarvel::HandMuscleFromBone(bone - (left ? kLeftFingerBoneStart : kRightFingerBoneStart), dof);
    // Tested before the offset is added: -1 + 52 would give 51, a valid body muscle.
    if (handMuscle < 0)
        return -1;
    return handMuscle + (left ? kLeftFingerMuscleStart : kRightFingerMuscleStart);
}

int BoneFromMuscle(int muscle)
{
    if (muscle < 0 || muscle >= kMuscleCount)
        return -1;
    if (muscle < kLeftFingerMuscleStart)
        return sarvel::BoneFromMuscle(muscle);
    const bool left = muscle < kRightFingerMuscleStart;
    const int handBone =
        sarvel::HandBoneFromMuscle(muscle - (left ? kLeftFingerMuscleStart : kRightFingerMuscleStart));
    return handBone + (left ? kLeftFingerBoneStart : kRightFingerBoneStart);
}

bool RequiredBone(int bone)
{
    // The range test comes first and keeps the shift below 24, within the mask's width. Finger
    // bones are never required.
    return bone >= 0 && bone < kBodyBoneCount && (kRequiredBodyBones & (1u << bone)) != 0;
}

int RequiredBoneCount()
{
    int count = 0;
    for (int bone = 0; bone < kBodyBoneCount; ++bone)
        count += RequiredBone(bone) ? 1 : 0;
    return count;
}

float GetMuscleDefaultMin(int muscle) { return DefaultLimit(muscle, false); }
float GetMuscleDefaultMax(int muscle) { return DefaultLimit(muscle, true); }

int GetParentBone(int bone)
{
    if (bone < 0 || bone >= kBoneCount)
        return -1;
    if (bone < kBodyBoneCount)
        return kBodyBoneParents[bone];
    const bool left = bone < kRightFingerBoneStart;
    const int fingerBone = bone - (left ? kLeftFingerBoneStart : kRightFingerBoneStart);
    // The first bone of each finger hangs from the hand, the others from the bone before. Bone 43
    // is right finger bone 4, so its parent is 42; bone 42 is finger bone 3, so its parent is the
    // right hand.
    if (fingerBone % 3 == 0)
        return left ? sarvel::kLeftHand : sarvel::kRightHand;
    return bone - 1;
}

const char* GetBodyBoneName(int bone)
{
    return bone >= 0 && bone < kBodyBoneCount ? sarvel::BoneName(bone) : "";
}

std::string GetLeftFingerBoneName(int fingerBone)
{
    return fingerBone >= 0 && fingerBone < kFingerBoneCount ? FingerBoneName("Left ", fingerBone) : std::string();
}

std::string GetRightFingerBoneName(int fingerBone)
{
    return fingerBone >= 0 && fingerBone < kFingerBoneCount ? FingerBoneName("Right ", fingerBone) : std::string();
}
} // namespace HumanTrait
