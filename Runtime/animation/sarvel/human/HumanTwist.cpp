/*
 * Redistributes rotation about the bone axis between neighbouring bones of a limb, and computes
 * the turn that points a look direction at a target. The twist functions share one scheme: note
 * the child's rotation relative to the upper bone's parent, change the upper bone, then solve the
 * child's local rotation so that the noted one holds again. They edit the local pose and use the
 * work pose as scratch, so a global pose computed earlier no longer matches the limb afterwards.
 */
#include "Runtime/animation/sarvel/human/HumanTwist.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"

#include <cmath>

namespace sarvel
{
namespace
{
/// The node's axes; a node without any (axes -1, which a checked skeleton
/// allows) turns about its own frame: identity rotations.
const Axes& NodeAxesOf(const Human* human, int32_t node)
{
    // Shared by all nodes without axes and returned by reference, so the result stays valid after
    // the call.
    static const Axes kNoAxes;
    const Skeleton* skeleton = human->m_Skeleton.Get();
    const int32_t axesId = skeleton->m_Node[node].m_AxesId;
    return axesId < 0 ? kNoAxes : skeleton->m_AxesArray[static_cast<size_t>(axesId)];
}

float4 AboutX(float angle)
{
    return float4(std::sin(0.5f * angle), 0.0f, 0.0f, std::cos(0.5f * angle));
}

// work[index].q = the rotation of index relative to the parent of stop:
// the local rotations from stop down to index composed. When stop is not
// above index (a damaged bone mapping), the chain ends at the root.
void RelativeQChain(const Skeleton* skeleton, const SkeletonPose* local, SkeletonPose* work, int32_t index,
                    int32_t stop)
{
    // Recursion reaches stop or the root first, and each node is then composed onto its parent's
    // finished result. The nodes between stop and index thus get valid work entries too.
    const int32_t parent = skeleton->m_Node[index].m_ParentId;
    if (index == stop || parent < 0)
    {
        work->m_X[index].q = local->m_X[index].q;
        return;
    }
    RelativeQChain(skeleton, local, work, parent, stop);
    work->m_X[index].q = normalize4(qmul(work->m_X[parent].q, local->m_X[index].q));
}

// Keeping only x and w of the quaternion and normalising them leaves its turn about x.
float TwistAngle(float4 q)
{
    const float4 twist = normalize4(float4(q.x(), 0.0f, 0.0f, q.w()));
    return 2.0f * std::atan2(twist.x(), twist.w());
}
} // namespace

void HumanBoneAxesRotation(float4& out, const Human* human, int32_t node, float4 q)
{
    out = normalize4(qmul(q, NodeAxesOf(human, node).m_PostQ));
}

void HumanBoneFromAxesRotation(float4& out, const Human* human, int32_t node, float4 q)
{
    // Undoes HumanBoneAxesRotation by multiplying with the conjugate of the same rotation.
    out = normalize4(qmul(q, qconj(NodeAxesOf(human, node).m_PostQ)));
}

void HumanTwistShare(const Human* human, SkeletonPose* local, SkeletonPose* work, int32_t bone, int32_t child,
                     float4 share)
{
    const Skeleton* skeleton = human->m_Skeleton.Get();
    const int32_t b = human->m_HumanBoneIndex[bone];
    const int32_t c = human->m_HumanBoneIndex[child];
    const Axes& axes = NodeAxesOf(human, b);

    // Must run before the bone's local rotation changes, because this is the value the child is
    // restored to.
    RelativeQChain(skeleton, local, work, c, b);
    const float4 childBefore = work->m_X[c].q;

    // In the axes frame the rotation splits into swing times twist about x. With a share of 0.25
    // and a twist of 80 degrees, the bone is rebuilt with the full swing and 20 degrees.
    const float4 r = normalize4(qmul(qmul(qconj(axes.m_PreQ), local->m_X[b].q), axes.m_PostQ));
    const float4 twist = normalize4(float4(r.x(), 0.0f, 0.0f, r.w()));
    const float4 swing = qmul(r, qconj(twist));
    const float angle = 2.0f * std::atan2(twist.x(), twist.w());
    local->m_X[b].q =
        normalize4(qmul(qmul(qmul(axes.m_PreQ, swing), AboutX(share.x() * angle)), qconj(axes.m_PostQ)));

    // The child keeps its rotation relative to bone's parent.
    const int32_t childParent = skeleton->m_Node[c].m_ParentId;
    // Composed again from the changed bone down to the child's direct parent, so nodes lying
    // between the two mapped bones are accounted for.
    RelativeQChain(skeleton, local, work, childParent, b);
    local->m_X[c].q = normalize4(qmul(qconj(work->m_X[childParent].q), childBefore));
}

void HumanMoveEndTwist(const Human* human, SkeletonPose* local, SkeletonPose* work, int32_t middle, int32_t end)
{
    const Skeleton* skeleton = human->m_Skeleton.Get();
    const int32_t m = human->m_HumanBoneIndex[middle];
    const int32_t e = human->m_HumanBoneIndex[end];
    const Axes& middleAxes = NodeAxesOf(human, m);
    const Axes& endAxes = NodeAxesOf(human, e);

    RelativeQChain(skeleton, local, work, e, m);
    const float4 endBefore = work->m_X[e].q;
    // The end's rotation relative to the middle bone, its axes-space
    // rotation seen from the middle bone's axes frame.
    const float4 relative = normalize4(qmul(qconj(local->m_X[m].q), endBefore));
    // Taking out the end's pre and post rotations first means that an end directly below middle
    // and at the zero of its axes adds no twist.
    const float4 seen = qmul(qmul(qconj(middleAxes.m_PostQ), qmul(qmul(relative, endAxes.m_PostQ),
                                                                   qconj(endAxes.m_PreQ))),
                             middleAxes.m_PostQ);
    const float delta = TwistAngle(normalize4(seen));
    // The twist is applied inside middle's axes frame, so middle turns about its own x axis and
    // its swing stays.
    local->m_X[m].q = normalize4(
        qmul(qmul(qmul(local->m_X[m].q, middleAxes.m_PostQ), AboutX(delta)), qconj(middleAxes.m_PostQ)));

    const int32_t endParent = skeleton->m_Node[e].m_ParentId;
    RelativeQChain(skeleton, local, work, endParent, m);
    local->m_X[e].q = normalize4(qmul(qconj(work->m_X[endParent].q), endBefore));
}

void HumanSetEndRotation(const Human* human, float4 rotation, int32_t goal, SkeletonPose* local,
                         const SkeletonPose* global, SkeletonPose* work)
{
    const int* bones = GoalBones(goal);
    const int32_t end = human->m_HumanBoneIndex[bones[0]];
    const int32_t parent = human->m_Skeleton->m_Node[end].m_ParentId;
    // Dividing by the parent's global rotation makes the end's global rotation equal the requested
    // one. HumanMoveEndTwist then keeps it, because middle's parent does not move.
    local->m_X[end].q = normalize4(qmul(qconj(global->m_X[parent].q), rotation));
    HumanMoveEndTwist(human, local, work, bones[2], bones[0]);
}

void LookAtRotation(float4& out, float4 pivot, float4 eye, float4 axesRotation, float4 lookAxis, float4 target,
                    float4 weight)
{
    const float4 toTarget = target - eye;
    const float distance = std::sqrt(dot3(toTarget, toTarget).x());
    // The look point is set as far from the eye as the target is, on the side opposite to the
    // turned axis.
    const float4 look = eye - qrotate(axesRotation, lookAxis * distance);
    const float4 u = target - pivot, s = look - pivot;
    const float product = dot3(s, s).x() * dot3(u, u).x();
    // The cross product with |s||u| + s.u as w is the half-angle quaternion from s to u, still
    // unnormalised, and needs no trigonometry.
    float4 q = cross3(s, u);
    q.Set(3, std::sqrt(product) + dot3(s, u).x());
    const float squared = dot4(q, q).x();
    // Opposite directions or a zero length bring the quaternion to nearly zero, where normalising
    // has no meaning. Written as negated comparisons, the tests also catch NaN.
    if (!(squared > 1e-12f * product) || !(squared > 0.0f))
    {
        out = IdentityQuaternion();
        return;
    }
    q = normalize4(q);
    // Scaling only the vector part scales the tangent of the half angle, not the angle: a 90
    // degree turn at weight 0.5 becomes about 53 degrees. Weight 0 gives the identity.
    const float w = weight.x();
    out = normalize4(float4(w * q.x(), w * q.y(), w * q.z(), q.w()));
}

void HumanTwistPass(const Human* human, SkeletonPose* local, SkeletonPose* work)
{
    struct Share
    {
        int32_t bone, child;
        float Human::*setting;
    };
    // The order matters: sharing an upper bone's twist changes the lower bone's local rotation.
    // Run first, it would make the lower bone's own share include twist that came from above.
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
