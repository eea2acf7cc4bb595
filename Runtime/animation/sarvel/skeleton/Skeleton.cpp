/*
 * Creates skeletons and poses, matches nodes between skeletons by name ID, and converts poses
 * between local (relative to the parent) and global space. Whole-pose conversions rely on node 0
 * being the root and on every parent having a lower index than its children. Chain versions follow
 * parent links from one node upwards instead, to refresh a limb without touching the rest. Arrays
 * hang off offset pointers and come from the allocator passed in, so the same allocator must be
 * used to destroy them.
 */
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"

#include <cstring>

namespace sarvel
{
xform* CreateXformArray(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    return memory::NewArray<xform>(allocator, count, alignment);
}

Axes* CreateAxesArray(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    return memory::NewArray<Axes>(allocator, count, alignment);
}

Skeleton* CreateSkeleton(uint32_t nodeCount, uint32_t axesCount, memory::Allocator& allocator)
{
    Skeleton* skeleton = memory::New<Skeleton>(allocator, 4);
    skeleton->m_Count = nodeCount;
    skeleton->m_Node = memory::NewArray<Node>(allocator, nodeCount, 4);
    uint32_t* ids = nodeCount != 0 ? static_cast<uint32_t*>(allocator.Allocate(sizeof(uint32_t) * nodeCount, 4))
                                   : nullptr;
    // Allocate returns raw bytes, unlike NewArray, which constructs its items. Until the caller
    // fills in real IDs, every node has ID 0.
    if (ids != nullptr)
        std::memset(ids, 0, sizeof(uint32_t) * nodeCount);
    skeleton->m_ID = ids;
    skeleton->m_AxesCount = axesCount;
    skeleton->m_AxesArray = CreateAxesArray(allocator, axesCount, 16);
    return skeleton;
}

void DestroySkeleton(Skeleton* skeleton, memory::Allocator& allocator)
{
    if (skeleton == nullptr)
        return;
    // The arrays go first: their offsets are stored in the skeleton and count from its own fields,
    // so they cannot be read once it is freed.
    memory::FreeIfNotNull(skeleton->m_AxesArray.Get(), allocator);
    memory::FreeIfNotNull(skeleton->m_ID.Get(), allocator);
    memory::FreeIfNotNull(skeleton->m_Node.Get(), allocator);
    allocator.Deallocate(skeleton);
}

SkeletonPose* CreateSkeletonPose(const Skeleton* skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = memory::New<SkeletonPose>(allocator, 16);
    pose->m_Count = skeleton->m_Count;
    // Each xform is default-constructed, so a new pose starts as identity: zero translation, unit
    // rotation and scale 1.
    pose->m_X = CreateXformArray(allocator, skeleton->m_Count, 16);
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    memory::FreeIfNotNull(pose->m_X.Get(), allocator);
    allocator.Deallocate(pose);
}

void SkeletonPoseCopy(const SkeletonPose* source, SkeletonPose* destination)
{
    // With poses of different sizes only the common leading nodes are copied; any further
    // destination nodes keep their values. memmove also allows both to be the same pose.
    const uint32_t count = source->m_Count < destination->m_Count ? source->m_Count : destination->m_Count;
    if (count != 0)
        std::memmove(static_cast<void*>(destination->m_X.Get()), source->m_X.Get(), sizeof(xform) * count);
}

void SkeletonPoseCopyByIndex(const SkeletonPose* source, SkeletonPose* destination, uint32_t count,
                             const int32_t* index)
{
    // Source node i lands at index[i], which must be a valid destination node. The -1 that
    // SkeletonBuildIndexArray writes for an unmatched node is not skipped here.
    for (uint32_t i = 0; i < count; ++i)
        destination->m_X[index[i]] = source->m_X[i];
}

int32_t SkeletonFindNode(const Skeleton* skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton->m_ID.Get();
    // A linear search, so the lowest index wins when an ID occurs twice. Matching two whole
    // skeletons costs the product of their node counts, which is why callers can keep the result
    // in an index array.
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
        if (ids[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

void SkeletonBuildIndexArray(int32_t* out, const Skeleton* source, const Skeleton* destination)
{
    for (uint32_t i = 0; i < source->m_Count; ++i)
        out[i] = SkeletonFindNode(destination, source->m_ID[i]);
}

void SkeletonBuildReverseIndexArray(int32_t* out, const int32_t* index, const Skeleton* source,
                                    const Skeleton* destination)
{
    // Filling with -1 first marks the destination nodes that no source node maps to. If several
    // source nodes map to the same one, the last wins: index {2, 0, 2} over three destination
    // nodes gives {1, -1, 2}.
    for (uint32_t j = 0; j < destination->m_Count; ++j)
        out[j] = -1;
    for (uint32_t i = 0; i < source->m_Count; ++i)
        if (index[i] != -1)
            out[index[i]] = static_cast<int32_t>(i);
}

void SkeletonPoseCopyByID(const Skeleton* sourceSkeleton, const SkeletonPose* source,
                          const Skeleton* destinationSkeleton, SkeletonPose* destination)
{
    for (uint32_t i = 0; i < sourceSkeleton->m_Count; ++i)
    {
        const int32_t j = SkeletonFindNode(destinationSkeleton, sourceSkeleton->m_ID[i]);
        // Destination nodes without a counterpart in the source keep their transforms.
        if (j != -1)
            destination->m_X[j] = source->m_X[i];
    }
}

void SkeletonPoseComputeGlobal(const Skeleton* skeleton, const SkeletonPose* local, SkeletonPose* global)
{
    if (skeleton->m_Count == 0)
        return;
    const Node* nodes = skeleton->m_Node.Get();
    const xform* in = local->m_X.Get();
    xform* out = global->m_X.Get();
    out[0] = in[0];
    // Ascending order ensures out[parent] is already global when its child needs it. It also lets
    // local and global be the same pose, as in[i] is read before being replaced.
    for (uint32_t i = 1; i < skeleton->m_Count; ++i)
        out[i] = xformMul(out[nodes[i].m_ParentId], in[i]);
}

void SkeletonPoseComputeLocal(const Skeleton* skeleton, const SkeletonPose* global, SkeletonPose* local)
{
    if (skeleton->m_Count == 0)
        return;
    const Node* nodes = skeleton->m_Node.Get();
    const xform* in = global->m_X.Get();
    xform* out = local->m_X.Get();
    // Running from the last node down keeps each parent's global transform intact until its
    // children have used it, so the conversion also works in place. Ascending order would break
    // that.
    for (uint32_t i = skeleton->m_Count; i-- > 1;)
        out[i] = xformInvMul(in[nodes[i].m_ParentId], in[i]);
    out[0] = in[0];
}

void SkeletonPoseComputeGlobalChain(const Skeleton* skeleton, const SkeletonPose* local, SkeletonPose* global,
                                    int32_t index, int32_t stopIndex)
{
    const int32_t parent = skeleton->m_Node[index].m_ParentId;
    if (parent == -1)
    {
        global->m_X[index] = local->m_X[index];
        return;
    }
    // Recursion climbs first and multiplies on the way back, so parents are refreshed before
    // children. stopIndex is itself recomputed, from its parent's global transform as it stands:
    // in a chain 0-1-2-3, index 3 with stop 2 updates 2 and 3 and trusts 1. A stop that is not on
    // the path means climbing to the root.
    if (index != stopIndex)
        SkeletonPoseComputeGlobalChain(skeleton, local, global, parent, stopIndex);
    global->m_X[index] = xformMul(global->m_X[parent], local->m_X[index]);
}

void SkeletonPoseComputeGlobalQChain(const Skeleton* skeleton, const SkeletonPose* local, SkeletonPose* global,
                                     int32_t index, int32_t stopIndex)
{
    const int32_t parent = skeleton->m_Node[index].m_ParentId;
    if (parent == -1)
    {
        global->m_X[index].q = local->m_X[index].q;
        return;
    }
    if (index != stopIndex)
        SkeletonPoseComputeGlobalQChain(skeleton, local, global, parent, stopIndex);
    // Only rotations are combined, leaving global translations and scales as they were.
    // Renormalising at each level keeps rounding errors from building up along the chain.
    global->m_X[index].q = normalize4(qmul(global->m_X[parent].q, local->m_X[index].q));
}

void SkeletonPoseComputeLocalChain(const Skeleton* skeleton, const SkeletonPose* global, SkeletonPose* local,
                                   int32_t index, int32_t stopIndex)
{
    for (int32_t node = index;;)
    {
        const int32_t parent = skeleton->m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local->m_X[node] = global->m_X[node];
            return;
        }
        // Only global transforms are read, so no recursion is needed: each node is solved against
        // its parent before the walk moves up. Global transforms of the whole path, including the
        // parent of stopIndex, must be current.
        local->m_X[node] = xformInvMul(global->m_X[parent], global->m_X[node]);
        if (node == stopIndex)
            return;
        node = parent;
    }
}

void SkeletonPoseComputeLocalQChain(const Skeleton* skeleton, const SkeletonPose* global, SkeletonPose* local,
                                    int32_t index, int32_t stopIndex)
{
    for (int32_t node = index;;)
    {
        const int32_t parent = skeleton->m_Node[node].m_ParentId;
        if (parent == -1)
        {
            local->m_X[node].q = global->m_X[node].q;
            return;
        }
        // The conjugate is the inverse only for a unit quaternion, so the parent's global rotation
        // must be normalised.
        local->m_X[node].q = normalize4(qmul(qconj(global->m_X[parent].q), global->m_X[node].q));
        if (node == stopIndex)
            return;
        node = parent;
    }
}
} // namespace sarvel
