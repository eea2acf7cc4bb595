#pragma once
// Builds an avatar's image at run time from a game object's transform
// hierarchy and a human description: the checks a description must pass,
// the skeleton of the collected transforms with its reference and default
// poses, and, for a humanoid, the human skeleton, its mapping and its set-up;
// for a generic avatar, the chain to the root-motion bone.

#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

#include <string>
#include <vector>

class Avatar;
class GameObject;

struct HumanBoneDescription
{
    std::string boneName;
    std::string humanName;
    Vector3f limitMin{0, 0, 0};
    Vector3f limitMax{0, 0, 0};
    Vector3f limitCenter{0, 0, 0};
    float axisLength = 0.0f;
    /// The limit above replaces the default range.
    bool limitGiven = false;
};

struct SkeletonBoneDescription
{
    std::string name;
    Vector3f position{0, 0, 0};
    Quaternionf rotation{0, 0, 0, 1};
    Vector3f scale{1, 1, 1};
    bool transformModified = false;
};

struct HumanDescription
{
    std::vector<HumanBoneDescription> human;
    std::vector<SkeletonBoneDescription> skeleton;
    float armTwist = 0.5f;
    float foreArmTwist = 0.5f;
    float upperLegTwist = 0.5f;
    float legTwist = 0.5f;
    float armStretch = 0.05f;
    float legStretch = 0.05f;
    float feetSpacing = 0.0f;
    std::string rootMotionBoneName;
};

namespace AvatarBuilder
{
enum AvatarType
{
    kGeneric = 2,
    kHuman = 3,
};

enum Options
{
    /// The reference pose starts from the transforms' local pose.
    kUseLocalPose = 1 << 0,
    /// Only the transforms the skeleton bones name are collected.
    kSkeletonBonesOnly = 1 << 8,
};

/// Empty on success (the avatar then holds the new image), else
/// "AvatarBuilder '<object>': <reason>" and the avatar is left as it was.
std::string BuildAvatar(Avatar& avatar, GameObject& gameObject, const HumanDescription& description, int type,
                        int options);
} // namespace AvatarBuilder
