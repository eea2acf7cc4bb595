/*
 * Checks a binary image of a skeleton, human, avatar, blend tree, controller or clip in place, and
 * returns a typed pointer to its start, or null with an error text. Each Validate function lays a
 * BlobView over the image, takes the root structure and walks down through the Check functions. A
 * pointer in the image is resolved through the view before its target is read, and some later
 * steps then follow it directly, so the order of the checks matters. The view writes to the
 * caller's error string and keeps only the first fault, and checking ends there.
 */
#include "Runtime/animation/sarvel/validate/BlobValidation.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace sarvel
{
namespace
{
// The image and the first fault found in it.
class BlobView
{
public:
    // Clearing the caller's string makes an empty string mean "no fault yet", which Fail and
    // Failed both rely on. The view keeps a reference to the string and a pointer to the image, so
    // both must outlive it.
    BlobView(const void* image, size_t size, std::string& error)
        : m_Begin(static_cast<const uint8_t*>(image)), m_Size(size), m_Error(error)
    {
        m_Error.clear();
    }

    // Always returns false, so a check can record its fault and leave in one statement. The format
    // attribute counts the hidden this as argument 1, which makes the format string 2 and the
    // first value 3.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // The first fault is the one nearest the cause; later calls on the way out must not
        // overwrite it.
        if (m_Error.empty())
        {
            // vsnprintf cuts a longer message at 255 characters and still ends it with a zero.
            char text[256];
            va_list args;
            va_start(args, format);
            std::vsnprintf(text, sizeof(text), format, args);
            va_end(args);
            m_Error = text;
        }
        return false;
    }
    bool Failed() const { return !m_Error.empty(); }

    template <class T>
    const T* Root(const char* what)
    {
        // The 16-byte start is what lets Target test alignment on offsets alone: an offset that is
        // a multiple of 4, 8 or 16 is then an address with the same alignment. A null image fails
        // here too.
        if (m_Begin == nullptr || reinterpret_cast<uintptr_t>(m_Begin) % 16 != 0)
        {
            Fail("%s: the image is not 16-byte aligned", what);
            return nullptr;
        }
        // Only the fixed part of the root is covered here. Whatever its pointers reach is measured
        // separately by Target.
        if (m_Size < sizeof(T))
        {
            Fail("%s: the image of %zu bytes is smaller than its root of %zu", what, m_Size, sizeof(T));
            return nullptr;
        }
        return reinterpret_cast<const T*>(m_Begin);
    }

    /// The target of count elements, null (with the fault) when it leaves the image.
    template <class T>
    const T* Target(const OffsetPtr<T>& field, uint64_t count, const char* what, bool required = true)
    {
        if (count == 0 && field.IsNull())
        {
            if (required)
                Fail("%s is missing", what);
            return nullptr;
        }
        // An offset counts from the address of its own field, so the field has to lie inside the
        // image before its value is read or used.
        const uint8_t* place = reinterpret_cast<const uint8_t*>(&field);
        if (place < m_Begin || static_cast<size_t>(place - m_Begin) + sizeof(field) > m_Size)
        {
            Fail("%s: its pointer lies outside the image", what);
            return nullptr;
        }
        if (field.IsNull())
        {
            Fail("%s: %llu elements behind a null pointer", what, static_cast<unsigned long long>(count));
            return nullptr;
        }
        // Worked example: a field at byte 40 with offset 24 points at byte 64. Offsets may be
        // negative, and -40 is the lowest allowed there, as it reaches byte 0.
        const int64_t position = static_cast<int64_t>(place - m_Begin);
        const int64_t offset = field.GetOffset();
        // Both are far below 2^62 for any image that fits in memory.
        if (offset > static_cast<int64_t>(m_Size) || offset < -position)
        {
            Fail("%s points outside the image", what);
            return nullptr;
        }
        const uint64_t target = static_cast<uint64_t>(position + offset);
        // Tests the position in the image, not the address; the two agree because Root has
        // demanded a 16-byte aligned start.
        if (target % alignof(T) != 0)
        {
            Fail("%s is not aligned to %zu bytes", what, alignof(T));
            return nullptr;
        }
        // Dividing the space left avoids a product of count and size that could overflow. In an
        // image of 128 bytes, a target at 64 has room for 4 elements of 16 bytes, so a count of 5
        // fails. If target is past the end, the subtraction wraps to a huge room, but the test of
        // target against m_Size rejects it first.
        const uint64_t room = (m_Size - target) / sizeof(T);
        if (target > m_Size || count > room || (count == 0 && room == 0))
        {
            Fail("%s: %llu elements of %zu bytes run past the image", what, static_cast<unsigned long long>(count),
                 sizeof(T));
            return nullptr;
        }
        return reinterpret_cast<const T*>(m_Begin + target);
    }

    /// One structure, or null when the pointer is null and optional.
    template <class T>
    const T* Object(const OffsetPtr<T>& field, const char* what, bool required = true)
    {
        // Null has two meanings for an optional field: absent, which is fine, or present but
        // faulty. Callers that pass required as false must therefore ask Failed() before they take
        // null as absent.
        if (field.IsNull())
        {
            if (required)
                Fail("%s is missing", what);
            return nullptr;
        }
        return Target(field, 1, what);
    }

    /// An array of count elements; count 0 is an empty array whatever the pointer.
    template <class T>
    bool Array(uint32_t count, const OffsetPtr<T>& field, const char* what, const T*& out)
    {
        // With count 0 the out pointer stays null and the field is not looked at, so callers may
        // only index the array inside a loop bounded by the same count.
        out = nullptr;
        if (count == 0)
            return true;
        out = Target(field, count, what);
        return out != nullptr;
    }

    /// A bool read from a file may hold any byte; only 0 and 1 are bools.
    bool Flags(const char* what, std::initializer_list<const bool*> flags)
    {
        // The byte is copied out with memcpy because reading a bool that holds, say, 7 is
        // undefined behaviour, and the compiler could assume the test away.
        for (const bool* flag : flags)
        {
            uint8_t byte;
            std::memcpy(&byte, flag, 1);
            if (byte > 1)
                return Fail("%s: a flag holds %u, not 0 or 1", what, byte);
        }
        return true;
    }

private:
    const uint8_t* m_Begin;
    size_t m_Size;
    std::string& m_Error;
};

// Makes sure that each value's slot lies within the group of its type. With 3 floats in the array,
// a float value may have slot 0, 1 or 2.
bool CheckValueConstant(BlobView& view, const ValueArrayConstant& constant, const char* what)
{
    const ValueConstant* values;
    if (!view.Array(constant.m_Count, constant.m_ValueArray, what, values))
        return false;
    // CountValueGroups walks the value array itself, so it may only run after Array has proved
    // that the array lies in the image.
    const ValueGroupCounts counts = CountValueGroups(constant);
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        uint32_t groupCount = 0;
        switch (values[i].m_Type)
        {
        case kFloatType: groupCount = counts.floats; break;
        case kIntType: groupCount = counts.ints; break;
        // Triggers are stored among the bools, so both types are measured against the same count.
        case kBoolType:
        case kTriggerType: groupCount = counts.bools; break;
        case kPositionType: groupCount = counts.positions; break;
        case kQuaternionType: groupCount = counts.quaternions; break;
        case kScaleType: groupCount = counts.scales; break;
        // A type not listed above has no group to measure against, so its slot is left unchecked.
        default: continue;
        }
        if (values[i].m_Index >= groupCount)
            return view.Fail("%s: value %u of type %u has slot %u of %u", what, i, values[i].m_Type,
                             values[i].m_Index, groupCount);
    }
    return true;
}

// Proves only that the six arrays lie inside the image. The values in them are not read, so a NaN
// among the floats passes. The && chain stops at the first array that fails.
bool CheckValueArray(BlobView& view, const ValueArray& array, const char* what)
{
    const uint8_t* bools;
    const int32_t* ints;
    const float* floats;
    const float4* vectors;
    return view.Array(array.m_BoolCount, array.m_BoolValues, what, bools) &&
           view.Array(array.m_IntCount, array.m_IntValues, what, ints) &&
           view.Array(array.m_FloatCount, array.m_FloatValues, what, floats) &&
           view.Array(array.m_PositionCount, array.m_PositionValues, what, vectors) &&
           view.Array(array.m_QuaternionCount, array.m_QuaternionValues, what, vectors) &&
           view.Array(array.m_ScaleCount, array.m_ScaleValues, what, vectors);
}

// needsNodes is true where a skeleton without nodes is of no use, as for a human or a skeleton
// image of its own. An avatar's skeletons may be empty.
bool CheckSkeleton(BlobView& view, const Skeleton& skeleton, bool needsNodes)
{
    const Node* nodes;
    const uint32_t* ids;
    const Axes* axes;
    if (!view.Array(skeleton.m_Count, skeleton.m_Node, "skeleton nodes", nodes) ||
        !view.Array(skeleton.m_Count, skeleton.m_ID, "skeleton node IDs", ids) ||
        !view.Array(skeleton.m_AxesCount, skeleton.m_AxesArray, "skeleton axes", axes))
        return false;
    if (needsNodes && skeleton.m_Count == 0)
        return view.Fail("skeleton has no node");
    // A parent must come before its child, which rules out cycles and lets one forward pass handle
    // parents first. With parents -1, 0, 0, 2 the skeleton passes; with -1, 2, 0 it fails at node
    // 1. Only node 0 may have no parent, so there is a single root.
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        const int32_t parent = nodes[i].m_ParentId;
        if (i == 0 && parent != -1)
            return view.Fail("skeleton node 0 is not the root (parent %d)", parent);
        if (i > 0 && (parent < 0 || static_cast<uint32_t>(parent) >= i))
            return view.Fail("skeleton node %u has parent %d, not an earlier node", i, parent);
        const int32_t axesId = nodes[i].m_AxesId;
        // -1 means the node has no axes. The sign is tested before the cast, since a negative
        // value cast to unsigned would become a large one.
        if (axesId != -1 && (axesId < 0 || static_cast<uint32_t>(axesId) >= skeleton.m_AxesCount))
            return view.Fail("skeleton node %u has axes %d of %u", i, axesId, skeleton.m_AxesCount);
    }
    return true;
}

// A null pose passes, as poses are optional. Callers ask Failed() first, so a pose whose pointer
// was faulty does not slip through as an absent one.
bool CheckPose(BlobView& view, const SkeletonPose* pose, const Skeleton* skeleton, const char* what)
{
    if (pose == nullptr)
        return true;
    // A pose has one transform per node, so the counts must match exactly. A pose without any
    // skeleton fails even when it is empty.
    if (skeleton == nullptr || pose->m_Count != skeleton->m_Count)
        return view.Fail("%s has %u transforms for a skeleton of %u nodes", what, pose->m_Count,
                         skeleton == nullptr ? 0u : skeleton->m_Count);
    const xform* transforms;
    return view.Array(pose->m_Count, pose->m_X, what, transforms);
}

// The skeleton comes first because the pose, the bone map and the hands are all measured against
// its node count.
bool CheckHuman(BlobView& view, const Human& human)
{
    if (!view.Flags("human", {&human.m_HasLeftHand, &human.m_HasRightHand}))
        return false;
    const Skeleton* skeleton = view.Object(human.m_Skeleton, "human skeleton");
    if (skeleton == nullptr || !CheckSkeleton(view, *skeleton, true))
        return false;
    const SkeletonPose* pose = view.Object(human.m_SkeletonPose, "human skeleton pose", false);
    // Failed() tells a faulty pose pointer from an absent pose; both come back from Object as
    // null.
    if (view.Failed() || !CheckPose(view, pose, skeleton, "human skeleton pose"))
        return false;
    const Handle* handles;
    const Collider* colliders;
    if (!view.Array(human.m_HandlesCount, human.m_Handles, "human handles", handles) ||
        !view.Array(human.m_ColliderCount, human.m_ColliderArray, "human colliders", colliders))
        return false;
    for (int b = 0; b < kHumanBoneCount; ++b)
    {
        // -1 marks a bone the skeleton lacks. That is accepted here and refused below for the
        // required bones.
        const int32_t node = human.m_HumanBoneIndex[b];
        if (node != -1 && (node < 0 || static_cast<uint32_t>(node) >= skeleton->m_Count))
            return view.Fail("human bone %d maps to node %d of %u", b, node, skeleton->m_Count);
        // The passes over a human reach its required bones and the parents of
        // all but the hips, as the avatar builder makes them.
        if (RequiredBone(b) && node == -1)
            return view.Fail("human bone %d is required and maps to no node", b);
        // Node 0 is the root and has no parent, so a required bone mapped to it would give a
        // parent index of -1. The hips alone may sit there.
        if (RequiredBone(b) && b != kHips && node == 0)
            return view.Fail("human bone %d is required below the root and maps to the root", b);
        // Colliders are optional for every bone, required or not; -1 means none.
        const int32_t collider = human.m_ColliderIndex[b];
        if (collider != -1 && (collider < 0 || static_cast<uint32_t>(collider) >= human.m_ColliderCount))
            return view.Fail("human bone %d has collider %d of %u", b, collider, human.m_ColliderCount);
    }
    // The hand pointers are checked whatever m_HasLeftHand and m_HasRightHand say, so a hand that
    // is present is in range even when its flag is off.
    const OffsetPtr<Hand>* hands[2] = {&human.m_LeftHand, &human.m_RightHand};
    for (const OffsetPtr<Hand>* field : hands)
    {
        const Hand* hand = view.Object(*field, "human hand", false);
        if (view.Failed())
            return false;
        // The null test sits in the loop condition, so an absent hand skips the loop. Unlike the
        // body bones, no hand bone is required.
        for (int i = 0; hand != nullptr && i < kHandBoneCount; ++i)
        {
            const int32_t node = hand->m_HandBoneIndex[i];
            if (node != -1 && (node < 0 || static_cast<uint32_t>(node) >= skeleton->m_Count))
                return view.Fail("hand bone %d maps to node %d of %u", i, node, skeleton->m_Count);
        }
    }
    return true;
}

// Checks a map from one skeleton to another: expected is the node count of the source, bound that
// of the target. For a human of 20 nodes in an avatar of 50, the forward map needs 20 entries
// below 50 and the reverse map 50 entries below 20. An entry of -1 means no counterpart.
bool CheckIndexArray(BlobView& view, uint32_t count, const OffsetPtr<int32_t>& field, uint32_t expected,
                     uint32_t bound, const char* what)
{
    if (count != expected)
        return view.Fail("%s has %u entries for %u nodes", what, count, expected);
    const int32_t* index;
    if (!view.Array(count, field, what, index))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (index[i] != -1 && (index[i] < 0 || static_cast<uint32_t>(index[i]) >= bound))
            return view.Fail("%s entry %u is %d of %u nodes", what, i, index[i], bound);
    return true;
}

// The parts of an avatar are optional, but a part that is present must fit the others. The
// skeleton goes first since its node count bounds the poses, index maps and root motion bone.
bool CheckAvatar(BlobView& view, const AvatarConstant& avatar)
{
    const Skeleton* skeleton = view.Object(avatar.m_AvatarSkeleton, "avatar skeleton", false);
    if (view.Failed() || (skeleton != nullptr && !CheckSkeleton(view, *skeleton, false)))
        return false;
    // Without a skeleton the count is 0, so any root motion bone other than -1 is refused further
    // down.
    const uint32_t nodes = skeleton != nullptr ? skeleton->m_Count : 0;
    const SkeletonPose* pose = view.Object(avatar.m_AvatarSkeletonPose, "avatar skeleton pose", false);
    if (view.Failed() || !CheckPose(view, pose, skeleton, "avatar skeleton pose"))
        return false;
    const SkeletonPose* defaults = view.Object(avatar.m_DefaultPose, "avatar default pose", false);
    if (view.Failed() || !CheckPose(view, defaults, skeleton, "avatar default pose"))
        return false;
    const uint32_t* names;
    if (!view.Array(avatar.m_SkeletonNameIDCount, avatar.m_SkeletonNameIDArray, "avatar node names", names))
        return false;
    if (const Human* human = view.Object(avatar.m_Human, "avatar human", false))
    {
        if (!CheckHuman(view, *human))
            return false;
        // Follows m_Skeleton directly, which is allowed only because CheckHuman has just proved
        // that it is present and inside the image.
        const uint32_t humanNodes = human->m_Skeleton->m_Count;
        // The maps between human and avatar are measured only when the avatar has a skeleton of
        // its own.
        if (skeleton != nullptr &&
            (!CheckIndexArray(view, avatar.m_HumanSkeletonIndexCount, avatar.m_HumanSkeletonIndexArray, humanNodes,
                              nodes, "avatar human index") ||
             !CheckIndexArray(view, avatar.m_HumanSkeletonReverseIndexCount,
                              avatar.m_HumanSkeletonReverseIndexArray, nodes, humanNodes,
                              "avatar human reverse index")))
            return false;
    }
    // Catches a human pointer that was present but faulty; the if above treats it like an absent
    // one.
    if (view.Failed())
        return false;
    if (avatar.m_RootMotionBoneIndex != -1 &&
        (avatar.m_RootMotionBoneIndex < 0 || static_cast<uint32_t>(avatar.m_RootMotionBoneIndex) >= nodes))
        return view.Fail("avatar root motion bone %d of %u nodes", avatar.m_RootMotionBoneIndex, nodes);
    if (const Skeleton* motion = view.Object(avatar.m_RootMotionSkeleton, "avatar root motion skeleton", false))
    {
        if (!CheckSkeleton(view, *motion, false))
            return false;
        const SkeletonPose* motionPose =
            view.Object(avatar.m_RootMotionSkeletonPose, "avatar root motion pose", false);
        if (view.Failed() || !CheckPose(view, motionPose, motion, "avatar root motion pose"))
            return false;
        // Here the map may be left out with a count of 0, but one that has entries must cover each
        // node of the root motion skeleton.
        if (avatar.m_RootMotionSkeletonIndexCount != 0 &&
            !CheckIndexArray(view, avatar.m_RootMotionSkeletonIndexCount, avatar.m_RootMotionSkeletonIndexArray,
                             motion->m_Count, nodes, "avatar root motion index"))
            return false;
    }
    // Not simply true: a faulty root motion skeleton pointer skips the block above and shows only
    // in Failed().
    return !view.Failed();
}

// Checks the tables of a 2D blend node with n children. Positions, magnitudes and neighbour lists
// have one entry per child, the pair tables one per ordered pair: 4 children need 16 pair vectors
// and 16 pair factors.
bool CheckBlend2d(BlobView& view, const Blend2dDataConstant& data, uint32_t n, uint32_t node)
{
    const Vector2f* positions;
    const float* magnitudes;
    const Vector2f* pairs;
    const float* factors;
    const MotionNeighborList* lists;
    // Multiplied in 64 bits because 65536 children would give 2^32, which is 0 in 32 bits and
    // would match an empty table.
    const uint64_t square = static_cast<uint64_t>(n) * n;
    if (data.m_ChildCount != n || data.m_ChildMagnitudeCount != n || data.m_ChildPairVectorCount != square ||
        data.m_ChildPairAvgMagInvCount != square || data.m_ChildNeighborListCount != n)
        return view.Fail("blend node %u: 2D arrays of %u, %u, %u, %u and %u entries for %u children", node,
                         data.m_ChildCount, data.m_ChildMagnitudeCount, data.m_ChildPairVectorCount,
                         data.m_ChildPairAvgMagInvCount, data.m_ChildNeighborListCount, n);
    if (!view.Array(data.m_ChildCount, data.m_ChildPositionArray, "blend positions", positions) ||
        !view.Array(data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray, "blend magnitudes", magnitudes) ||
        !view.Array(data.m_ChildPairVectorCount, data.m_ChildPairVectorArray, "blend pair vectors", pairs) ||
        !view.Array(data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray, "blend pair factors", factors) ||
        !view.Array(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, "blend neighbour lists", lists))
        return false;
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t* neighbours;
        if (!view.Array(lists[i].m_Count, lists[i].m_NeighborArray, "blend neighbours", neighbours))
            return false;
        // A neighbour is another child of the same node, so it must be below n and must not be the
        // child itself. Repeated neighbours are accepted.
        for (uint32_t k = 0; k < lists[i].m_Count; ++k)
            if (neighbours[k] >= n || neighbours[k] == i)
                return view.Fail("blend node %u: child %u names neighbour %u of %u", node, i, neighbours[k], n);
    }
    return true;
}

// Proves that the nodes form one tree rooted at node 0, in a single pass that relies on children
// coming after their parents. By the time the loop reaches node n, each node that could name it
// has been visited and its depth is final.
bool CheckBlendTree(BlobView& view, const BlendTreeConstant& tree)
{
    const OffsetPtr<BlendTreeNodeConstant>* nodes;
    if (!view.Array(tree.m_NodeCount, tree.m_NodeArray, "blend tree nodes", nodes))
        return false;
    // Depth per node doubles as the one-parent check: a node is given its
    // depth by the one parent that names it.
    uint32_t depthStorage[256];
    const bool tracked = tree.m_NodeCount <= 256;
    if (tracked)
        std::memset(depthStorage, 0xFF, sizeof(depthStorage));
    // Must come before the first write to depthStorage, which has 256 slots. The memset above sets
    // each slot to 0xFFFFFFFF, meaning that no parent has been seen.
    if (!tracked)
        return view.Fail("blend tree of %u nodes (256 at most)", tree.m_NodeCount);
    // The root gets its depth here, as no node can name it: a child index must be greater than its
    // parent's.
    if (tree.m_NodeCount > 0)
        depthStorage[0] = 0;
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant* node = view.Object(nodes[n], "blend tree node");
        if (node == nullptr)
            return false;
        // No later node can still claim this one, so a missing depth is final and the node cannot
        // be reached from the root.
        if (depthStorage[n] == 0xFFFFFFFFu)
            return view.Fail("blend node %u is the child of no node", n);
        if (node->m_BlendType > kBlendFreeformCartesian2d)
            return view.Fail("blend node %u has blend type %u", n, node->m_BlendType);
        if (!view.Flags("blend node", {&node->m_Mirror}))
            return false;
        const uint32_t* children;
        if (!view.Array(node->m_ChildCount, node->m_ChildIndices, "blend children", children))
            return false;
        for (uint32_t m = 0; m < node->m_ChildCount; ++m)
        {
            const uint32_t child = children[m];
            // Indices that only grow downwards make cycles impossible. Node 2 in a tree of 5 may
            // have children 3 and 4, but not 0, 1 or 2.
            if (child <= n || child >= tree.m_NodeCount)
                return view.Fail("blend node %u has child %u (after it, below %u)", n, child, tree.m_NodeCount);
            if (depthStorage[child] != 0xFFFFFFFFu)
                return view.Fail("blend node %u is the child of two nodes", child);
            // In a tree where node 0 has children 1 and 2, and node 2 has child 3, the depths
            // become 0, 1, 1 and 2. The limit keeps any walk down the tree bounded.
            depthStorage[child] = depthStorage[n] + 1;
            if (depthStorage[child] > kMaxBlendTreeDepth)
                return view.Fail("blend tree deeper than %u levels", kMaxBlendTreeDepth);
        }
        // A node without children is a leaf and blends nothing, so its blend data is neither
        // required nor looked at.
        if (node->m_ChildCount == 0)
            continue;
        if (node->m_BlendType == kBlend1d)
        {
            const Blend1dDataConstant* data = view.Object(node->m_Blend1dData, "blend 1D data");
            if (data == nullptr)
                return false;
            if (data->m_ChildCount != node->m_ChildCount)
                return view.Fail("blend node %u has %u thresholds for %u children", n, data->m_ChildCount,
                                 node->m_ChildCount);
            const float* thresholds;
            if (!view.Array(data->m_ChildCount, data->m_ChildThresholdArray, "blend thresholds", thresholds))
                return false;
            // Equal neighbours pass. The negated comparison also refuses a NaN threshold, since
            // every comparison with NaN is false.
            for (uint32_t i = 1; i < data->m_ChildCount; ++i)
                if (!(thresholds[i] >= thresholds[i - 1]))
                    return view.Fail("blend node %u: thresholds decrease at child %u", n, i);
        }
        else
        {
            // Each accepted type other than kBlend1d needs the 2D data, whichever 2D blend it is.
            const Blend2dDataConstant* data = view.Object(node->m_Blend2dData, "blend 2D data");
            if (data == nullptr || !CheckBlend2d(view, *data, node->m_ChildCount, n))
                return false;
        }
    }
    return true;
}

// Covers the whole transition, not just its conditions. In a machine without states no destination
// is valid, so any transition there fails. A transition with no conditions passes.
bool CheckConditions(BlobView& view, const TransitionConstant& transition, uint32_t stateCount)
{
    if (transition.m_DestinationState >= stateCount)
        return view.Fail("transition to state %u of %u", transition.m_DestinationState, stateCount);
    if (!view.Flags("transition", {&transition.m_Atomic, &transition.m_CanTransitionToSelf}))
        return false;
    const OffsetPtr<ConditionConstant>* conditions;
    if (!view.Array(transition.m_ConditionConstantCount, transition.m_ConditionConstantArray, "conditions",
                    conditions))
        return false;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant* condition = view.Object(conditions[c], "condition");
        if (condition == nullptr)
            return false;
        // 0 is refused as well as anything above 7, so zeroed memory does not pass as a condition.
        if (condition->m_ConditionMode < kConditionIf || condition->m_ConditionMode > kConditionNotEqual)
            return view.Fail("condition mode %u (1-7)", condition->m_ConditionMode);
    }
    return true;
}

// Serves both a state's own transitions and the any-state list of a machine; the destinations of
// either are measured against the states of that machine.
bool CheckTransitions(BlobView& view, uint32_t count, const OffsetPtr<OffsetPtr<TransitionConstant>>& field,
                      uint32_t stateCount)
{
    const OffsetPtr<TransitionConstant>* transitions;
    if (!view.Array(count, field, "transitions", transitions))
        return false;
    // A list of 19999 passes and one of 20000 fails, which keeps an index in the list apart from
    // the ID range that begins at kAnyStateTransitionBase.
    if (count >= kAnyStateTransitionBase)
        return view.Fail("%u transitions in one list", count);
    for (uint32_t t = 0; t < count; ++t)
    {
        const TransitionConstant* transition = view.Object(transitions[t], "transition");
        if (transition == nullptr || !CheckConditions(view, *transition, stateCount))
            return false;
    }
    return true;
}

// Checks one state against its machine: stateCount bounds its transitions and motionSets fixes the
// length of its per-set arrays. The trees are checked before the leaf infos because counting
// leaves walks the trees.
bool CheckState(BlobView& view, const StateConstant& state, uint32_t stateCount, uint32_t motionSets)
{
    if (!view.Flags("state", {&state.m_IKOnFeet, &state.m_Loop, &state.m_Mirror}) ||
        !CheckTransitions(view, state.m_TransitionConstantCount, state.m_TransitionConstantArray, stateCount))
        return false;
    // Equal counts allow a layer's motion set index, checked once against the machine, to index
    // the arrays of each state in it.
    if (state.m_MotionSetCount != motionSets)
        return view.Fail("state has %u motion sets, its machine %u", state.m_MotionSetCount, motionSets);
    const int32_t* treeIndex;
    const LeafInfoConstant* leafInfo;
    const OffsetPtr<BlendTreeConstant>* trees;
    if (!view.Array(state.m_MotionSetCount, state.m_BlendTreeConstantIndexArray, "state tree indices", treeIndex) ||
        !view.Array(state.m_MotionSetCount, state.m_LeafInfoArray, "state leaf infos", leafInfo) ||
        !view.Array(state.m_BlendTreeCount, state.m_BlendTreeConstantArray, "state blend trees", trees))
        return false;
    for (uint32_t t = 0; t < state.m_BlendTreeCount; ++t)
    {
        const BlendTreeConstant* tree = view.Object(trees[t], "state blend tree");
        if (tree == nullptr || !CheckBlendTree(view, *tree))
            return false;
    }
    for (uint32_t m = 0; m < state.m_MotionSetCount; ++m)
    {
        // -1 means the state plays nothing in this motion set, and the leaf list must then be
        // empty. Two motion sets may name the same tree.
        const int32_t index = treeIndex[m];
        if (index != -1 && (index < 0 || static_cast<uint32_t>(index) >= state.m_BlendTreeCount))
            return view.Fail("motion set %u names blend tree %d of %u", m, index, state.m_BlendTreeCount);
        const uint32_t* ids;
        if (!view.Array(leafInfo[m].m_Count, leafInfo[m].m_IDArray, "leaf IDs", ids))
            return false;
        // Follows the tree pointer without the view, as the loop above has already proved each
        // tree sound in shape and range.
        const uint32_t leaves = index < 0 ? 0 : GetBlendTreeLeafCount(*trees[index]);
        if (leafInfo[m].m_Count != leaves)
            return view.Fail("motion set %u lists %u leaf IDs for a tree of %u leaves", m, leafInfo[m].m_Count,
                             leaves);
    }
    return true;
}

// Works from the inside out: parameters, then state machines with their states, then layers that
// refer to the machines by index, and last the clip layout, which needs all of these to be in
// range.
bool CheckController(BlobView& view, const ControllerConstant& controller)
{
    const ValueArrayConstant* values = view.Object(controller.m_Values, "controller parameters");
    if (values == nullptr || !CheckValueConstant(view, *values, "controller parameters"))
        return false;
    if (const ValueArray* defaults = view.Object(controller.m_DefaultValues, "controller default values", false))
    {
        if (!CheckValueArray(view, *defaults, "controller default values"))
            return false;
    }
    // Separates faulty default values from absent ones, since Object gives null for both.
    if (view.Failed())
        return false;
    const OffsetPtr<StateMachineConstant>* machines;
    if (!view.Array(controller.m_StateMachineCount, controller.m_StateMachineArray, "state machines", machines))
        return false;
    for (uint32_t s = 0; s < controller.m_StateMachineCount; ++s)
    {
        const StateMachineConstant* machine = view.Object(machines[s], "state machine");
        if (machine == nullptr)
            return false;
        // A machine without states passes whatever its default state says, since there is no state
        // to start in.
        if (machine->m_StateConstantCount > 0 && machine->m_DefaultState >= machine->m_StateConstantCount)
            return view.Fail("state machine %u starts in state %u of %u", s, machine->m_DefaultState,
                             machine->m_StateConstantCount);
        if (machine->m_MotionSetCount > 256)
            return view.Fail("state machine %u has %u motion sets", s, machine->m_MotionSetCount);
        const OffsetPtr<StateConstant>* states;
        if (!view.Array(machine->m_StateConstantCount, machine->m_StateConstantArray, "states", states))
            return false;
        for (uint32_t i = 0; i < machine->m_StateConstantCount; ++i)
        {
            const StateConstant* state = view.Object(states[i], "state");
            if (state == nullptr ||
                !CheckState(view, *state, machine->m_StateConstantCount, machine->m_MotionSetCount))
                return false;
        }
        if (!CheckTransitions(view, machine->m_AnyStateTransitionConstantCount,
                              machine->m_AnyStateTransitionConstantArray, machine->m_StateConstantCount))
            return false;
    }
    const OffsetPtr<LayerConstant>* layers;
    if (!view.Array(controller.m_LayerCount, controller.m_LayerArray, "layers", layers))
        return false;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant* layer = view.Object(layers[l], "layer");
        if (layer == nullptr || !view.Flags("layer", {&layer->m_IKPass, &layer->m_SyncedLayerAffectsTiming}))
            return false;
        // 0xFFFFFFFF marks a layer that plays no state machine; its motion set index is then left
        // unchecked.
        if (layer->m_StateMachineIndex != 0xFFFFFFFFu)
        {
            if (layer->m_StateMachineIndex >= controller.m_StateMachineCount)
                return view.Fail("layer %u plays state machine %u of %u", l, layer->m_StateMachineIndex,
                                 controller.m_StateMachineCount);
            // Reads the machine directly, which needs both the loop over the machines above and
            // the range test just before.
            const uint32_t sets = machines[layer->m_StateMachineIndex]->m_MotionSetCount;
            if (layer->m_StateMachineMotionSetIndex >= sets)
                return view.Fail("layer %u plays motion set %u of %u", l, layer->m_StateMachineMotionSetIndex, sets);
        }
        // Only the extent of the mask is checked. Its element count is not compared with any
        // skeleton here.
        if (const SkeletonMask* mask = view.Object(layer->m_SkeletonMask, "layer skeleton mask", false))
        {
            const SkeletonMaskElement* elements;
            if (!view.Array(mask->m_Count, mask->m_Data, "layer skeleton mask", elements))
                return false;
        }
        // Asked once per layer, so that a faulty mask pointer is not taken for a layer without a
        // mask.
        if (view.Failed())
            return false;
    }
    // Leaves index one clip list of the whole controller, laid out layer by
    // layer and state by state; an offset off that layout would index past
    // the animation set's clips.
    uint64_t offset = 0;
    // Example: a first layer whose two states have 2 and 3 leaves needs offsets 0 and 2, and the
    // next layer starts at 5. The running sum has 64 bits, so it cannot wrap round to match a
    // small stored offset.
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant& layer = *layers[l];
        if (layer.m_StateMachineIndex == 0xFFFFFFFFu)
            continue;
        const StateMachineConstant& machine = *machines[layer.m_StateMachineIndex];
        for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i)
        {
            // Two chained pointers and an index are followed here without any test. They hold
            // because CheckState gave each state as many leaf infos as its machine has motion
            // sets, and the layer's set index is below that number.
            const LeafInfoConstant& info =
                machine.m_StateConstantArray[i]->m_LeafInfoArray[layer.m_StateMachineMotionSetIndex];
            if (info.m_IndexOffset != offset)
                return view.Fail("layer %u state %u: leaves at %u, not %llu", l, i, info.m_IndexOffset,
                                 static_cast<unsigned long long>(offset));
            offset += info.m_Count;
        }
    }
    return true;
}

// Walks the stream as a reader would: each frame is a 4-byte time, a 4-byte key count and 20 bytes
// per key, of which the first 4 name the curve. Frames must be complete, in time order and
// followed by one later than the stop time.
bool CheckStream(BlobView& view, const StreamedClip& stream, float stopTime)
{
    const uint32_t* words;
    if (!view.Array(stream.dataSize, stream.data, "key stream", words))
        return false;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words);
    // dataSize counts 32-bit words, while the walk below counts bytes.
    const size_t size = static_cast<size_t>(stream.dataSize) * 4u;
    if (stream.curveCount > 0 && size == 0)
        return view.Fail("key stream of %u curves is empty", stream.curveCount);
    size_t position = 0;
    // Minus infinity lets the first frame have any time except NaN, even minus infinity itself.
    float previous = -INFINITY;
    bool closed = false;
    uint32_t frame = 0;
    uint64_t keyCount = 0;
    while (position < size)
    {
        // Must precede the two reads of the frame header, which take 8 bytes.
        if (size - position < 8)
            return view.Fail("key stream frame %u is cut off at byte %zu", frame, position);
        float time;
        uint32_t keys;
        std::memcpy(&time, bytes + position, 4);
        std::memcpy(&keys, bytes + position + 4, 4);
        // With at least one key, each accepted frame is 28 bytes or more.
        if (keys == 0)
            return view.Fail("key stream frame %u has no key", frame);
        // Divides instead of multiplying, so a huge key count cannot overflow. With 50 bytes left
        // after the header there is room for 2 keys, and a count of 3 fails.
        if ((size - position - 8) / 20 < keys)
            return view.Fail("key stream frame %u: %u keys run past the data", frame, keys);
        // Frames may share a time. Written as a negation so that a NaN time fails too.
        if (!(time >= previous))
            return view.Fail("key stream frame %u goes back in time", frame);
        for (uint32_t k = 0; k < keys; ++k)
        {
            uint32_t curve;
            // Only the curve index of a key is examined; the other 16 bytes are not.
            std::memcpy(&curve, bytes + position + 8 + 20 * k, 4);
            if (curve >= stream.curveCount)
                return view.Fail("key stream frame %u keys curve %u of %u", frame, curve, stream.curveCount);
        }
        // Strictly later than the stop time: with a stop of 2.0, a last frame at 2.0 does not
        // close the stream. Once set, the flag stays set.
        closed = closed || time > stopTime;
        keyCount += keys;
        previous = time;
        // A frame of 2 keys moves the position on by 48 bytes. The test above has proved that this
        // does not pass the end.
        position += 8 + 20 * static_cast<size_t>(keys);
        ++frame;
    }
    if (size > 0 && !closed)
        return view.Fail("key stream has no closing frame after the clip's stop %g", static_cast<double>(stopTime));
    // Every curve has a key somewhere, which also keeps the per-curve cache
    // the sampler allocates within the size of the image.
    if (stream.curveCount > keyCount)
        return view.Fail("key stream of %u curves holds only %llu keys", stream.curveCount,
                         static_cast<unsigned long long>(keyCount));
    return true;
}

// Checks the three curve stores of a clip, streamed, dense and constant, and then the muscle
// slots, which number the curves of all three as one range.
bool CheckClip(BlobView& view, const ClipMuscleConstant& muscle)
{
    if (!view.Flags("clip", {&muscle.m_Mirror, &muscle.m_LoopTime, &muscle.m_LoopBlend,
                             &muscle.m_LoopBlendOrientation, &muscle.m_LoopBlendPositionY,
                             &muscle.m_LoopBlendPositionXZ, &muscle.m_KeepOriginalOrientation,
                             &muscle.m_KeepOriginalPositionY, &muscle.m_KeepOriginalPositionXZ,
                             &muscle.m_HeightFromFeet}))
        return false;
    const Clip* clip = view.Object(muscle.m_Clip, "clip curves");
    if (clip == nullptr || !CheckStream(view, clip->m_StreamedClip, muscle.m_StopTime))
        return false;
    const DenseClip& dense = clip->m_DenseClip;
    // The product is taken in 64 bits so that it cannot wrap to a small size that matches. 31
    // frames of 4 curves need exactly 124 samples. A negative frame count is taken as 0 here and
    // refused by the next test.
    const uint64_t samples = static_cast<uint64_t>(dense.m_FrameCount < 0 ? 0 : dense.m_FrameCount) * dense.m_CurveCount;
    if (dense.m_FrameCount < 0 || dense.m_SampleArraySize != samples)
        return view.Fail("dense clip holds %u samples for %d frames of %u curves", dense.m_SampleArraySize,
                         dense.m_FrameCount, dense.m_CurveCount);
    // The size test alone would let this through, as 0 frames of 5 curves need 0 samples; sampling
    // needs at least one frame to read.
    if (dense.m_CurveCount > 0 && dense.m_FrameCount == 0)
        return view.Fail("dense clip of %u curves has no frame", dense.m_CurveCount);
    const float* values;
    if (!view.Array(dense.m_SampleArraySize, dense.m_SampleArray, "dense samples", values) ||
        !view.Array(clip->m_ConstantClip.dataSize, clip->m_ConstantClip.data, "constant curves", values))
        return false;
    if (const ValueArrayConstant* binding = view.Object(clip->m_Binding, "clip binding", false))
    {
        if (!CheckValueConstant(view, *binding, "clip binding"))
            return false;
    }
    // The binding is optional, so a null from Object is only an absent binding if no fault was
    // recorded.
    if (view.Failed())
        return false;
    const ValueDelta* deltas;
    if (!view.Array(muscle.m_ValueArrayDeltaCount, muscle.m_ValueArrayDelta, "value deltas", deltas))
        return false;
    // With 10 streamed, 5 dense and 3 constant curves, a slot may hold -1 for no curve or 0 to 17.
    // Summed in 64 bits, as three 32-bit counts can exceed 32.
    const uint64_t curves = static_cast<uint64_t>(clip->m_StreamedClip.curveCount) + dense.m_CurveCount +
                            clip->m_ConstantClip.dataSize;
    for (int slot = 0; slot < kMuscleClipSlotCount; ++slot)
        if (muscle.m_IndexArray[slot] != -1 &&
            (muscle.m_IndexArray[slot] < 0 || static_cast<uint64_t>(muscle.m_IndexArray[slot]) >= curves))
            return view.Fail("muscle slot %d names curve %d of %llu", slot, muscle.m_IndexArray[slot],
                             static_cast<unsigned long long>(curves));
    return true;
}
} // namespace

// The result points into the image itself, so it stays valid only as long as the image does and is
// unchanged. On success error is left empty; on failure the result is null and error holds the
// first fault.
const Skeleton* ValidateSkeleton(const void* image, size_t size, std::string& error)
{
    BlobView view(image, size, error);
    const Skeleton* skeleton = view.Root<Skeleton>("skeleton");
    return skeleton != nullptr && CheckSkeleton(view, *skeleton, true) ? skeleton : nullptr;
}

const Human* ValidateHuman(const void* image, size_t size, std::string& error)
{
    BlobView view(image, size, error);
    const Human* human = view.Root<Human>("human");
    return human != nullptr && CheckHuman(view, *human) ? human : nullptr;
}

const AvatarConstant* ValidateAvatar(const void* image, size_t size, std::string& error)
{
    BlobView view(image, size, error);
    const AvatarConstant* avatar = view.Root<AvatarConstant>("avatar");
    return avatar != nullptr && CheckAvatar(view, *avatar) ? avatar : nullptr;
}

// For a blend tree that is the root of its own image; trees inside a controller go through the
// same CheckBlendTree.
const BlendTreeConstant* ValidateBlendTree(const void* image, size_t size, std::string& error)
{
    BlobView view(image, size, error);
    const BlendTreeConstant* tree = view.Root<BlendTreeConstant>("blend tree");
    return tree != nullptr && CheckBlendTree(view, *tree) ? tree : nullptr;
}

const ControllerConstant* ValidateController(const void* image, size_t size, std::string& error)
{
    BlobView view(image, size, error);
    const ControllerConstant* controller = view.Root<ControllerConstant>("controller");
    // If Root fails, the && skips the check, so the root is not read before its size and alignment
    // are proved.
    return controller != nullptr && CheckController(view, *controller) ? controller : nullptr;
}

// Here the root is the muscle part of a clip; CheckClip reaches the curves through its m_Clip
// pointer, which must be present.
const ClipMuscleConstant* ValidateClip(const void* image, size_t size, std::string& error)
{
    BlobView view(image, size, error);
    const ClipMuscleConstant* clip = view.Root<ClipMuscleConstant>("clip");
    return clip != nullptr && CheckClip(view, *clip) ? clip : nullptr;
}
} // namespace sarvel
