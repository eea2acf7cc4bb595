#pragma once
// The asset that describes a character's transform hierarchy to the
// state-machine animation: a skeleton of nodes named by path hashes, two
// poses of it, the hash of each node's own name, optionally the mapping of
// the human model's bones onto nodes and a root-motion bone. The whole
// description is one relocatable image in the avatar's own arena, checked
// before use whether it was built or read from a file.

#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/MutualLinkList.h"
#include "Runtime/objects/model/NamedObject.h"

#include <map>
#include <string>

class Avatar : public NamedObject
{
    REGISTER_DERIVED_CLASS(Avatar, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::map<uint32_t, std::string> TOSMap;

    /// The human parameters SetParameter writes.
    enum Parameter
    {
        kArmTwist = 0,
        kForeArmTwist,
        kUpperLegTwist,
        kLegTwist,
        kArmStretch,
        kLegStretch,
        kFeetSpacing,
    };

    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;

    /// Builds the human model's name lists, which live as long as the class.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    /// Keeps copies of the constant (in any memory) and of the path table;
    /// an image that fails the check is dropped with an error.
    void SetAsset(const sarvel::AvatarConstant* constant, const TOSMap& tos);
    const sarvel::AvatarConstant* GetAsset() const { return m_Avatar; }
    const TOSMap& GetTOS() const { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }

    bool IsValid() const { return m_Avatar != nullptr; }
    bool IsHuman() const { return m_Avatar != nullptr && m_Avatar->IsHuman(); }
    bool HasRootMotion() const { return m_Avatar != nullptr && m_Avatar->m_RootMotionBoneIndex != -1; }
    float GetHumanScale() const;
    float GetLeftFeetBottomHeight() const;
    float GetRightFeetBottomHeight() const;

    /// The human-skeleton node of human bone humanId (0..53), or -1.
    int GetBoneIndex(int humanId) const;
    float GetAxisLength(int humanId) const;
    Quaternionf GetPreRotation(int humanId) const;
    Quaternionf GetPostRotation(int humanId) const;
    Vector3f GetLimitSign(int humanId) const;
    bool HasCollider(int bone) const;
    void SetMuscleMinMax(int muscleId, float minDegrees, float maxDegrees);
    void SetParameter(int parameterId, float value);
    /// The bone's rotation in its axes frame for three muscle-space values,
    /// by the swing-after-twist conversion whatever the bone's own kind.
    Quaternionf GetZYRoll(int humanId, const Vector3f& uvw) const;
    /// q composed with the bone's post-rotation, without the roll about the
    /// bone's own axis; parentQ is the parent's rotation in the same space.
    Quaternionf GetZYPostQ(int humanId, const Quaternionf& parentQ, const Quaternionf& q) const;

    /// The objects that use this avatar; they hear "OnDidModifyAvatar".
    MutualLinkList& GetUsers() { return m_AvatarUsers; }

private:
    const sarvel::Axes* GetBoneAxes(int humanId) const;
    sarvel::Axes* GetMutableBoneAxes(int humanId);
    /// Packs the arena's constant into one block and checks it; false (and
    /// no image) when it is damaged.
    bool AdoptImage(const sarvel::AvatarConstant& constant, const char* context);
    void DropImage();

    sarvel::memory::ChainedAllocator m_Allocator;
    sarvel::AvatarConstant* m_Avatar = nullptr;
    TOSMap m_TOS;
    uint32_t m_AvatarSize = 0;
    MutualLinkList m_AvatarUsers;
};

void RegisterClass_Avatar();
