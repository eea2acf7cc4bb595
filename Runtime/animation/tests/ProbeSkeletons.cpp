// Skeleton poses on the 20-node chain and axis values on the humanoid.
// skeleton: "global" lines (the local pose made global), "local" and
// "inplace" (back to local, into another pose and in place), then per
// listed (node, stop) pair the chain forms over a changed pose: "gchain",
// "gqchain", "lchain" and "lqchain", each node's xform after the call.
// axes: per node with axes and per value, "axes" lines: node, type, the
// three values, the rotation made from them and the values read back.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"
#include "Runtime/animation/sarvel/names/GraphPlugs.h"
#include "Runtime/animation/sarvel/names/MuscleClipNames.h"
#include "Runtime/animation/sarvel/names/NameID.h"

namespace probe
{
using namespace sarvel;

namespace
{
void PrintPose(const char* kind, int pair, const SkeletonPose& pose)
{
    for (uint32_t i = 0; i < pose.m_Count; ++i)
    {
        std::printf("%s,%d,%u", kind, pair, i);
        PrintXform(pose.m_X[i]);
        std::printf("\n");
    }
}

// The changed pose the chain forms start from: each node's transform
// composed with a small fixed offset of its own.
void Perturb(SkeletonPose& pose)
{
    for (uint32_t i = 0; i < pose.m_Count; ++i)
    {
        const float a = 0.05f * static_cast<float>(i + 1);
        const xform offset(float4(a, -a, 0.5f * a, 0.0f), normalize4(float4(a, 0.3f, -a, 1.0f)),
                           float4(1.0f + a, 1.0f, 1.0f - 0.5f * a, 1.0f));
        pose.m_X[i] = xformMul(pose.m_X[i], offset);
    }
}
} // namespace

int ProbeSkeletons()
{
    const nlohmann::json source = ReadJson("skeleton-chain.json");
    Image image;
    const AvatarConstant* avatar = LoadValid("skeleton-chain.avatar", image, ValidateAvatar);
    if (avatar == nullptr)
        return 1;
    const Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    const SkeletonPose* local = avatar->m_AvatarSkeletonPose.Get();
    memory::SarvelAllocator allocator(kMemAnimation);
    SkeletonPose* global = CreateSkeletonPose(skeleton, allocator);
    SkeletonPose* work = CreateSkeletonPose(skeleton, allocator);
    SkeletonPoseComputeGlobal(skeleton, local, global);
    PrintPose("global", -1, *global);
    SkeletonPoseComputeLocal(skeleton, global, work);
    PrintPose("local", -1, *work);
    SkeletonPoseCopy(global, work);
    SkeletonPoseComputeLocal(skeleton, work, work);
    PrintPose("inplace", -1, *work);
    int pair = 0;
    for (const nlohmann::json& chain : source.at("chains"))
    {
        const int32_t node = chain.at(0).get<int32_t>(), stop = chain.at(1).get<int32_t>();
        // Global chains: a changed local pose over the global pose of the original.
        SkeletonPose* changed = CreateSkeletonPose(skeleton, allocator);
        SkeletonPoseCopy(local, changed);
        Perturb(*changed);
        SkeletonPoseCopy(global, work);
        SkeletonPoseComputeGlobalChain(skeleton, changed, work, node, stop);
        PrintPose("gchain", pair, *work);
        SkeletonPoseCopy(global, work);
        SkeletonPoseComputeGlobalQChain(skeleton, changed, work, node, stop);
        PrintPose("gqchain", pair, *work);
        // Local chains: a changed global pose over the original local pose.
        SkeletonPoseCopy(global, changed);
        Perturb(*changed);
        SkeletonPoseCopy(local, work);
        SkeletonPoseComputeLocalChain(skeleton, changed, work, node, stop);
        PrintPose("lchain", pair, *work);
        SkeletonPoseCopy(local, work);
        SkeletonPoseComputeLocalQChain(skeleton, changed, work, node, stop);
        PrintPose("lqchain", pair, *work);
        DestroySkeletonPose(changed, allocator);
        ++pair;
    }
    DestroySkeletonPose(work, allocator);
    DestroySkeletonPose(global, allocator);
    return 0;
}

int ProbeAxes()
{
    const nlohmann::json source = ReadJson("skeleton-humanoid.json");
    Image image;
    const AvatarConstant* avatar = LoadValid("skeleton-humanoid.avatar", image, ValidateAvatar);
    if (avatar == nullptr)
        return 1;
    const Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    memory::SarvelAllocator allocator(kMemAnimation);
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
    for (uint32_t node = 0; node < skeleton->m_Count; ++node)
    {
        const int32_t axesId = skeleton->m_Node[node].m_AxesId;
        for (const nlohmann::json& value : source.at("axisValues"))
        {
            const float4 values(value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>(), 0.0f);
            SkeletonNodeFromAxes(skeleton, pose, values, static_cast<int32_t>(node));
            float4 back;
            SkeletonNodeToAxes(back, skeleton, pose, static_cast<int32_t>(node));
            std::printf("axes,%u,%d", node, axesId < 0 ? -1 : static_cast<int>(skeleton->m_AxesArray[axesId].m_Type));
            for (int i = 0; i < 3; ++i)
                PrintFloat(values[i]);
            for (int i = 0; i < 4; ++i)
                PrintFloat(pose->m_X[node].q[i]);
            for (int i = 0; i < 3; ++i)
                PrintFloat(back[i]);
            std::printf("\n");
        }
    }
    DestroySkeletonPose(pose, allocator);
    return 0;
}

int ProbeNames()
{
    InitializeMuscleClipNames();
    for (int slot = 0; slot < kMuscleClipSlotCount; ++slot)
        std::printf("muscle,%d,%s,%u\n", slot, GetMuscleClipName(slot), NameID(GetMuscleClipName(slot)));
    const MuscleClipNameID* sorted = GetMuscleClipNameIDs();
    for (int i = 0; i < kMuscleClipSlotCount; ++i)
        std::printf("sorted,%d,%d,%u,%d\n", i, sorted[i].slot, sorted[i].id, FindMuscleClipSlot(sorted[i].id));
    const GraphPlug* plugs = GetGraphPlugTable();
    for (int i = 0; i < kGraphPlugCount; ++i)
        std::printf("plug,%d,%s,%u\n", i, plugs[i].m_Name, plugs[i].m_ID);
    Human human;
    for (int b = 0; b < kHumanBoneCount; ++b)
        std::printf("mass,%d,%s,%.9g\n", b, BoneName(b), static_cast<double>(human.m_HumanBoneMass[b]));
    return 0;
}
} // namespace probe
