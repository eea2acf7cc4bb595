#include "Runtime/animation/sarvel/human/HumanTwist.h"

#include <cmath>

namespace sarvel
{
namespace
{
const Axes& NodeAxesOf(const Human* human, int32_t node)
{
    const Skeleton* skeleton = human->m_Skeleton.Get();
    return skeleton->m_AxesArray[skeleton->m_Node[node].m_AxesId];
}

float4 AboutX(float angle)
{
    return float4(std::sin(0.5f * angle), 0.0f, 0.0f, std::cos(0.5f * angle));
}

// work[index].q = the rotation of index relative to the parent of stop:
// the local rotations from stop down to index composed.
void RelativeQChain(const Skeleton* skeleton, const SkeletonPose* local, SkeletonPose* work, int32_t index,
                    int32_t stop)
{
    if (index == stop)
    {
        work->m_X[index].q = local->m_X[index].q;
        return;
    }
    const int32_t parent = skeleton->m_Node[index].m_ParentId;
    RelativeQChain(skeleton, local, work, parent, stop);
    work->m_X[index].q = normalize4(qmul(work->m_X[parent].q, local->m_X[index].q));
}
} // namespace

void HumanBoneAxesRotation(float4& out, const Human* human, int32_t node, float4 q)
{
    out = normalize4(qmul(q, NodeAxesOf(human, node).m_PostQ));
}

void HumanBoneFromAxesRotation(float4& out, const Human* human, int32_t node, float4 q)
{
    out = normalize4(qmul(q, qconj(NodeAxesOf(human, node).m_PostQ)));
}

void HumanTwistShare(const Human* human, SkeletonPose* local, SkeletonPose* work, int32_t bone, int32_t child,
                     float4 share)
{
    const Skeleton* skeleton = human->m_Skeleton.Get();
    const int32_t b = human->m_HumanBoneIndex[bone];
    const int32_t c = human->m_HumanBoneIndex[child];
    const Axes& axes = NodeAxesOf(human, b);

    RelativeQChain(skeleton, local, work, c, b);
    const float4 childBefore = work->m_X[c].q;

    const float4 r = normalize4(qmul(qmul(qconj(axes.m_PreQ), local->m_X[b].q), axes.m_PostQ));
    const float4 twist = normalize4(float4(r.x(), 0.0f, 0.0f, r.w()));
    const float4 swing = qmul(r, qconj(twist));
    const float angle = 2.0f * std::atan2(twist.x(), twist.w());
    local->m_X[b].q =
        normalize4(qmul(qmul(qmul(axes.m_PreQ, swing), AboutX(share.x() * angle)), qconj(axes.m_PostQ)));

    // The child keeps its rotation relative to bone's parent.
    const int32_t childParent = skeleton->m_Node[c].m_ParentId;
    RelativeQChain(skeleton, local, work, childParent, b);
    local->m_X[c].q = normalize4(qmul(qconj(work->m_X[childParent].q), childBefore));
}

void HumanTwistPass(const Human* human, SkeletonPose* local, SkeletonPose* work)
{
    struct Share
    {
        int32_t bone, child;
        float Human::*setting;
    };
    static const Share kShares[] = {
        {kLeftLowerArm, kLeftHand, &Human::m_ForeArmTwist},   {kLeftUpperArm, kLeftLowerArm, &Human::m_ArmTwist},
        {kRightLowerArm, kRightHand, &Human::m_ForeArmTwist}, {kRightUpperArm, kRightLowerArm, &Human::m_ArmTwist},
        {kLeftLowerLeg, kLeftFoot, &Human::m_LegTwist},       {kLeftUpperLeg, kLeftLowerLeg, &Human::m_UpperLegTwist},
        {kRightLowerLeg, kRightFoot, &Human::m_LegTwist},     {kRightUpperLeg, kRightLowerLeg, &Human::m_UpperLegTwist},
    };
    for (const Share& share : kShares)
        HumanTwistShare(human, local, work, share.bone, share.child, float4(human->*share.setting));
}
} // namespace sarvel
