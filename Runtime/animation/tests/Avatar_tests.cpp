// The avatar asset and the human model's tables: neutral answers without an
// image, the queries and setters over the builder's humanoid, its stored
// form (round trip, the empty human of a generic avatar, the path table)
// and the check that refuses a damaged image.

#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/HumanTrait.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/animation/tests/SarvelTestImages.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using serializetest::Bytes;
using testsupport::LogCapture;

// Checks the human model's tables directly and drives an avatar through images that the builder
// stored for the tests. SetBuilderAvatar loads and validates an image and hands it to the avatar
// held by an AvatarHolder, which frees it at the end of the scope. WriteAvatar and ReadAvatar
// carry the avatar through its binary form, so a test can compare the bytes, patch them or read
// them into another avatar. The quaternion helpers build expected rotations without calling the
// avatar's own maths.
struct AvatarHolder
{
    Avatar* avatar = ProduceObject<Avatar>();
    ~AvatarHolder() { DestroyObjectAndFree(avatar); }
    Avatar* operator->() const { return avatar; }
    Avatar& operator*() const { return *avatar; }
};

Bytes WriteAvatar(Avatar& avatar)
{
    return serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { avatar.VirtualTransferWrite(transfer); });
}

void ReadAvatar(Avatar& avatar, const Bytes& bytes)
{
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { avatar.VirtualTransferRead(transfer); });
}

/// Sets the builder's image of the named avatar on the avatar.
void SetBuilderAvatar(Avatar& avatar, const char* name, const Avatar::TOSMap& tos = {})
{
    // The image is local while the callers go on reading the avatar's asset, so the avatar may not
    // depend on it after SetAsset.
    sarvel_rig::Image image;
    // A failed ASSERT leaves only this helper, not the calling test, which is why most callers
    // assert IsValid() afterwards.
    ASSERT_TRUE(image.Load(SarvelTestImage(name)));
    std::string error;
    const sarvel::AvatarConstant* constant = sarvel::ValidateAvatar(image.data, image.size, error);
    ASSERT_NE(constant, nullptr) << error;
    avatar.SetAsset(constant, tos);
}

// Compares unit quaternions as rotations: q and -q turn alike, so a dot product of -1 passes as 1
// does. The tolerance is on the cosine of half the angle between them; 1e-6 lets through about
// 0.003 radians.
bool SameRotation(const Quaternionf& a, const Quaternionf& b, float tolerance)
{
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(std::fabs(dot) - 1.0f) < tolerance;
}

// The Hamilton product a * b, which turns by b first and then by a, so the order of the arguments
// matters.
Quaternionf Multiply(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + b.w * a.x + a.y * b.z - a.z * b.y, a.w * b.y + b.w * a.y + a.z * b.x - a.x * b.z,
                       a.w * b.z + b.w * a.z + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// This is the inverse for unit quaternions only, as nothing divides by the squared length.
Quaternionf ConjugateOf(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
} // namespace

TEST(HumanTrait, BonesMusclesParentsAndLimitsFollowTheModel)
{
    EXPECT_EQ(HumanTrait::MuscleCount(), 92);
    EXPECT_EQ(HumanTrait::BoneCount(), 54);
    EXPECT_EQ(HumanTrait::RequiredBoneCount(), 15);
    struct Case
    {
        int bone, dof, muscle;
    };
    // The muscles before 52 belong to the body; each hand then takes 20 muscles and 15 bones, so
    // the left starts at muscle 52 and bone 24, the right at 72 and 39. A degree of freedom
    // without a muscle, such as 24 with 0, gives -1 just as a bone or axis out of range does.
    const Case cases[] = {
        {7, 2, 0},   {7, 0, 2},   {1, 2, 18}, {24, 2, 52}, {24, 1, 53}, {24, 0, -1},
        {25, 2, 54}, {26, 2, 55}, {25, 1, -1}, {39, 2, 72}, {53, 2, 91}, {0, 0, -1},
        {54, 2, -1}, {-1, 2, -1}, {7, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HumanTrait::MuscleFromBone(c.bone, c.dof), c.muscle) << c.bone << " " << c.dof;
    // The way back from a muscle loses the axis: muscles 52 and 53 both belong to bone 24.
    EXPECT_EQ(HumanTrait::BoneFromMuscle(0), 7);
    EXPECT_EQ(HumanTrait::BoneFromMuscle(53), 24);
    EXPECT_EQ(HumanTrait::BoneFromMuscle(91), 53);
    EXPECT_EQ(HumanTrait::BoneFromMuscle(92), -1);
    EXPECT_EQ(HumanTrait::BoneFromMuscle(-1), -1);
    EXPECT_FALSE(HumanTrait::RequiredBone(8));
    EXPECT_TRUE(HumanTrait::RequiredBone(10));
    EXPECT_FALSE(HumanTrait::RequiredBone(24));
    // The first thumb joints hang on bones 17 and 18, the next joint on the one before it. The
    // root and an index out of range both give -1, so the result alone does not tell them apart.
    EXPECT_EQ(HumanTrait::GetParentBone(24), 17);
    EXPECT_EQ(HumanTrait::GetParentBone(25), 24);
    EXPECT_EQ(HumanTrait::GetParentBone(39), 18);
    EXPECT_EQ(HumanTrait::GetParentBone(0), -1);
    EXPECT_EQ(HumanTrait::GetParentBone(54), -1);
    EXPECT_EQ(HumanTrait::GetMuscleDefaultMin(18), -90.0f);
    EXPECT_EQ(HumanTrait::GetMuscleDefaultMax(18), 50.0f);
    for (int muscle = 0; muscle < 12; ++muscle)
    {
        EXPECT_EQ(HumanTrait::GetMuscleDefaultMin(muscle), -40.0f) << muscle;
        EXPECT_EQ(HumanTrait::GetMuscleDefaultMax(muscle), 40.0f) << muscle;
    }
    EXPECT_EQ(HumanTrait::GetMuscleDefaultMin(52), -20.0f);
    EXPECT_EQ(HumanTrait::GetMuscleDefaultMax(52), 20.0f);
    // One past the last muscle gives a range of zero width, not an error.
    EXPECT_EQ(HumanTrait::GetMuscleDefaultMin(92), 0.0f);
    EXPECT_EQ(HumanTrait::GetMuscleDefaultMax(92), 0.0f);

    HumanTrait::InitializeNames();
    const std::vector<std::string> bones = HumanTrait::GetBoneNames();
    const std::vector<std::string> muscles = HumanTrait::GetMuscleNames();
    // The sizes are asserted because the checks below index up to the last element of both lists.
    ASSERT_EQ(bones.size(), 54u);
    ASSERT_EQ(muscles.size(), 92u);
    EXPECT_EQ(bones[0], "Hips");
    EXPECT_EQ(bones[24], "Left Thumb Proximal");
    EXPECT_EQ(bones[53], "Right Little Distal");
    EXPECT_EQ(muscles[0], "Spine Front-Back");
    EXPECT_EQ(muscles[51], "Right Hand In-Out");
    EXPECT_EQ(muscles[53], "Left Thumb Spread");
    EXPECT_EQ(muscles[91], "Right Little 3 Stretched");
}

TEST(Avatar, WithoutAnImageEveryQueryGivesItsNeutralAnswer)
{
    AvatarHolder avatar;
    EXPECT_FALSE(avatar->IsValid());
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_FALSE(avatar->HasRootMotion());
    // Scale and limit signs are factors, so their neutral value is 1, while lengths and heights
    // fall back to 0.
    EXPECT_EQ(avatar->GetHumanScale(), 1.0f);
    EXPECT_EQ(avatar->GetBoneIndex(0), -1);
    EXPECT_EQ(avatar->GetAxisLength(0), 0.0f);
    EXPECT_EQ(avatar->GetLeftFeetBottomHeight(), 0.0f);
    const Quaternionf pre = avatar->GetPreRotation(0);
    EXPECT_EQ(pre.w, 1.0f);
    EXPECT_EQ(pre.x, 0.0f);
    const Vector3f sign = avatar->GetLimitSign(0);
    EXPECT_EQ(sign, Vector3f(1, 1, 1));
    EXPECT_FALSE(avatar->HasCollider(0));
    const Quaternionf roll = avatar->GetZYRoll(0, Vector3f(1, 0, 0));
    EXPECT_EQ(roll.w, 1.0f);
    // Setters on an empty avatar have nothing to write to and must not bring an image into being.
    avatar->SetParameter(0, 2.0f);
    avatar->SetMuscleMinMax(0, -10, 10);
    EXPECT_FALSE(avatar->IsValid());
}

TEST(Avatar, HumanQueriesAndSettersActOnTheNamedBoneOnly)
{
    AvatarHolder avatar;
    SetBuilderAvatar(*avatar, "skeleton-humanoid.avatar");
    ASSERT_TRUE(avatar->IsValid());
    ASSERT_TRUE(avatar->IsHuman());
    EXPECT_GT(avatar->GetAvatarSize(), 0u);
    // This refers to the avatar's own data, and the setters write in place, so the checks below
    // see new values through it without fetching it again.
    const sarvel::Human& human = *avatar->GetAsset()->m_Human;
    for (int bone = 0; bone < 24; ++bone)
        EXPECT_EQ(avatar->GetBoneIndex(bone), human.m_HumanBoneIndex[bone]) << bone;
    EXPECT_EQ(avatar->GetBoneIndex(54), -1);
    EXPECT_EQ(avatar->GetBoneIndex(-1), -1);
    EXPECT_GT(avatar->GetAxisLength(sarvel::kLeftUpperLeg), 0.0f);

    // Parameters: only IDs 0..6 write.
    const float feet = human.m_FeetSpacing;
    avatar->SetParameter(7, 9.0f);
    avatar->SetParameter(-1, 9.0f);
    EXPECT_EQ(human.m_FeetSpacing, feet);
    EXPECT_EQ(human.m_ArmTwist, 0.5f);
    avatar->SetParameter(Avatar::kFeetSpacing, 0.25f);
    avatar->SetParameter(Avatar::kArmTwist, 0.75f);
    EXPECT_EQ(human.m_FeetSpacing, 0.25f);
    EXPECT_EQ(human.m_ArmTwist, 0.75f);

    // "Spine Front-Back" is the spine's z axis: x and y keep their limits.
    const int spine = avatar->GetBoneIndex(sarvel::kSpine);
    // The index goes straight into the node array below, where -1 would read before its start.
    ASSERT_GE(spine, 0);
    const sarvel::Skeleton& skeleton = *human.m_Skeleton;
    // A bone leads to its axes in two steps: the bone index picks the skeleton node, and the
    // node's axes ID picks the entry in the axes array.
    const sarvel::Axes& axes = skeleton.m_AxesArray[skeleton.m_Node[spine].m_AxesId];
    const float minX = axes.m_Limit.m_Min.x(), maxY = axes.m_Limit.m_Max.y();
    // Limits go in as degrees and are stored as radians: -30 becomes about -0.5236 and 20 about
    // 0.3491.
    avatar->SetMuscleMinMax(0, -30.0f, 20.0f);
    EXPECT_FLOAT_EQ(axes.m_Limit.m_Min.z(), -30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(axes.m_Limit.m_Max.z(), 20.0f * 0.017453292f);
    EXPECT_EQ(axes.m_Limit.m_Min.x(), minX);
    EXPECT_EQ(axes.m_Limit.m_Max.y(), maxY);

    // No values, no rotation; a pure roll about the bone's axis is dropped,
    // leaving the parent's rotation times the pre-rotation.
    EXPECT_TRUE(SameRotation(avatar->GetZYRoll(sarvel::kLeftUpperLeg, Vector3f(0, 0, 0)), Quaternionf(0, 0, 0, 1),
                             1e-6f));
    const Quaternionf pre = avatar->GetPreRotation(sarvel::kLeftUpperLeg);
    const Quaternionf post = avatar->GetPostRotation(sarvel::kLeftUpperLeg);
    // Quaternions hold half the angle, so this is a roll of 0.6 radians about x, and the parent
    // below turns 0.4 about y.
    const Quaternionf roll(std::sin(0.3f), 0, 0, std::cos(0.3f));
    const Quaternionf parent(0.0f, std::sin(0.2f), 0.0f, std::cos(0.2f));
    // Composed as parent * pre * roll * inverse(post). Multiplying by post on the right cancels
    // the last factor, and dropping the x roll then leaves parent * pre.
    const Quaternionf q = Multiply(parent, Multiply(Multiply(pre, roll), ConjugateOf(post)));
    EXPECT_TRUE(SameRotation(avatar->GetZYPostQ(sarvel::kLeftUpperLeg, parent, q), Multiply(parent, pre), 1e-5f));
}

TEST(Avatar, StoredFormRoundTripsAndReplacesThePathTable)
{
    for (const char* name : {"skeleton-humanoid.avatar", "skeleton-chain.avatar"})
    {
        AvatarHolder source;
        source->SetName("Stored");
        // The entries stand in another order than in the comparison below, so the order of
        // insertion must not matter.
        SetBuilderAvatar(*source, name, {{7u, "Hips"}, {3u, "Hips/Spine"}});
        ASSERT_TRUE(source->IsValid()) << name;
        const Bytes bytes = WriteAvatar(*source);

        AvatarHolder copy;
        // The copy starts with another image and a path of its own; if reading merged the tables,
        // entry 99 would survive and the comparison would fail.
        SetBuilderAvatar(*copy, "skeleton-chain.avatar", {{99u, "Old"}});
        ReadAvatar(*copy, bytes);
        ASSERT_TRUE(copy->IsValid()) << name;
        EXPECT_EQ(copy->IsHuman(), source->IsHuman()) << name;
        EXPECT_EQ(copy->GetTOS(), (Avatar::TOSMap{{3u, "Hips/Spine"}, {7u, "Hips"}})) << name;
        const sarvel::Skeleton& a = *source->GetAsset()->m_AvatarSkeleton;
        const sarvel::Skeleton& b = *copy->GetAsset()->m_AvatarSkeleton;
        // Both arrays are walked with one count, so differing sizes have to end the test here.
        ASSERT_EQ(a.m_Count, b.m_Count) << name;
        for (uint32_t node = 0; node < a.m_Count; ++node)
        {
            EXPECT_EQ(a.m_ID[node], b.m_ID[node]);
            EXPECT_EQ(a.m_Node[node].m_ParentId, b.m_Node[node].m_ParentId);
        }
        for (int bone = 0; bone < 54; ++bone)
        {
            EXPECT_EQ(copy->GetBoneIndex(bone), source->GetBoneIndex(bone)) << bone;
            EXPECT_EQ(copy->GetAxisLength(bone), source->GetAxisLength(bone)) << bone;
        }
        // Records the builder left out are read as defaults, so the first
        // copy may differ; from then on the stored form is stable.
        const Bytes again = WriteAvatar(*copy);
        AvatarHolder second;
        // The loaded image is the one Animation block of the avatar's arena.
        BaseAllocator* animation = GetMemoryManager().GetAllocator(kMemAnimation);
        // Counted after the second avatar exists and while it is still empty, so neither its
        // creation nor the release of an older image can disturb the difference.
        const int blocksBefore = animation->GetAllocationCount();
        ReadAvatar(*second, again);
        EXPECT_EQ(animation->GetAllocationCount() - blocksBefore, 1) << name;
        EXPECT_EQ(WriteAvatar(*second), again) << name;
    }
}

TEST(Avatar, DamagedImagesAreRefusedWithTheAvatarsName)
{
    AvatarHolder source;
    // The length of this name fixes the patch position below: six characters are padded to eight
    // bytes.
    source->SetName("Broken");
    SetBuilderAvatar(*source, "skeleton-chain.avatar");
    ASSERT_TRUE(source->IsValid());
    Bytes bytes = WriteAvatar(*source);
    // The name (count, "Broken", padding), the size, then the skeleton's
    // node array: its count and the first node; the second node's parent
    // goes out of the skeleton.
    const size_t secondParent = 4 + 8 + 4 + 4 + 8;
    // The patch lands at byte 28 (4 + 8 + 4 + 4 + 8). A name of nine characters would fill twelve
    // bytes and move the parent to 32.
    const int32_t outside = 1000;
    std::memcpy(bytes.data() + secondParent, &outside, 4);

    AvatarHolder copy;
    copy->SetName("Broken");
    // The capture has to exist before the read, or the message would be missed.
    LogCapture capture;
    ReadAvatar(*copy, bytes);
    EXPECT_FALSE(copy->IsValid());
    EXPECT_TRUE(capture.Contains("Avatar 'Broken'")) << (capture.Count() ? capture.Entries()[0].message : "");

    // A built constant with the same fault is refused as well.
    sarvel_rig::Image image;
    ASSERT_TRUE(image.Load(SarvelTestImage("skeleton-chain.avatar")));
    std::string error;
    const sarvel::AvatarConstant* constant = sarvel::ValidateAvatar(image.data, image.size, error);
    ASSERT_NE(constant, nullptr);
    // The damage is done after ValidateAvatar has accepted the image, so the refusal below must
    // come from SetAsset's own check.
    constant->m_AvatarSkeleton->m_Node[1].m_ParentId = outside;
    // Without clearing, the message from the read above would satisfy the last check.
    capture.Clear();
    source->SetAsset(constant, {});
    // The source was valid before, so a refused constant also takes away the image it had.
    EXPECT_FALSE(source->IsValid());
    EXPECT_TRUE(capture.Contains("Avatar 'Broken'"));
}
