// The avatar builder over a small humanoid hierarchy: a valid human avatar
// whose bones map onto the named transforms with axes set up, the checks a
// description must pass with their exact messages, and generic avatars with
// and without a root-motion bone.

#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/AvatarBuilder.h"
#include "Runtime/animation/avatar/HumanTrait.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/animation/tests/HumanoidRig.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using animationtest::Humanoid;

namespace
{
// Owns the avatar that a build writes into and frees it at scope end, also when a failed ASSERT
// returns from the test early.
struct BuilderAvatar
{
    Avatar* avatar = ProduceObject<Avatar>();
    ~BuilderAvatar() { DestroyObjectAndFree(avatar); }
};

// Drops the mapping of a human bone from the description; the transform hierarchy is not touched.
// A name that is not mapped leaves the description as it was.
void RemoveBone(HumanDescription& description, const char* humanName)
{
    for (size_t i = 0; i < description.human.size(); ++i)
        if (description.human[i].humanName == humanName)
            description.human.erase(description.human.begin() + static_cast<long>(i));
}

// Returns a pointer into description.human, so it is valid only until an entry is added or
// removed. The tests dereference the result without a null check, so they may ask only for bones
// that the Humanoid description maps.
HumanBoneDescription* FindBone(HumanDescription& description, const char* humanName)
{
    for (HumanBoneDescription& bone : description.human)
        if (bone.humanName == humanName)
            return &bone;
    return nullptr;
}
} // namespace

TEST(AvatarBuilder, AHumanoidHierarchyGivesAValidHumanAvatar)
{
    Humanoid humanoid;
    BuilderAvatar built;
    HumanDescription description = humanoid.Description();
    FindBone(description, "Head")->limitGiven = true;
    // Limits are given in degrees, with a different size on each axis, so that a mix-up of
    // components would show in the checks at the end.
    FindBone(description, "Head")->limitMin = Vector3f(-10, -20, -30);
    FindBone(description, "Head")->limitMax = Vector3f(10, 20, 30);
    description.feetSpacing = 0.125f;
    const std::string error = AvatarBuilder::BuildAvatar(*built.avatar, humanoid.root, description, AvatarBuilder::kHuman,
                                                         AvatarBuilder::kSkeletonBonesOnly);
    ASSERT_EQ(error, "");
    Avatar& avatar = *built.avatar;
    ASSERT_TRUE(avatar.IsValid());
    ASSERT_TRUE(avatar.IsHuman());
    EXPECT_FALSE(avatar.HasRootMotion());
    // Every mapped bone has a node with axes; unmapped ones have none.
    for (int bone = 0; bone < HumanTrait::kBoneCount; ++bone)
    {
        // The mapped set is 0 to 10, 13 to 18, 24 and 39: 11 + 6 + 2 = 19 bones, one for each part
        // under Character. The gap at 11 and 12 is the two shoulders, and 24 and 39 are the
        // thumbs.
        const bool mapped = bone <= 10 || (bone >= 13 && bone <= 18) || bone == 24 || bone == 39;
        EXPECT_EQ(avatar.GetBoneIndex(bone) >= 0, mapped) << HumanTrait::GetBoneNames()[bone];
        if (mapped)
        {
            EXPECT_GT(avatar.GetAxisLength(bone), 0.0f) << HumanTrait::GetBoneNames()[bone];
        }
    }
    const sarvel::AvatarConstant& constant = *avatar.GetAsset();
    // Character and its 19 parts, by path; the path table names them all.
    EXPECT_EQ(constant.m_AvatarSkeleton->m_Count, 20u);
    // One entry per skeleton node, the root included: 1 + 19 = 20.
    EXPECT_EQ(avatar.GetTOS().size(), 20u);
    // Keys are the CRC32 of the path below the root, so the root's own name, Character, is not
    // part of the hashed string.
    EXPECT_EQ(avatar.GetTOS().count(ComputeCRC32("Hips/Spine/Chest/Neck/Head")), 1u);
    const sarvel::Human& human = *constant.m_Human;
    // One mapped thumb on each side is enough for the avatar to count as having that hand.
    EXPECT_TRUE(human.m_HasLeftHand);
    EXPECT_TRUE(human.m_HasRightHand);
    EXPECT_EQ(human.m_FeetSpacing, 0.125f);
    // The centre of mass lies between the feet and the head.
    EXPECT_GT(human.m_Scale, 0.5f);
    EXPECT_LT(human.m_Scale, 1.6f);
    // The given limit replaces the default range, in radians.
    const sarvel::Skeleton& skeleton = *human.m_Skeleton;
    // Axes are reached in three steps: the human bone gives a node of the human skeleton, the node
    // gives an axes id, and the id picks the entry in the axes array. The bone number itself is
    // not an index into either array.
    const sarvel::Axes& head = skeleton.m_AxesArray[skeleton.m_Node[avatar.GetBoneIndex(sarvel::kHead)].m_AxesId];
    // The factor is pi / 180, so -30 degrees becomes about -0.5236 and 20 degrees about 0.3491.
    // One component of the minimum and another of the maximum are checked.
    EXPECT_FLOAT_EQ(head.m_Limit.m_Min.z(), -30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(head.m_Limit.m_Max.y(), 20.0f * 0.017453292f);
    // Neck and chest masses stay where they are mapped; the missing
    // shoulders' mass went to the chest.
    EXPECT_EQ(human.m_HumanBoneMass[sarvel::kLeftShoulder], 0.0f);
}

TEST(AvatarBuilder, DescriptionsThatFailACheckGiveItsMessageAndNoImage)
{
    // One way to spoil a valid description, with the full text the build must return. The change
    // is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case
    {
        const char* name;
        void (*change)(HumanDescription&, Humanoid&);
        const char* message;
    };
    const Case cases[] = {
        {"no hips", [](HumanDescription& d, Humanoid&) { RemoveBone(d, "Hips"); },
         "AvatarBuilder 'Character': Required human bone 'Hips' not found"},
        {"duplicate human bone",
         [](HumanDescription& d, Humanoid&) {
             // The first entry is renamed before the push_back below, which may move the vector's
             // storage. In the expected message the later entry's transform, B, comes before the
             // earlier one's, A.
             FindBone(d, "Head")->boneName = "A";
             HumanBoneDescription second;
             second.boneName = "B";
             second.humanName = "Head";
             d.human.push_back(second);
         },
         "AvatarBuilder 'Character': Found duplicate human bone 'Head' with transform 'B' and 'A'"},
        {"duplicate transform", [](HumanDescription& d, Humanoid&) { FindBone(d, "Neck")->boneName = "Head"; },
         "AvatarBuilder 'Character': Found duplicate transform 'Head' for human bone 'Head' and 'Neck'"},
        {"missing transform", [](HumanDescription& d, Humanoid&) { FindBone(d, "LeftFoot")->boneName = "Nowhere"; },
         "AvatarBuilder 'Character': Transform 'Nowhere' for human bone 'LeftFoot' not found"},
        {"hips without a parent", [](HumanDescription& d, Humanoid&) { FindBone(d, "Hips")->boneName = "Character"; },
         "AvatarBuilder 'Character': Hips bone 'Character' must have a parent"},
        {"finger under the other hand",
         [](HumanDescription& d, Humanoid&) { FindBone(d, "Left Thumb Proximal")->boneName = "RightThumb";
                                               // Both thumbs are swapped, not just one. With a
                                               // single rename two human bones would share a
                                               // transform, and the description would break the
                                               // duplicate rule instead of the ancestor rule.
                                               FindBone(d, "Right Thumb Proximal")->boneName = "LeftThumb"; },
         "AvatarBuilder 'Character': Transform 'LeftHand' is not an ancestor of 'RightThumb'"},
    };
    for (const Case& c : cases)
    {
        // Hierarchy, avatar and description are made anew for each case, so one case's change
        // cannot reach the next.
        Humanoid humanoid;
        BuilderAvatar built;
        HumanDescription description = humanoid.Description();
        c.change(description, humanoid);
        EXPECT_EQ(AvatarBuilder::BuildAvatar(*built.avatar, humanoid.root, description, AvatarBuilder::kHuman,
                                             AvatarBuilder::kSkeletonBonesOnly),
                  c.message)
            << c.name;
        // An error text alone is not enough: the avatar must also be left without a usable image.
        EXPECT_FALSE(built.avatar->IsValid()) << c.name;
    }
}

TEST(AvatarBuilder, GenericAvatarsFindTheirRootMotionBone)
{
    Humanoid humanoid;
    // Shared by the three builds below, which differ only in the root motion bone's name. No human
    // bones are mapped, as a generic avatar needs none.
    HumanDescription description;
    {
        BuilderAvatar built;
        EXPECT_EQ(AvatarBuilder::BuildAvatar(*built.avatar, humanoid.root, description, AvatarBuilder::kGeneric, 0), "");
        EXPECT_TRUE(built.avatar->IsValid());
        EXPECT_FALSE(built.avatar->IsHuman());
        // No root motion bone has been named yet, and that is not an error.
        EXPECT_FALSE(built.avatar->HasRootMotion());
    }
    {
        BuilderAvatar built;
        description.rootMotionBoneName = "Hips";
        EXPECT_EQ(AvatarBuilder::BuildAvatar(*built.avatar, humanoid.root, description, AvatarBuilder::kGeneric, 0), "");
        // Fatal because the lines below read the root motion skeleton, which this build has to
        // provide.
        ASSERT_TRUE(built.avatar->HasRootMotion());
        const sarvel::AvatarConstant& constant = *built.avatar->GetAsset();
        // Character is node 0 and Hips node 1. The root motion skeleton keeps just the chain from
        // the root down to the bone, hence two nodes.
        EXPECT_EQ(constant.m_RootMotionBoneIndex, 1);
        EXPECT_EQ(constant.m_RootMotionSkeleton->m_Count, 2u);
        // Without the local-pose option the reference pose is the identity;
        // the default pose holds the transforms as they stand.
        EXPECT_FLOAT_EQ(constant.m_RootMotionBoneX.t.y(), 0.0f);
        // Entry 1 is Hips again, standing 1 above its parent, while the reference pose above gives
        // 0 for the same bone.
        EXPECT_FLOAT_EQ(constant.m_DefaultPose->m_X[1].t.y(), 1.0f);
    }
    {
        BuilderAvatar built;
        description.rootMotionBoneName = "Tail";
        EXPECT_EQ(AvatarBuilder::BuildAvatar(*built.avatar, humanoid.root, description, AvatarBuilder::kGeneric, 0),
                  "AvatarBuilder 'Character': Cannot find root motion transform 'Tail'");
        // A root motion bone that was named but cannot be found fails the whole build; it does not
        // fall back to an avatar without root motion.
        EXPECT_FALSE(built.avatar->IsValid());
    }
}

// The colliders over the T-pose's measures, worked by hand: hip width 0.2,
// shoulder width 0.3, axes lengths from the bone to its reference bone (a
// foot's is its height, 0.05). The missing shoulders take no collider, so
// the upper arms take 11 and 12.
TEST(AvatarBuilder, EveryMappedBodyBoneGetsAColliderFromItsMeasures)
{
    Humanoid humanoid;
    BuilderAvatar built;
    ASSERT_EQ(AvatarBuilder::BuildAvatar(*built.avatar, humanoid.root, humanoid.Description(), AvatarBuilder::kHuman,
                                         AvatarBuilder::kSkeletonBonesOnly),
              "");
    const sarvel::Human& human = *built.avatar->GetAsset()->m_Human;
    // 11 colliders for bones 0 to 10 and 6 for bones 13 to 18; the mapped thumbs get none.
    ASSERT_EQ(human.m_ColliderCount, 17u);
    for (int bone = 0; bone < sarvel::kHumanBoneCount; ++bone)
    {
        // Collider numbers run without gaps, so past the two missing shoulders they trail the bone
        // number by 2: bone 13 has collider 11 and bone 18 has collider 16. Every other bone holds
        // -1.
        const int expected = bone <= 10 ? bone : (bone >= 13 && bone <= 18 ? bone - 2 : -1);
        EXPECT_EQ(human.m_ColliderIndex[bone], expected) << bone;
    }
    EXPECT_FALSE(built.avatar->HasCollider(sarvel::kLeftShoulder));
    EXPECT_TRUE(built.avatar->HasCollider(sarvel::kRightHand));

    // Expected values for one bone: the collider's type, its centre in x and y, its size, the
    // motion type per axis, and the limits in the order x minimum, x maximum, y maximum, z
    // maximum. The z of the centre is not listed because it is 0 for each case.
    struct Case
    {
        int bone;
        uint32_t type;
        float tx, ty, sx, sy, sz;
        uint32_t motion[3];
        float limits[4];
    };
    // Sizes follow from bone lengths. An upper arm of 0.3 is 0.3 * 0.25 = 0.075 thick, and an
    // upper leg of 0.45 is 0.45 * 0.175 = 0.07875. The centre lies half the x size along the bone,
    // except for the head, whose 0.18 box is centred at 0.05. Left and right lower arms mirror
    // their x range, -130 to 0 against 0 to 130.
    const Case cases[] = {
        {sarvel::kHips, 1, 0.05f, 0.0f, 0.1f, 0.2f, 0.3f, {0, 0, 0}, {0, 0, 0, 0}},
        {sarvel::kLeftUpperLeg, 4, 0.225f, 0.0f, 0.45f, 0.07875f, 0.07875f, {2, 2, 2}, {-70, 10, 45, 60}},
        {sarvel::kRightLowerLeg, 4, 0.225f, 0.0f, 0.45f, 0.07875f, 0.07875f, {2, 1, 2}, {0, 130, 0, 10}},
        {sarvel::kLeftFoot, 1, 0.025f, -0.06375f, 0.05f, 0.255f, 0.12f, {2, 2, 2}, {-45, 20, 30, 50}},
        {sarvel::kSpine, 2, 0.1f, 0.0f, 0.2f, 0.16f, 0.24f, {2, 2, 2}, {-7, 7, 7, 7}},
        {sarvel::kChest, 1, 0.1f, 0.0f, 0.2f, 0.18f, 0.3f, {2, 2, 2}, {-11, 11, 11, 11}},
        {sarvel::kNeck, 2, 0.05f, 0.01f, 0.1f, 0.033f, 0.033f, {2, 2, 2}, {-10, 10, 20, 5}},
        {sarvel::kHead, 2, 0.05f, 0.036f, 0.18f, 0.135f, 0.12f, {2, 2, 2}, {-5, 8, 20, 10}},
        {sarvel::kLeftUpperArm, 4, 0.15f, 0.0f, 0.3f, 0.075f, 0.075f, {2, 2, 2}, {-100, 100, 20, 45}},
        {sarvel::kLeftLowerArm, 4, 0.125f, 0.0f, 0.25f, 0.0625f, 0.0625f, {2, 1, 2}, {-130, 0, 5, 20}},
        {sarvel::kRightLowerArm, 4, 0.125f, 0.0f, 0.25f, 0.0625f, 0.0625f, {2, 1, 2}, {0, 130, 5, 20}},
        {sarvel::kRightHand, 1, 0.0625f, 0.0f, 0.125f, 0.025f, 0.0625f, {2, 2, 2}, {-30, 30, 40, 25}},
    };
    for (const Case& c : cases)
    {
        // Adds the bone's name to any failure in this round of the loop, as the checks below do
        // not print it.
        SCOPED_TRACE(HumanTrait::GetBoneNames()[c.bone]);
        // Looks the collider up through the index table because collider and bone numbers differ
        // past the shoulders. An unmapped bone's -1 would read outside the array, so the table
        // above lists only bones that have a collider.
        const sarvel::Collider& collider = human.m_ColliderArray[human.m_ColliderIndex[c.bone]];
        EXPECT_EQ(collider.m_Type, c.type);
        // Centres and sizes are products of measured lengths and get a tolerance; constants such
        // as the zero z, the motion types and the limits are compared exactly.
        EXPECT_NEAR(collider.m_X.t.x(), c.tx, 1e-5f);
        EXPECT_NEAR(collider.m_X.t.y(), c.ty, 1e-5f);
        EXPECT_EQ(collider.m_X.t.z(), 0.0f);
        EXPECT_NEAR(collider.m_X.s.x(), c.sx, 1e-5f);
        EXPECT_NEAR(collider.m_X.s.y(), c.sy, 1e-5f);
        EXPECT_NEAR(collider.m_X.s.z(), c.sz, 1e-5f);
        // For a unit quaternion w = 1 means no rotation, so the collider lies along the bone's own
        // axes.
        EXPECT_EQ(collider.m_X.q.w(), 1.0f);
        EXPECT_EQ(collider.m_XMotionType, c.motion[0]);
        EXPECT_EQ(collider.m_YMotionType, c.motion[1]);
        EXPECT_EQ(collider.m_ZMotionType, c.motion[2]);
        EXPECT_EQ(collider.m_MinLimitX, c.limits[0]);
        EXPECT_EQ(collider.m_MaxLimitX, c.limits[1]);
        EXPECT_EQ(collider.m_MaxLimitY, c.limits[2]);
        EXPECT_EQ(collider.m_MaxLimitZ, c.limits[3]);
    }
}
