/*
 * Builds an avatar from a game object's transforms, for a human or a generic model. BuildAvatar
 * checks the description, collects the transforms into a flat list, turns the list into a skeleton
 * with its poses, adds a human or a root-motion chain and hands the result to the avatar, which
 * packs its own copy before the local arena goes. A transform's place in the list is also its node
 * index, so list, skeleton and poses must keep one order. Failures come back as text, success as
 * an empty string. The checks must come first, because later steps use looked-up bones without
 * testing them.
 */
#include "Runtime/animation/avatar/AvatarBuilder.h"

#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/HumanTrait.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/sarvel/human/HumanSetup.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

namespace AvatarBuilder
{
namespace
{
using sarvel::float4;

constexpr size_t kBuilderBlockSize = 30720;
constexpr float kDegreesToRadians = 0.017453292f;

// One collected transform: descriptions refer to it by name, while the hash of path becomes its
// node ID. The transform is not owned and has to outlive the build.
struct NamedTransform
{
    std::string name;
    std::string path;
    Transform* transform;
};
typedef std::vector<NamedTransform> NamedTransforms;

/// Depth first, a transform before its children; a transform left out
/// (filter) does not hide its children.
template <class Filter>
void Collect(Transform& transform, const std::string& path, NamedTransforms& out, Filter filter)
{
    const std::string name = transform.GetName();
    if (filter(name))
        out.push_back({name, path, &transform});
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
        {
            // The path grows by each name on the way down, also by names the filter refuses, so a
            // node's hash does not depend on the filter. An empty parent path adds no slash: a
            // child of the topmost object is Hips, and its own child is Hips/Spine.
            const std::string childName = child->GetName();
            Collect(*child, path.empty() ? childName : path + "/" + childName, out, filter);
        }
    }
}

/// The object's own path: the names below its topmost ancestor.
std::string PathOf(Transform& transform)
{
    std::string path;
    // Stops before the topmost ancestor, whose name is left out. With A above B above C, C gives
    // B/C, B gives B, and A gives an empty path.
    for (Transform* t = &transform; t->GetParent() != nullptr; t = t->GetParent())
        path = path.empty() ? std::string(t->GetName()) : std::string(t->GetName()) + "/" + path;
    return path;
}

// The first match wins, so of two transforms with one name the one met first in the depth-first
// walk is taken.
int FindByName(const NamedTransforms& list, const std::string& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Compares pointers, not names, so equal names cannot mislead it. A null transform matches no
// entry and gives -1, as for the parent of a topmost object.
int FindTransform(const NamedTransforms& list, const Transform* transform)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].transform == transform)
            return static_cast<int>(i);
    return -1;
}

const HumanBoneDescription* FindHumanBone(const HumanDescription& description, const std::string& humanName)
{
    for (const HumanBoneDescription& bone : description.human)
        if (bone.humanName == humanName)
            return &bone;
    return nullptr;
}

// humanId must lie within 0 to kBoneCount - 1. The ranges are tested in rising order, and finger
// ids are made relative to their hand.
std::string HumanBoneName(int humanId)
{
    if (humanId < HumanTrait::kBodyBoneCount)
        return HumanTrait::GetBodyBoneName(humanId);
    if (humanId < HumanTrait::kRightFingerBoneStart)
        return HumanTrait::GetLeftFingerBoneName(humanId - HumanTrait::kLeftFingerBoneStart);
    return HumanTrait::GetRightFingerBoneName(humanId - HumanTrait::kRightFingerBoneStart);
}

// Looks at the description alone, without any transforms, and returns the first problem found. An
// empty string means that the required body bones have records and that the duplicate checks found
// nothing.
std::string CheckDescription(const HumanDescription& description)
{
    for (int bone = 0; bone < HumanTrait::kBodyBoneCount; ++bone)
        if (HumanTrait::RequiredBone(bone) && FindHumanBone(description, HumanTrait::GetBodyBoneName(bone)) == nullptr)
            return FormatString("Required human bone '%s' not found", HumanTrait::GetBodyBoneName(bone));
    const std::vector<HumanBoneDescription>& bones = description.human;
    for (size_t i = 0; i < bones.size(); ++i)
    {
        if (bones[i].boneName.empty())
            continue;
        // Starting at i + 1 meets each pair once and never compares a record with itself.
        for (size_t j = i + 1; j < bones.size(); ++j)
            if (bones[j].humanName == bones[i].humanName)
                return FormatString("Found duplicate human bone '%s' with transform '%s' and '%s'",
                                    bones[i].humanName.c_str(), bones[j].boneName.c_str(), bones[i].boneName.c_str());
    }
    // BuildHuman keeps one body bone id per node, so with two body bones on one transform the
    // later id would replace the earlier one.
    for (size_t i = 0; i < bones.size(); ++i)
    {
        if (bones[i].boneName.empty())
            continue;
        for (size_t j = i + 1; j < bones.size(); ++j)
            if (bones[j].boneName == bones[i].boneName)
                return FormatString("Found duplicate transform '%s' for human bone '%s' and '%s'",
                                    bones[i].boneName.c_str(), bones[j].humanName.c_str(), bones[i].humanName.c_str());
    }
    return std::string();
}

// Works on the filtered list, so a bone that exists in the hierarchy but is not among the listed
// transforms fails here.
std::string CheckHumanHierarchy(const HumanDescription& description, const NamedTransforms& list)
{
    for (int bone = 0; bone < HumanTrait::kBodyBoneCount; ++bone)
    {
        if (!HumanTrait::RequiredBone(bone))
            continue;
        const char* name = HumanTrait::GetBodyBoneName(bone);
        const HumanBoneDescription* record = FindHumanBone(description, name);
        if (record == nullptr)
            return FormatString("Required human bone '%s' not found", name);
        if (FindByName(list, record->boneName) < 0)
            return FormatString("Transform '%s' for human bone '%s' not found", record->boneName.c_str(), name);
    }
    // These lookups are used untested. That holds as long as Hips is a required bone, since the
    // loop above has then found its record and its transform.
    const Transform* hips = list[FindByName(list, FindHumanBone(description, "Hips")->boneName)].transform;
    const Transform* parent = hips->GetParent();
    if (parent == nullptr)
        return FormatString("Hips bone '%s' must have a parent", hips->GetName());
    // The parent has to be listed because BuildHuman gives its ID to node 0 of the human skeleton.
    if (FindByName(list, parent->GetName()) < 0)
        return FormatString("Hips bone parent '%s' must be included in the HumanDescription Skeleton",
                            parent->GetName());
    for (int humanId = 0; humanId < HumanTrait::kBoneCount; ++humanId)
    {
        const HumanBoneDescription* record = FindHumanBone(description, HumanBoneName(humanId));
        const int index = record != nullptr ? FindByName(list, record->boneName) : -1;
        if (index < 0)
            continue;
        // Climbs the human model to the nearest required bone, which is the bone itself when it is
        // required. Optional bones on the way may be missing from the model, so the hierarchy is
        // tested against that required bone only.
        int required = humanId;
        while (required != -1 && !HumanTrait::RequiredBone(required))
            required = HumanTrait::GetParentBone(required);
        if (required == -1)
            continue;
        const Transform* ancestor =
            list[FindByName(list, FindHumanBone(description, HumanTrait::GetBodyBoneName(required))->boneName)]
                .transform;
        // The search starts at the transform itself and goes up through its parents, so extra
        // transforms between two human bones do no harm.
        bool found = false;
        for (const Transform* t = list[index].transform; t != nullptr && !found; t = t->GetParent())
            found = t == ancestor;
        if (!found)
            return FormatString("Transform '%s' is not an ancestor of '%s'", ancestor->GetName(),
                                list[index].transform->GetName());
    }
    return std::string();
}

// Siblings with the same name share one path and so one ID; the table then keeps the single entry
// it already has.
uint32_t AddPathToTable(Avatar::TOSMap& table, const std::string& path)
{
    const uint32_t hash = ComputeCRC32(path);
    table.emplace(hash, path);
    return hash;
}

sarvel::xform LocalX(const Transform& transform)
{
    const Vector3f& t = transform.GetLocalPosition();
    const Quaternionf& q = transform.GetLocalRotation();
    const Vector3f& s = transform.GetLocalScale();
    return sarvel::xform(float4(t.x, t.y, t.z, 0.0f), float4(q.x, q.y, q.z, q.w), float4(s.x, s.y, s.z, 1.0f));
}

sarvel::xform DescribedX(const SkeletonBoneDescription& bone)
{
    return sarvel::xform(float4(bone.position.x, bone.position.y, bone.position.z, 0.0f),
                         float4(bone.rotation.x, bone.rotation.y, bone.rotation.z, bone.rotation.w),
                         float4(bone.scale.x, bone.scale.y, bone.scale.z, 1.0f));
}

/// Builds the human of an avatar skeleton; the checks have passed.
sarvel::Human* BuildHuman(const HumanDescription& description, const NamedTransforms& list,
                          const sarvel::Skeleton& avatarSkeleton, const sarvel::SkeletonPose& avatarGlobal,
                          sarvel::memory::Allocator& arena)
{
    // Each table has one slot per avatar node and tells which body bone, left finger or right
    // finger the node carries, or -1. Bones and nodes are matched by transform name.
    const uint32_t count = avatarSkeleton.m_Count;
    std::vector<int> body(count, -1), leftHand(count, -1), rightHand(count, -1);
    int leftCount = 0, rightCount = 0;
    for (int humanId = 0; humanId < HumanTrait::kBoneCount; ++humanId)
    {
        const HumanBoneDescription* record = FindHumanBone(description, HumanBoneName(humanId));
        if (record == nullptr)
            continue;
        for (uint32_t node = 0; node < count; ++node)
        {
            if (list[node].name != record->boneName)
                continue;
            if (humanId < HumanTrait::kBodyBoneCount)
                body[node] = humanId;
            else if (humanId < HumanTrait::kRightFingerBoneStart)
            {
                leftHand[node] = humanId - HumanTrait::kLeftFingerBoneStart;
                ++leftCount;
            }
            else
            {
                rightHand[node] = humanId - HumanTrait::kRightFingerBoneStart;
                ++rightCount;
            }
        }
    }
    // Body bone 0 is where the climbs below end. The caller's checks have to guarantee that it is
    // found, because hipsNode is used as an index without a test.
    int hipsNode = -1;
    for (uint32_t node = 0; node < count && hipsNode < 0; ++node)
        if (body[node] == 0)
            hipsNode = static_cast<int>(node);
    std::vector<bool> marked(count, false);
    uint32_t markedCount = 0, axesCount = 0;
    for (uint32_t node = 0; node < count; ++node)
    {
        if (body[node] < 0 && leftHand[node] < 0 && rightHand[node] < 0)
            continue;
        ++axesCount;
        // Marks the mapped node and its ancestors up to the hips, so unmapped transforms between
        // two human bones stay and the chain is not broken. With Hips, Extra and Spine in a row
        // and Extra unmapped, three nodes are marked but only two axes records are counted.
        for (int n = static_cast<int>(node); n >= 0; n = avatarSkeleton.m_Node[n].m_ParentId)
        {
            if (!marked[n])
            {
                marked[n] = true;
                ++markedCount;
            }
            if (n == hipsNode)
                break;
        }
    }
    // The extra node, number 0, takes the ID of the hips' parent, has no axes and serves as the
    // root. Three marked nodes thus make a skeleton of four.
    sarvel::Skeleton* skeleton = sarvel::CreateSkeleton(1 + markedCount, axesCount, arena);
    const int hipsParent = avatarSkeleton.m_Node[hipsNode].m_ParentId;
    skeleton->m_ID[0] = hipsParent >= 0 ? avatarSkeleton.m_ID[hipsParent] : 0;
    skeleton->m_Node[0].m_ParentId = -1;
    skeleton->m_Node[0].m_AxesId = -1;
    std::vector<int> humanNodeOf(count, -1);
    uint32_t next = 1;
    int32_t nextAxes = 0;
    // Nodes are taken in list order, parents before children, so a marked parent's ID is already
    // written when SkeletonFindNode looks for it.
    for (uint32_t node = 0; node < count; ++node)
    {
        if (!marked[node])
            continue;
        skeleton->m_ID[next] = avatarSkeleton.m_ID[node];
        const int parent = avatarSkeleton.m_Node[node].m_ParentId;
        skeleton->m_Node[next].m_ParentId =
            parent >= 0 ? sarvel::SkeletonFindNode(skeleton, avatarSkeleton.m_ID[parent]) : -1;
        // The hips, and any node whose parent has no place in the human skeleton, hang from node
        // 0.
        if (skeleton->m_Node[next].m_ParentId < 0 || node == static_cast<uint32_t>(hipsNode))
            skeleton->m_Node[next].m_ParentId = 0;
        // This has to be the same test as in the counting loop above, or nextAxes would not end at
        // axesCount.
        const bool mapped = body[node] >= 0 || leftHand[node] >= 0 || rightHand[node] >= 0;
        skeleton->m_Node[next].m_AxesId = mapped ? nextAxes++ : -1;
        humanNodeOf[node] = static_cast<int>(next);
        ++next;
    }
    sarvel::SkeletonPose* localPose = sarvel::CreateSkeletonPose(skeleton, arena);
    sarvel::SkeletonPose* globalPose = sarvel::CreateSkeletonPose(skeleton, arena);
    uint32_t mappedBodyBones = 0;
    for (uint32_t node = 0; node < count; ++node)
        mappedBodyBones += body[node] >= 0 ? 1u : 0u;
    // One collider per mapped body bone.
    sarvel::Human* human = sarvel::CreateHuman(skeleton, localPose, 0, mappedBodyBones, arena);
    // A hand exists only when one of its fingers was mapped. The writes below rely on this: they
    // test the finger tables and not the hand pointer.
    if (leftCount > 0)
        human->m_LeftHand = sarvel::CreateHand(arena);
    if (rightCount > 0)
        human->m_RightHand = sarvel::CreateHand(arena);
    human->m_HasLeftHand = leftCount > 0;
    human->m_HasRightHand = rightCount > 0;
    for (uint32_t node = 0; node < count; ++node)
    {
        // Turns the tables round, from node to bone into bone to human-skeleton node, which is
        // what Avatar::GetBoneIndex returns.
        if (body[node] >= 0)
            human->m_HumanBoneIndex[body[node]] = humanNodeOf[node];
        if (leftHand[node] >= 0)
            human->m_LeftHand->m_HandBoneIndex[leftHand[node]] = humanNodeOf[node];
        if (rightHand[node] >= 0)
            human->m_RightHand->m_HandBoneIndex[rightHand[node]] = humanNodeOf[node];
    }
    human->m_ArmTwist = description.armTwist;
    human->m_ForeArmTwist = description.foreArmTwist;
    human->m_UpperLegTwist = description.upperLegTwist;
    human->m_LegTwist = description.legTwist;
    human->m_ArmStretch = description.armStretch;
    human->m_LegStretch = description.legStretch;
    human->m_FeetSpacing = description.feetSpacing;
    // The two skeletons number their nodes differently, so the pose is copied by ID. Node 0 is
    // then set to a default xform, whatever the hips' parent had. The set-up calls below read this
    // pose and need it complete.
    sarvel::SkeletonPoseCopyByID(&avatarSkeleton, &avatarGlobal, skeleton, globalPose);
    globalPose->m_X[0] = sarvel::xform();
    sarvel::HumanAdjustMass(*human);
    sarvel::HumanSetupAxes(*human, *globalPose);
    sarvel::HumanSetupCollider(*human, *globalPose);
    if (const sarvel::Hand* hand = human->m_LeftHand.Get())
        sarvel::HandSetupAxes(*hand, *globalPose, *skeleton, true);
    if (const sarvel::Hand* hand = human->m_RightHand.Get())
        sarvel::HandSetupAxes(*hand, *globalPose, *skeleton, false);

    // The described limits are written after the axes have been set up, so that they are the ones
    // that stay. Bones without limitGiven are left as the set-up made them.
    for (int humanId = 0; humanId < HumanTrait::kBoneCount; ++humanId)
    {
        const HumanBoneDescription* record = FindHumanBone(description, HumanBoneName(humanId));
        if (record == nullptr || !record->limitGiven)
            continue;
        int node = -1;
        if (humanId < HumanTrait::kBodyBoneCount)
            node = human->m_HumanBoneIndex[humanId];
        else if (humanId < HumanTrait::kRightFingerBoneStart && human->m_LeftHand.Get() != nullptr)
            node = human->m_LeftHand->m_HandBoneIndex[humanId - HumanTrait::kLeftFingerBoneStart];
        else if (humanId >= HumanTrait::kRightFingerBoneStart && human->m_RightHand.Get() != nullptr)
            node = human->m_RightHand->m_HandBoneIndex[humanId - HumanTrait::kRightFingerBoneStart];
        if (node < 0 || skeleton->m_Node[node].m_AxesId < 0)
            continue;
        // Limits are described in degrees and kept in radians: -60 and 60 become about -1.047 and
        // 1.047.
        sarvel::Axes& axes = skeleton->m_AxesArray[skeleton->m_Node[node].m_AxesId];
        axes.m_Limit.m_Min = float4(record->limitMin.x, record->limitMin.y, record->limitMin.z, 0.0f) *
                             kDegreesToRadians;
        axes.m_Limit.m_Max = float4(record->limitMax.x, record->limitMax.y, record->limitMax.z, 0.0f) *
                             kDegreesToRadians;
    }
    return human;
}
} // namespace

// Every failure before SetAsset leaves the avatar as it was. After that call the old image is
// gone, and IsValid tells whether the new one was accepted.
std::string BuildAvatar(Avatar& avatar, GameObject& gameObject, const HumanDescription& description, int type,
                        int options)
{
    const auto fail = [&gameObject](const std::string& reason) {
        return FormatString("AvatarBuilder '%s': %s", gameObject.GetName(), reason.c_str());
    };
    Transform* root = gameObject.QueryComponent<Transform>();
    if (root == nullptr)
        return fail("no Transform");
    const bool human = type == kHuman;
    // Has to pass before the Hips record is looked up below, since that result is used without a
    // null test.
    if (human)
    {
        const std::string error = CheckDescription(description);
        if (!error.empty())
            return fail(error);
    }
    // This list holds the whole hierarchy and only answers whether the hips or the root-motion
    // bone exist at all; the nodes are made from the filtered list further down.
    NamedTransforms all;
    Collect(*root, PathOf(*root), all, [](const std::string&) { return true; });
    if (human)
    {
        const HumanBoneDescription* hips = FindHumanBone(description, "Hips");
        if (FindByName(all, hips->boneName) < 0)
            return fail(FormatString("Transform '%s' for human bone '%s' not found", hips->boneName.c_str(), "Hips"));
    }
    else if (type == kGeneric && !description.rootMotionBoneName.empty() &&
             FindByName(all, description.rootMotionBoneName) < 0)
        return fail(FormatString("Cannot find root motion transform '%s'", description.rootMotionBoneName.c_str()));

    NamedTransforms list;
    // An empty skeleton description switches the filter off, as it would otherwise let no
    // transform through.
    const bool filtered = (options & kSkeletonBonesOnly) != 0 && !description.skeleton.empty();
    Collect(*root, PathOf(*root), list, [&](const std::string& name) {
        if (!filtered)
            return true;
        for (const SkeletonBoneDescription& bone : description.skeleton)
            if (bone.name == name)
                return true;
        return false;
    });
    if (human)
    {
        const std::string error = CheckHumanHierarchy(description, list);
        if (!error.empty())
            return fail(error);
    }

    // The skeleton, poses and human built below live in this arena and end with the function, so
    // none of them may be kept by pointer.
    sarvel::memory::ChainedAllocator arena(kBuilderBlockSize);
    Avatar::TOSMap tos;
    const uint32_t count = static_cast<uint32_t>(list.size());
    sarvel::Skeleton* skeleton = sarvel::CreateSkeleton(count, 0, arena);
    sarvel::SkeletonPose* localPose = sarvel::CreateSkeletonPose(skeleton, arena);
    sarvel::SkeletonPose* globalPose = sarvel::CreateSkeletonPose(skeleton, arena);
    sarvel::SkeletonPose* defaultPose = sarvel::CreateSkeletonPose(skeleton, arena);
    uint32_t* nameIDs = sarvel::memory::NewArray<uint32_t>(arena, count, 4);
    for (uint32_t i = 0; i < count; ++i)
    {
        // A listed parent comes before its children, so its index is the lower one. A parent the
        // filter left out gives -1, which makes the child a root node even if a higher ancestor is
        // listed.
        skeleton->m_Node[i].m_ParentId = FindTransform(list, list[i].transform->GetParent());
        skeleton->m_Node[i].m_AxesId = -1;
        skeleton->m_ID[i] = AddPathToTable(tos, list[i].path);
        const size_t slash = list[i].path.rfind('/');
        // The name ID hashes only the last part of the path: for Hips/Spine it is the hash of
        // Spine, while m_ID has the hash of the whole.
        nameIDs[i] = ComputeCRC32(slash == std::string::npos ? list[i].path : list[i].path.substr(slash + 1));
        defaultPose->m_X[i] = LocalX(*list[i].transform);
        // defaultPose always takes the transforms as they stand. localPose takes them only with
        // this option; otherwise it keeps what CreateSkeletonPose gave it until a described bone
        // replaces it.
        if ((options & kUseLocalPose) != 0)
            localPose->m_X[i] = defaultPose->m_X[i];
    }
    if (!description.skeleton.empty() && count > 0)
    {
        // The first described bone is compared with node 0 alone and the later ones are accepted
        // only above index 0, so a later entry with the root's name cannot change the root.
        // Described bones that are not in the list are passed over.
        if (description.skeleton[0].name == list[0].name)
            localPose->m_X[0] = DescribedX(description.skeleton[0]);
        for (size_t b = 1; b < description.skeleton.size(); ++b)
        {
            const int index = FindByName(list, description.skeleton[b].name);
            if (index > 0)
                localPose->m_X[index] = DescribedX(description.skeleton[b]);
        }
    }
    // Must follow the last change to localPose: a node's global value builds on the local values
    // of its ancestors, and both the human and the root-motion bone are set up from the global
    // pose.
    sarvel::SkeletonPoseComputeGlobal(skeleton, localPose, globalPose);

    sarvel::Human* humanRecord = nullptr;
    sarvel::Skeleton* rootMotionSkeleton = nullptr;
    int32_t rootMotionIndex = -1;
    sarvel::xform rootMotionX;
    if (human)
        humanRecord = BuildHuman(description, list, *skeleton, *globalPose, arena);
    else if (!description.rootMotionBoneName.empty())
    {
        // The bone was found in the whole hierarchy, but the filter may have left it out of this
        // list. The index then stays -1, and Avatar::HasRootMotion reports false.
        rootMotionIndex = FindByName(list, description.rootMotionBoneName);
        if (rootMotionIndex >= 0)
        {
            rootMotionX = globalPose->m_X[rootMotionIndex];
            std::vector<int> chain;
            // Climbs from the bone to its root and puts each node in front, so the chain starts at
            // the root. If node 5 has parent 2 and node 2 has parent 0, the chain is 0, 2, 5 and
            // the new parent indices are -1, 0, 1.
            for (int n = rootMotionIndex; n >= 0; n = skeleton->m_Node[n].m_ParentId)
                chain.insert(chain.begin(), n);
            rootMotionSkeleton = sarvel::CreateSkeleton(static_cast<uint32_t>(chain.size()), 0, arena);
            for (size_t i = 0; i < chain.size(); ++i)
            {
                rootMotionSkeleton->m_ID[i] = skeleton->m_ID[chain[i]];
                rootMotionSkeleton->m_Node[i].m_ParentId = static_cast<int32_t>(i) - 1;
            }
        }
    }
    sarvel::AvatarConstant* constant = sarvel::CreateAvatarConstant(
        skeleton, localPose, defaultPose, humanRecord, rootMotionSkeleton, rootMotionIndex, rootMotionX, arena);
    if (rootMotionSkeleton != nullptr)
        constant->m_RootMotionSkeletonPose = sarvel::CreateSkeletonPose(rootMotionSkeleton, arena);
    constant->m_SkeletonNameIDCount = count;
    // One entry per node, in the same order as the skeleton's nodes.
    constant->m_SkeletonNameIDArray = nameIDs;
    // Copies the constant and the path table and tells the avatar's users before it returns.
    avatar.SetAsset(constant, tos);
    return avatar.IsValid() ? std::string() : fail("the built image was refused");
}
} // namespace AvatarBuilder
