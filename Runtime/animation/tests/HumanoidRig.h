#pragma once
// A small humanoid hierarchy in a T-pose with the description that maps
// every one of its body transforms, for the avatar builder's and the
// animator's tests.

#include "Runtime/animation/avatar/AvatarBuilder.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <map>
#include <string>

namespace animationtest
{
/// Character / Hips / legs, Spine / Chest / Neck / Head and arms, and a
/// thumb on each hand, in a T-pose.
struct Humanoid
{
    GameObject& root = animationtest::MakeObject("Character", {});
    std::map<std::string, GameObject*> parts;

    Humanoid()
    {
        Add("Hips", "Character", Vector3f(0, 1, 0));
        for (const char* side : {"Left", "Right"})
        {
            const float x = side[0] == 'L' ? -0.1f : 0.1f;
            const std::string s = side;
            Add(s + "UpperLeg", "Hips", Vector3f(x, -0.05f, 0));
            Add(s + "LowerLeg", s + "UpperLeg", Vector3f(0, -0.45f, 0));
            Add(s + "Foot", s + "LowerLeg", Vector3f(0, -0.45f, 0));
        }
        Add("Spine", "Hips", Vector3f(0, 0.1f, 0));
        Add("Chest", "Spine", Vector3f(0, 0.2f, 0));
        Add("Neck", "Chest", Vector3f(0, 0.2f, 0));
        Add("Head", "Neck", Vector3f(0, 0.1f, 0));
        for (const char* side : {"Left", "Right"})
        {
            const float x = side[0] == 'L' ? -1.0f : 1.0f;
            const std::string s = side;
            Add(s + "UpperArm", "Chest", Vector3f(0.15f * x, 0.15f, 0));
            Add(s + "LowerArm", s + "UpperArm", Vector3f(0.3f * x, 0, 0));
            Add(s + "Hand", s + "LowerArm", Vector3f(0.25f * x, 0, 0));
            Add(s + "Thumb", s + "Hand", Vector3f(0.03f * x, 0, 0.03f));
        }
    }
    ~Humanoid() { animationtest::DestroyHierarchy(root); }

    static void AddSkeletonBone(HumanDescription& description, Transform& transform)
    {
        SkeletonBoneDescription bone;
        bone.name = transform.GetName();
        bone.position = transform.GetLocalPosition();
        bone.rotation = transform.GetLocalRotation();
        bone.scale = transform.GetLocalScale();
        description.skeleton.push_back(bone);
        for (int i = 0; i < transform.GetChildCount(); ++i)
            AddSkeletonBone(description, *transform.GetChild(i));
    }

    void Add(const std::string& name, const std::string& parent, const Vector3f& position)
    {
        Transform* parentTransform = parent == "Character" ? root.GetTransformPtr() : parts[parent]->GetTransformPtr();
        GameObject& part = animationtest::MakeObject(name.c_str(), {}, parentTransform);
        part.GetTransformPtr()->SetLocalPosition(position);
        parts[name] = &part;
    }

    /// Every body transform under its own human name; the thumbs as the
    /// hands' proximal thumb bones; the skeleton bones give every transform
    /// its pose, as scripts describe them.
    HumanDescription Description() const
    {
        HumanDescription description;
        AddSkeletonBone(description, *root.GetTransformPtr());
        for (const char* name : {"Hips", "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
                                 "RightFoot", "Spine", "Chest", "Neck", "Head", "LeftUpperArm", "RightUpperArm",
                                 "LeftLowerArm", "RightLowerArm", "LeftHand", "RightHand"})
        {
            HumanBoneDescription bone;
            bone.boneName = name;
            bone.humanName = name;
            description.human.push_back(bone);
        }
        for (const char* side : {"Left", "Right"})
        {
            HumanBoneDescription bone;
            bone.boneName = std::string(side) + "Thumb";
            bone.humanName = std::string(side) + " Thumb Proximal";
            description.human.push_back(bone);
        }
        return description;
    }
};
} // namespace animationtest
