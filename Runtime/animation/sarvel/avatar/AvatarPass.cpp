/*
 * Carries a frame from root motion to the final avatar pose. The root is advanced first because
 * retargeting, the foot goals and the final transfer all read it from the memory. Retargeting
 * leaves a body pose in the workspace, the IK pass bends that pose towards the goals, and the
 * transfer copies it, applies twist and writes it into the avatar skeleton. The human steps return
 * early for an avatar without a human, while the two value conversions work on any skeleton.
 */
#include "Runtime/animation/sarvel/avatar/AvatarPass.h"

#include "Runtime/animation/sarvel/human/HumanIK.h"
#include "Runtime/animation/sarvel/human/HumanRetarget.h"
#include "Runtime/animation/sarvel/human/HumanTwist.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"

#include <cmath>

namespace sarvel
{
namespace
{
// The doubled half-angle tangents of a rotation: its rotation vector for
// small turns.
float4 TangentVector(float4 r, float w)
{
    // Dividing by w gives the same result for r and -r, so the sign of the quaternion does not
    // matter. A turn of 0.2 about x has x / w = tan(0.1), which comes back as 0.2. Callers must
    // replace a w of 0.
    return float4(2.0f * std::atan(r.x() / w), 2.0f * std::atan(r.y() / w), 2.0f * std::atan(r.z() / w), 0.0f);
}

float4 TangentRotation(float4 u)
{
    // Undoes TangentVector: 0.2 about x becomes (tan 0.1, 0, 0, 1), normalised to (sin 0.1, 0, 0,
    // cos 0.1).
    return normalize4(float4(std::tan(u.x() * 0.5f), std::tan(u.y() * 0.5f), std::tan(u.z() * 0.5f), 1.0f));
}

// The largest step the foot may take this frame: nothing unless the root
// and foot together move faster than the threshold; fast moves get twice
// their speed.
float StepLimit(float speed, float threshold, float doubleAbove)
{
    // With threshold 0.1 and doubleAbove 1, a speed of 0.05 gives 0, 0.5 gives 0.5 and 1.5 gives
    // 3.
    float limit = speed > threshold ? speed : 0.0f;
    if (limit > doubleAbove)
        limit *= 2.0f;
    return limit;
}
} // namespace

void IntegrateAvatarRootMotion(const AvatarConstant* avatar, const AvatarInput*, AvatarOutput* output,
                               AvatarMemory* memory)
{
    const bool human = IsHumanAvatar(avatar);
    if (avatar == nullptr || (!human && avatar->m_RootMotionBoneIndex == -1) || output->m_MotionOutput == nullptr)
        return;
    // A copy, so that scaling it leaves the record in the output unscaled.
    xform delta = output->m_MotionOutput->m_DX;
    if (human)
        delta.t = delta.t * avatar->m_Human->m_Scale;
    // The step is the second factor, so it is taken relative to the current root; swapping the
    // factors would change the path.
    memory->m_AvatarX = xformMul(memory->m_AvatarX, delta);
}

void RetargetAvatarHumanPose(const AvatarConstant* avatar, const AvatarInput* input, AvatarOutput* output,
                             AvatarMemory* memory, AvatarWorkspace* workspace, const ControllerConstant* controller)
{
    if (controller == nullptr || !IsHumanAvatar(avatar))
        return;
    const xform x = memory->m_AvatarX;
    HumanPose& full = *output->m_HumanPoseOutput;
    HumanPose& root = *output->m_HumanPoseBaseOutput;
    HumanPose second;
    const HumanPose* secondPose = nullptr;
    // With this flag the root pose becomes the full pose. Otherwise two or more layers pass a copy
    // of the full pose alongside the root pose, and a single layer passes null.
    if (input->m_LayersAffectMassCenter)
        HumanPoseCopy(root, full, false);
    else if (controller->m_LayerCount >= 2)
    {
        HumanPoseCopy(second, full, false);
        secondPose = &second;
    }
    HumanPoseToSkeletonPose(avatar->m_Human.Get(), root, secondPose, x, full, workspace->m_BodySkeletonPoseWs,
                            workspace->m_BodySkeletonPoseWsA);
    if (workspace->m_IKOnFeet)
    {
        ComputeFootGoal(true, avatar, input, memory, workspace, output);
        ComputeFootGoal(false, avatar, input, memory, workspace, output);
    }
}

void ComputeFootGoal(bool left, const AvatarConstant* avatar, const AvatarInput* input, AvatarMemory* memory,
                     AvatarWorkspace* workspace, AvatarOutput* output)
{
    if (!IsHumanAvatar(avatar))
        return;
    const Human& human = *avatar->m_Human;
    HumanGoal& goal = output->m_HumanPoseOutput->m_GoalArray[left ? 0 : 1];
    xform& foot = left ? memory->m_LeftFootX : memory->m_RightFootX;
    const float dt = input->m_DeltaTime;
    const xform& a = memory->m_AvatarX;
    // Full weights make EvaluateAvatarHumanIK run its pass for this foot.
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;

    if (input->m_StabilizeFeet && !memory->m_FirstEval && dt > 0.0f)
    {
        const xform& w = workspace->m_AvatarX;
        // The root's move this frame, seen in the advanced root's frame with its scale divided
        // out, per second.
        const float rootT = length3(rcp(a.s) * qrotate(qconj(a.q), w.t - a.t)) / dt;
        const float4 rr = normalize4(qmul(qconj(a.q), w.q));
        const float rw = rr.w() == 0.0f ? 1e-6f : rr.w();
        const float rootQ = length3(TangentVector(rr, rw)) / dt;
        const float footT = workspace->m_FeetSpeed[left ? 0 : 2];
        const float footQ = workspace->m_FeetSpeed[left ? 1 : 3];

        const float4 d = goal.m_X.t - foot.t;
        const float distance = length3(d);
        // A foot already at its goal has speed 0, and limit / speed would be 0 / 0.
        if (distance > 0.0f)
        {
            const float speed = distance / dt;
            // The cap at speed keeps the fraction at 1 or less, so the foot cannot overshoot. For
            // a distance of 0.02 in 0.02 s the speed is 1: a combined speed of 0.05 holds the foot
            // still, and 0.5 lets it cover half the way.
            const float limit = std::fmin(StepLimit(rootT + footT, 0.1f, 1.0f), speed);
            foot.t = foot.t + d * (limit / speed);
        }
        // The remaining turn in the foot's own frame, which is why the partial turn below is
        // multiplied on the right.
        const float4 r = normalize4(qmul(qconj(foot.q), goal.m_X.q));
        const float fw = r.w() == 0.0f ? 1e-6f : r.w();
        const float4 v = TangentVector(r, fw);
        const float angle = length3(v);
        if (angle > 0.0f)
        {
            const float speed = angle / dt;
            const float limit = std::fmin(StepLimit(rootQ + footQ, 0.17453292f, 1.7453293f), speed);
            foot.q = normalize4(qmul(foot.q, TangentRotation(v * (limit / speed))));
        }
        // The goal takes the held-back foot, so IK aims at that and not at the animated position.
        goal.m_X = foot;
    }

    // Feet are spread along the goal's own z axis: scale 1 and spacing 0.1 give -0.1 for the left
    // foot and 0.1 for the right.
    const float side = (left ? -1.0f : 1.0f) * human.m_Scale * human.m_FeetSpacing;
    float4 offset = qrotate(goal.m_X.q, float4(0.0f, 0.0f, side, 0.0f));
    // Without this a tilted foot would be raised or lowered by its spacing.
    offset.Set(1, 0.0f);
    goal.m_X.t = goal.m_X.t + a.s * offset;
}

void EvaluateAvatarHumanIK(const AvatarConstant* avatar, const AvatarInput*, AvatarOutput* output,
                           AvatarMemory* memory, AvatarWorkspace* workspace, const ControllerConstant* controller)
{
    if (controller == nullptr || !IsHumanAvatar(avatar))
        return;
    const Human* human = avatar->m_Human.Get();
    HumanPose& pose = *output->m_HumanPoseOutput;
    bool needed = false;
    for (int i = 0; i < 4; ++i)
        needed = needed || pose.m_LookAtWeight[i] > 0.0f;
    for (const HumanGoal& goal : pose.m_GoalArray)
        needed = needed || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    // Done even when no weight asks for IK, because the later transfer reads this pose either way.
    workspace->m_BodySkeletonPoseWs->m_X[0] = pose.m_RootX;
    if (needed)
    {
        // The IK pass takes both forms of the pose, so the global one must be refreshed after node
        // 0 has changed.
        SkeletonPoseComputeGlobal(human->m_Skeleton.Get(), workspace->m_BodySkeletonPoseWs,
                                  workspace->m_BodySkeletonPoseWsA);
        HumanIKPass(human, &pose, workspace->m_BodySkeletonPoseWs, workspace->m_BodySkeletonPoseWsA,
                    workspace->m_BodySkeletonPoseWsB);
    }
    // Kept for the next frame's stabilisation, whether or not the pass ran.
    memory->m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory->m_RightFootX = pose.m_GoalArray[1].m_X;
    // Weights last for one evaluation; the goal transforms stay.
    pose.m_LookAtWeight = float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
    }
}

void HumanSkeletonPoseToAvatarPose(const AvatarConstant* avatar, const AvatarInput*, AvatarOutput* output,
                                   AvatarMemory* memory, AvatarWorkspace* workspace)
{
    if (!IsHumanAvatar(avatar) || avatar->m_HumanSkeletonIndexCount == 0)
        return;
    const Human* human = avatar->m_Human.Get();
    const Skeleton* humanSkeleton = human->m_Skeleton.Get();
    const Skeleton* avatarSkeleton = avatar->m_AvatarSkeleton.Get();
    const int32_t h = avatar->m_HumanSkeletonIndexArray[0];
    SkeletonPose* pose = output->m_SkeletonPoseOutput;
    SkeletonPose* local = workspace->m_BodySkeletonPoseWsA;
    if (pose == nullptr || h < 0 || static_cast<uint32_t>(h) >= pose->m_Count)
        return;

    // Twist works on a copy, leaving the body pose as IK left it. Note that the source comes first
    // here, whereas HumanPoseCopy takes its destination first.
    SkeletonPoseCopy(workspace->m_BodySkeletonPoseWs, local);
    HumanTwistPass(human, local, workspace->m_BodySkeletonPoseWsB);
    // Avatar nodes with no human counterpart keep this pose, since the final copy writes mapped
    // nodes only.
    SkeletonPoseCopy(avatar->m_AvatarSkeletonPose.Get(), pose);
    pose->m_X[0] = memory->m_AvatarX;
    SkeletonPoseComputeGlobalChain(avatarSkeleton, pose, pose, h, 0);
    // A human skeleton of one node has no node 1 to convert.
    const bool hasHips = humanSkeleton->m_Count > 1;
    if (hasHips)
        SkeletonPoseComputeGlobalChain(humanSkeleton, local, local, 1, 1);
    // Human node 0 moves onto the avatar node it maps to. Node 1 is already global, so making it
    // local again below absorbs the move and the body stays where it was.
    local->m_X[0] = pose->m_X[h];
    SkeletonPoseComputeLocalChain(avatarSkeleton, pose, pose, h, 0);
    if (hasHips)
        SkeletonPoseComputeLocalChain(humanSkeleton, local, local, 1, 1);
    // The avatar chain is local again, so node 0 takes the local transform. The copy below then
    // writes node h back unchanged instead of putting a global transform there.
    local->m_X[0] = pose->m_X[h];
    SkeletonPoseCopyByIndex(local, pose, avatar->m_HumanSkeletonIndexCount, avatar->m_HumanSkeletonIndexArray.Get());
}

void ValuesToSkeletonPose(const Skeleton* skeleton, const SkeletonPose* fallback, const ValueArray* values,
                          const NodeValueIndices* nodeIndices, SkeletonPose* pose, const int32_t* nodeFilter,
                          uint32_t firstNode)
{
    const xform* bind = fallback->m_X.Get();
    xform* out = pose->m_X.Get();
    for (uint32_t i = firstNode; i < skeleton->m_Count; ++i)
    {
        // A skipped node keeps what the pose already holds.
        if (nodeFilter != nullptr && nodeFilter[i] != -1)
            continue;
        const NodeValueIndices& n = nodeIndices[i];
        // Each part is chosen on its own: a node with only a rotation index takes its translation
        // and scale from the fallback.
        out[i].t = n.position != -1 ? values->m_PositionValues[n.position] : bind[i].t;
        out[i].q = n.rotation != -1 ? values->m_QuaternionValues[n.rotation] : bind[i].q;
        out[i].s = n.scale != -1 ? values->m_ScaleValues[n.scale] : bind[i].s;
    }
}

void SkeletonPoseToValues(const Skeleton* skeleton, const SkeletonPose* pose, const NodeValueIndices* nodeIndices,
                          ValueArray* values)
{
    const xform* x = pose->m_X.Get();
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
    {
        // The reverse of ValuesToSkeletonPose; values that no node refers to are left alone.
        const NodeValueIndices& n = nodeIndices[i];
        if (n.position != -1)
            values->m_PositionValues[n.position] = x[i].t;
        if (n.rotation != -1)
            values->m_QuaternionValues[n.rotation] = x[i].q;
        if (n.scale != -1)
            values->m_ScaleValues[n.scale] = x[i].s;
    }
}
} // namespace sarvel
