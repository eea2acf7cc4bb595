// Limb solving on a four-node chain (a root, then top, mid and end).
// limbs: per case of the source, "limb" lines: case, node, the local and
// the global transform after the stretch, the solve and a full global
// pass; per stretch row, "stretch" lines: row and the factor applied to
// the middle node's translation of a straight two-metre limb.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/skeleton/LimbSolver.h"

namespace probe
{
using namespace sarvel;

namespace
{
constexpr int32_t kTop = 1, kMid = 2, kEnd = 3;

xform ReadXform(const nlohmann::json& node)
{
    const nlohmann::json& t = node.at("t");
    const nlohmann::json& q = node.at("q");
    return xform(float4(t.at(0).get<float>(), t.at(1).get<float>(), t.at(2).get<float>(), 0.0f),
                 float4(q.at(0).get<float>(), q.at(1).get<float>(), q.at(2).get<float>(), q.at(3).get<float>()),
                 float4(1.0f));
}

float4 ReadPoint(const nlohmann::json& p)
{
    return float4(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>(), 0.0f);
}
} // namespace

int ProbeLimbs()
{
    const nlohmann::json source = ReadJson("limbs.json");
    memory::SarvelAllocator allocator(kMemAnimation);
    Skeleton* skeleton = CreateSkeleton(4, 0, allocator);
    for (int32_t i = 0; i < 4; ++i)
        skeleton->m_Node[i] = Node{i - 1, -1};
    SkeletonPose* local = CreateSkeletonPose(skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(skeleton, allocator);

    int index = 0;
    for (const nlohmann::json& limb : source.at("cases"))
    {
        local->m_X[0] = ReadXform(limb.at("root"));
        local->m_X[kTop] = ReadXform(limb.at("top"));
        local->m_X[kMid] = ReadXform(limb.at("mid"));
        local->m_X[kEnd] = ReadXform(limb.at("end"));
        const float4 goal = ReadPoint(limb.at("goal"));
        SkeletonPoseComputeGlobal(skeleton, local, global);
        SkeletonLimbStretch(skeleton, kTop, kMid, kEnd, goal, float4(limb.at("stretch").get<float>()), local, global);
        SkeletonPoseComputeGlobal(skeleton, local, global);
        SkeletonTwoBoneIK(skeleton, kTop, kMid, kEnd, goal, limb.at("weight").get<float>(), local, global);
        SkeletonPoseComputeGlobal(skeleton, local, global);
        for (int32_t node = 0; node < 4; ++node)
        {
            std::printf("limb,%d,%d", index, node);
            PrintXform(local->m_X[node]);
            PrintXform(global->m_X[node]);
            std::printf("\n");
        }
        ++index;
    }

    index = 0;
    for (const nlohmann::json& row : source.at("stretch"))
    {
        local->m_X[0] = xform();
        local->m_X[kTop] = xform();
        local->m_X[kMid] = xform(float4(1.0f, 0.0f, 0.0f, 0.0f), IdentityQuaternion(), float4(1.0f));
        local->m_X[kEnd] = local->m_X[kMid];
        SkeletonPoseComputeGlobal(skeleton, local, global);
        const float4 goal(row.at("distance").get<float>(), 0.0f, 0.0f, 0.0f);
        SkeletonLimbStretch(skeleton, kTop, kMid, kEnd, goal, float4(row.at("stretch").get<float>()), local, global);
        std::printf("stretch,%d", index++);
        PrintFloat(local->m_X[kMid].t.x());
        PrintFloat(local->m_X[kEnd].t.x());
        std::printf("\n");
    }
    DestroySkeletonPose(global, allocator);
    DestroySkeletonPose(local, allocator);
    DestroySkeleton(skeleton, allocator);
    return 0;
}
} // namespace probe
