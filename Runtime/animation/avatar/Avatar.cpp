/*
 * Holds an avatar's description as one checked image and answers questions about its human bones.
 * A constant handed to SetAsset and one read by Transfer both end in AdoptImage, which packs it,
 * empties the arena and places the image there, so pointers into an earlier image die when it is
 * replaced. Bone queries go from human id to human-skeleton node to axes record and give neutral
 * values where a link is missing. SetAsset, AwakeAfterLoad and the destructor tell the users of a
 * change; the muscle and parameter setters write into the image and tell nobody.
 */
#include "Runtime/animation/avatar/Avatar.h"

#include "Runtime/animation/avatar/AvatarTransfer.h"
#include "Runtime/animation/avatar/HumanTrait.h"
#include "Runtime/animation/images/ImagePlacement.h"
#include "Runtime/animation/images/SarvelImageWriter.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS_WITH_CALLBACKS(Avatar, &Avatar::InitializeClass, nullptr, &Avatar::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(Avatar)

namespace
{
using sarvel::float4;

constexpr size_t kAvatarBlockSize = 4096;
// An image in memory takes about as many bytes as in the file, more for
// offsets where the file has counts and for alignment; reading one reserves
// no more than this many per byte left in the file.
constexpr size_t kImageGrowthPerStoredByte = 8;
constexpr float kDegreesToRadians = 0.017453292f;

Quaternionf ToAvatarQuaternion(float4 q) { return Quaternionf(q.x(), q.y(), q.z(), q.w()); }
float4 ToAvatarFloat4(const Quaternionf& q) { return float4(q.x, q.y, q.z, q.w); }

/// The stream has no null records: a missing pose, root-motion chain or
/// human is stored as an empty one. Read back, an empty one stands for none again.
void DropEmptyRecords(sarvel::AvatarConstant& constant)
{
    for (sarvel::OffsetPtr<sarvel::SkeletonPose>* pose :
         {&constant.m_AvatarSkeletonPose, &constant.m_DefaultPose, &constant.m_RootMotionSkeletonPose})
    {
        if (!pose->IsNull() && (*pose)->m_Count == 0)
            pose->Set(nullptr);
    }
    if (!constant.m_RootMotionSkeleton.IsNull() && constant.m_RootMotionSkeleton->m_Count == 0)
        constant.m_RootMotionSkeleton.Set(nullptr);
    // The human's skeleton is tested first: without nodes the whole human goes, and its pose needs
    // no look. Only a human that stays can lose just its pose.
    if (sarvel::Human* human = constant.m_Human.Get())
    {
        // A generic avatar stores an empty human.
        if (human->m_Skeleton.IsNull() || human->m_Skeleton->m_Count == 0)
            constant.m_Human.Set(nullptr);
        else if (!human->m_SkeletonPose.IsNull() && human->m_SkeletonPose->m_Count == 0)
            human->m_SkeletonPose.Set(nullptr);
    }
}

/// The rotation of an axes frame from three axis values, by the given kind
/// of decomposition; the values are turned into angles by the limits first.
float4 RotationFromValues(uint32_t type, float4 values, const sarvel::Axes& axes)
{
    const float4 angle = sarvel::LimitUnproject(values, axes.m_Limit.m_Min, axes.m_Limit.m_Max);
    if (type == sarvel::kEulerAxes)
    {
        // Half angles, because a quaternion holds the sine and cosine of half the turn. For 90
        // degrees about x alone, sx and cx are about 0.7071, sy and sz are 0, cy and cz are 1, and
        // the result is (0.7071, 0, 0, 0.7071).
        const float sx = std::sin(angle.x() * 0.5f), cx = std::cos(angle.x() * 0.5f);
        const float sy = std::sin(angle.y() * 0.5f), cy = std::cos(angle.y() * 0.5f);
        const float sz = std::sin(angle.z() * 0.5f), cz = std::cos(angle.z() * 0.5f);
        return sarvel::normalize4(float4(cz * cy * sx - sz * sy * cx, cz * sy * cx + sz * cy * sx,
                                         sz * cy * cx - cz * sy * sx, cz * cy * cx + sz * sy * sx));
    }
    float4 h = angle * 0.5f;
    h = float4(_mm_min_ps(_mm_max_ps(h.v, _mm_set1_ps(-1.5707954f)), _mm_set1_ps(1.5707973f)));
    const float4 t = sarvel::sgn4(axes.m_Sgn) * sarvel::HalfTan(h);
    const float tx = t.x(), ty = t.y(), tz = t.z();
    // This is the swing (0, ty, tz, 1) times the twist (tx, 0, 0, 1), multiplied out; the opposite
    // order below flips the signs of the products with tx. For tx = ty = 1 and tz = 0 it gives (1,
    // 1, -1, 1) here and (1, 1, 1, 1) there, before both are brought to unit length.
    if (type == sarvel::kSwingAfterTwist)
        return sarvel::normalize4(float4(tx, ty + tx * tz, tz - tx * ty, 1.0f));
    if (type == sarvel::kTwistAfterSwing)
        return sarvel::normalize4(float4(tx, ty - tx * tz, tz + tx * ty, 1.0f));
    // Other kinds take the three half tangents as one combined turn, with no order between twist
    // and swing.
    return sarvel::normalize4(float4(tx, ty, tz, 1.0f));
}
} // namespace

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Allocator(kAvatarBlockSize), m_AvatarUsers(this)
{
}

// Users are told while the image and the path table still exist, and are unlinked before these go.
Avatar::~Avatar()
{
    m_AvatarUsers.Broadcast(kOnDidModifyAvatar);
    m_AvatarUsers.UnlinkAll();
    m_TOS.clear();
    DropImage();
}

void Avatar::InitializeClass()
{
    HumanTrait::InitializeNames();
}

void Avatar::CleanupClass()
{
    HumanTrait::CleanupNames();
}

void Avatar::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Transfer tells nobody itself; users hear of a loaded image here, after the base class has
    // finished.
    m_AvatarUsers.Broadcast(kOnDidModifyAvatar);
}

// A human avatar needs a table with one entry per human-skeleton node that leads to the avatar
// skeleton. When the stored count differs, the table is built anew in the avatar's arena, so it is
// released together with the image. If the allocation fails, the old table and its count stay as
// they were.
void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsHuman() || m_Avatar->m_AvatarSkeleton.IsNull())
        return;
    const sarvel::Skeleton* humanSkeleton = m_Avatar->m_Human->m_Skeleton.Get();
    if (humanSkeleton->m_Count == m_Avatar->m_HumanSkeletonIndexCount)
        return;
    int32_t* index = sarvel::memory::NewArray<int32_t>(m_Allocator, humanSkeleton->m_Count, 4);
    if (index == nullptr)
        return;
    sarvel::SkeletonBuildIndexArray(index, humanSkeleton, m_Avatar->m_AvatarSkeleton.Get());
    m_Avatar->m_HumanSkeletonIndexCount = humanSkeleton->m_Count;
    m_Avatar->m_HumanSkeletonIndexArray.Set(index);
}

// The image lies in the arena, so the pointer must be cleared whenever the arena is reset. The
// path table is separate and stays.
void Avatar::DropImage()
{
    m_Avatar = nullptr;
    m_AvatarSize = 0;
    m_Allocator.Reset();
}

bool Avatar::AdoptImage(const sarvel::AvatarConstant& constant, const char* context)
{
    // The constant is packed into one image first: it may sit in the arena
    // that is about to be reset, or in the caller's memory.
    dynamic_array<UInt8> image(kMemDynamicArray);
    sarvelimages::WriteAvatarImage(constant, image);
    // From here on constant may refer to released memory; only the packed copy in image may be
    // read.
    DropImage();
    std::string error;
    m_Avatar = sarvelimages::PlaceImage(image, m_Allocator, sarvel::ValidateAvatar, error);
    if (m_Avatar != nullptr)
    {
        m_AvatarSize = static_cast<uint32_t>(image.size());
        return true;
    }
    ErrorStringObject(FormatString("The %s of Avatar '%s' is damaged (%s); the avatar holds no image.", context,
                                   GetName(), error.c_str()),
                      GetInstanceID());
    // Gives back what the refused image took from the arena.
    DropImage();
    return false;
}

// When the image is refused, the new path table is still stored and the users are still told, so a
// caller learns the outcome from IsValid.
void Avatar::SetAsset(const sarvel::AvatarConstant* constant, const TOSMap& tos)
{
    if (constant != nullptr)
        AdoptImage(*constant, "built image");
    else
        DropImage();
    m_TOS = tos;
    m_AvatarUsers.Broadcast(kOnDidModifyAvatar);
}

float Avatar::GetHumanScale() const
{
    return IsHuman() ? m_Avatar->m_Human->m_Scale : 1.0f;
}

float Avatar::GetLeftFeetBottomHeight() const
{
    return IsHuman() ? GetAxisLength(sarvel::kLeftFoot) : 0.0f;
}

float Avatar::GetRightFeetBottomHeight() const
{
    return IsHuman() ? GetAxisLength(sarvel::kRightFoot) : 0.0f;
}

// Ids run through three ranges in order: body bones, left fingers, right fingers. A finger id is
// made relative to the start of its hand, so kRightFingerBoneStart itself becomes entry 0 of the
// right hand. An id out of range, an avatar that is not human or a missing hand gives -1.
int Avatar::GetBoneIndex(int humanId) const
{
    if (humanId < 0 || humanId >= HumanTrait::kBoneCount || !IsHuman())
        return -1;
    const sarvel::Human& human = *m_Avatar->m_Human;
    if (humanId < HumanTrait::kBodyBoneCount)
        return human.m_HumanBoneIndex[humanId];
    const bool left = humanId < HumanTrait::kRightFingerBoneStart;
    const sarvel::Hand* hand = left ? human.m_LeftHand.Get() : human.m_RightHand.Get();
    if (hand == nullptr)
        return -1;
    return hand->m_HandBoneIndex[humanId - (left ? HumanTrait::kLeftFingerBoneStart
                                                 : HumanTrait::kRightFingerBoneStart)];
}

// Checks each index against its count before following it, so a bad one gives null and not a read
// past the array. A node without axes gives null too.
const sarvel::Axes* Avatar::GetBoneAxes(int humanId) const
{
    const int node = GetBoneIndex(humanId);
    if (node < 0)
        return nullptr;
    const sarvel::Skeleton* skeleton = m_Avatar->m_Human->m_Skeleton.Get();
    if (static_cast<uint32_t>(node) >= skeleton->m_Count)
        return nullptr;
    const int32_t axes = skeleton->m_Node[node].m_AxesId;
    if (axes < 0 || static_cast<uint32_t>(axes) >= skeleton->m_AxesCount)
        return nullptr;
    return skeleton->m_AxesArray.Get() + axes;
}

// Shares the lookup above by casting const away; the image lies in the avatar's own writable
// arena, so writing through the result is allowed.
sarvel::Axes* Avatar::GetMutableBoneAxes(int humanId)
{
    return const_cast<sarvel::Axes*>(GetBoneAxes(humanId));
}

float Avatar::GetAxisLength(int humanId) const
{
    const sarvel::Axes* axes = GetBoneAxes(humanId);
    return axes != nullptr ? axes->m_Length : 0.0f;
}

Quaternionf Avatar::GetPreRotation(int humanId) const
{
    const sarvel::Axes* axes = GetBoneAxes(humanId);
    return axes != nullptr ? ToAvatarQuaternion(sarvel::normalize4(axes->m_PreQ)) : Quaternionf(0, 0, 0, 1);
}

Quaternionf Avatar::GetPostRotation(int humanId) const
{
    const sarvel::Axes* axes = GetBoneAxes(humanId);
    return axes != nullptr ? ToAvatarQuaternion(sarvel::normalize4(axes->m_PostQ)) : Quaternionf(0, 0, 0, 1);
}

Vector3f Avatar::GetLimitSign(int humanId) const
{
    const sarvel::Axes* axes = GetBoneAxes(humanId);
    return axes != nullptr ? Vector3f(axes->m_Sgn.x(), axes->m_Sgn.y(), axes->m_Sgn.z()) : Vector3f(1, 1, 1);
}

// The tests run left to right, so the collider table is read only for a body bone of a human
// avatar; finger ids give false.
bool Avatar::HasCollider(int bone) const
{
    return bone >= 0 && bone < HumanTrait::kBodyBoneCount && IsHuman() &&
           m_Avatar->m_Human->m_ColliderIndex[bone] != -1;
}

// A muscle belongs to one bone and is found among its three degrees of freedom by asking for the
// muscle of each; those of other muscles keep their limits. Degrees come in and radians are
// stored: -90 and 45 become about -1.571 and 0.785.
void Avatar::SetMuscleMinMax(int muscleId, float minDegrees, float maxDegrees)
{
    const int bone = HumanTrait::BoneFromMuscle(muscleId);
    sarvel::Axes* axes = GetMutableBoneAxes(bone);
    if (axes == nullptr)
        return;
    for (int dof = 0; dof < 3; ++dof)
    {
        if (HumanTrait::MuscleFromBone(bone, dof) != muscleId)
            continue;
        axes->m_Limit.m_Min.Set(dof, minDegrees * kDegreesToRadians);
        axes->m_Limit.m_Max.Set(dof, maxDegrees * kDegreesToRadians);
    }
}

void Avatar::SetParameter(int parameterId, float value)
{
    if (!IsValid() || m_Avatar->m_Human.IsNull())
        return;
    sarvel::Human& human = *m_Avatar->m_Human;
    // Must stay in the order of the Parameter enum, since the id is used as the index: 0 writes
    // m_ArmTwist, 6 writes m_FeetSpacing, and ids outside 0 to 6 are ignored.
    float* const parameters[] = {&human.m_ArmTwist,   &human.m_ForeArmTwist, &human.m_UpperLegTwist,
                                 &human.m_LegTwist,   &human.m_ArmStretch,   &human.m_LegStretch,
                                 &human.m_FeetSpacing};
    if (parameterId >= kArmTwist && parameterId <= kFeetSpacing)
        *parameters[parameterId] = value;
}

Quaternionf Avatar::GetZYRoll(int humanId, const Vector3f& uvw) const
{
    const sarvel::Axes* axes = GetBoneAxes(humanId);
    if (axes == nullptr)
        return Quaternionf(0, 0, 0, 1);
    return ToAvatarQuaternion(RotationFromValues(sarvel::kSwingAfterTwist, float4(uvw.x, uvw.y, uvw.z, 0.0f), *axes));
}

// Takes q into the parent's space, splits it into axis values, drops the roll and puts the
// rotation together again by the bone's own m_Type, unlike GetZYRoll with its fixed kind. The
// parent and the pre-rotation are then multiplied back on from the left.
Quaternionf Avatar::GetZYPostQ(int humanId, const Quaternionf& parentQ, const Quaternionf& q) const
{
    const sarvel::Axes* axes = GetBoneAxes(humanId);
    if (axes == nullptr)
        return Quaternionf(0, 0, 0, 1);
    const float4 parent = ToAvatarFloat4(parentQ);
    const float4 local = sarvel::normalize4(sarvel::qmul(sarvel::qconj(parent), ToAvatarFloat4(q)));
    float4 values = sarvel::QuaternionToAxes(*axes, local);
    // Value 0 is the turn about the bone's own axis.
    values.Set(0, 0.0f);
    const float4 withoutRoll = RotationFromValues(axes->m_Type, values, *axes);
    return ToAvatarQuaternion(sarvel::normalize4(sarvel::qmul(sarvel::qmul(parent, axes->m_PreQ), withoutRoll)));
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping pass looks for object references, and neither the image nor the path table holds
    // one.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        TRANSFER(m_AvatarSize);
        // The slot lends the arena to the constant's transfer, so the caller's value is kept here
        // and put back afterwards.
        void* const outerUserData = transfer.GetUserData();
        if constexpr (TransferFunction::IsReading())
        {
            // The stored size is only a hint: a damaged one must not reserve
            // more than the bytes left in the file could become.
            const size_t reserve = std::min<size_t>(
                m_AvatarSize, kImageGrowthPerStoredByte * transfer.GetCachedReader().GetBytesLeft());
            // reserve has to be worked out before this call, which sets m_AvatarSize to 0. With
            // 1000 bytes left in the file, a stored size of 50000 reserves 8000, and one of 3000
            // reserves 3000.
            DropImage();
            if (reserve > 0)
                m_Allocator.Reserve(reserve);
            sarvel::memory::Allocator* allocator = &m_Allocator;
            transfer.SetUserData(allocator);
            sarvel::AvatarConstant* constant = sarvel::memory::New<sarvel::AvatarConstant>(m_Allocator, 16);
            if (constant != nullptr)
                transfer.Transfer(*constant, "m_Avatar");
            else
            {
                // Without arena memory the record is still read, into a scratch constant, so that
                // the stream stands at the path table afterwards. The avatar then holds no image.
                sarvel::AvatarConstant scratch;
                transfer.SetUserData(nullptr);
                transfer.Transfer(scratch, "m_Avatar");
            }
            transfer.SetUserData(outerUserData);
            m_TOS.clear();
            TRANSFER(m_TOS);
            if (constant != nullptr)
            {
                // Done before packing, so that the placed image has null pointers for absent
                // records.
                DropEmptyRecords(*constant);
                AdoptImage(*constant, "stored image");
            }
        }
        else
        {
            // An avatar without an image writes the default constant: the
            // field is always there.
            sarvel::AvatarConstant scratch;
            transfer.SetUserData(nullptr);
            transfer.Transfer(m_Avatar != nullptr ? *m_Avatar : scratch, "m_Avatar");
            transfer.SetUserData(outerUserData);
            TRANSFER(m_TOS);
        }
    }
}
