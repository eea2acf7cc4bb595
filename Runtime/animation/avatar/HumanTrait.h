#pragma once
// The human model as scripts and the avatar code see it: 54 bone IDs (24
// body bones, then 15 finger bones of each hand) and 92 muscle IDs (52 body
// muscles, then 20 finger muscles of each hand), their names, which muscle
// moves which bone, parents, required bones and default limits. Everything
// but the two name lists is a pure function of the runtime's fixed tables.

#include <string>
#include <vector>

namespace HumanTrait
{
constexpr int kBodyBoneCount = 24;
constexpr int kFingerBoneCount = 15;
constexpr int kBoneCount = 54;
constexpr int kMuscleCount = 92;
constexpr int kLeftFingerBoneStart = 24;
constexpr int kRightFingerBoneStart = 39;
constexpr int kLeftFingerMuscleStart = 52;
constexpr int kRightFingerMuscleStart = 72;

/// Builds the two name lists (the animator's class initialisation) and
/// frees them (its class cleanup).
void InitializeNames();
void CleanupNames();

inline int MuscleCount() { return kMuscleCount; }
inline int BoneCount() { return kBoneCount; }
/// Copies of the name lists, in ID order (empty before InitializeNames).
std::vector<std::string> GetMuscleNames();
std::vector<std::string> GetBoneNames();

/// The muscle that moves the bone about its x (dof 0), y (1) or z (2)
/// axis, or -1.
int MuscleFromBone(int bone, int dof);
/// The bone a muscle moves, or -1.
int BoneFromMuscle(int muscle);
bool RequiredBone(int bone);
int RequiredBoneCount();
/// Default limits in degrees; 0 outside the muscle IDs.
float GetMuscleDefaultMin(int muscle);
float GetMuscleDefaultMax(int muscle);
/// The parent bone, or -1 (Hips and IDs outside 0..53).
int GetParentBone(int bone);

inline int BodyBoneCount() { return kBodyBoneCount; }
const char* GetBodyBoneName(int bone);
inline int FingerBoneCount() { return kFingerBoneCount; }
std::string GetLeftFingerBoneName(int fingerBone);
std::string GetRightFingerBoneName(int fingerBone);
} // namespace HumanTrait
