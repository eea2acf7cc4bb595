// Twist sharing on the humanoid (node i is human bone i), over its
// reference pose with every local rotation turned by a fixed offset of its
// own. twist: per case, "in" and "out" lines: case, node, local rotation
// before and after. Case 0 is the full pass with the human's settings;
// the others are single shares (bone, child, share) listed below.
// "move" lines: the rotations after moving the hand's (0) or foot's (1)
// twist into the lower bone; "setend" lines: after giving goal g's end a
// fixed global rotation. "lookat" lines: the inputs and the rotation.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/human/HumanTwist.h"

#include <cmath>

namespace probe
{
using namespace sarvel;

namespace
{
struct SingleShare
{
    int32_t bone, child;
    float share;
};

constexpr SingleShare kSingleShares[] = {
    {kLeftLowerArm, kLeftHand, 1.0f},
    {kLeftLowerArm, kLeftHand, 0.0f},
    {kLeftLowerArm, kLeftHand, 0.35f},
    {kRightUpperLeg, kRightLowerLeg, 0.2f},
    {kLeftUpperArm, kLeftLowerArm, 0.7f},
};

void PrintRotations(const char* kind, int index, const SkeletonPose& pose)
{
    for (uint32_t node = 0; node < pose.m_Count; ++node)
    {
        std::printf("%s,%d,%u", kind, index, node);
        for (int i = 0; i < 4; ++i)
            PrintFloat(pose.m_X[node].q[i]);
        std::printf("\n");
    }
}
} // namespace

int ProbeTwist()
{
    HumanoidPoses poses;
    if (!poses.Load())
        return 1;
    const Human* human = poses.human;
    const Skeleton* skeleton = poses.skeleton;
    SkeletonPose *start = poses.start, *local = poses.local, *global = poses.global, *work = poses.work;
    for (uint32_t node = 0; node < start->m_Count; ++node)
    {
        const float a = static_cast<float>(node + 1);
        const float4 offset = normalize4(float4(0.6f * std::sin(a), 0.3f * std::cos(1.7f * a), 0.2f, 1.0f));
        start->m_X[node].q = normalize4(qmul(start->m_X[node].q, offset));
    }
    const int cases = 1 + static_cast<int>(sizeof(kSingleShares) / sizeof(kSingleShares[0]));
    for (int index = 0; index < cases; ++index)
    {
        SkeletonPoseCopy(start, local);
        PrintRotations("in", index, *local);
        if (index == 0)
            HumanTwistPass(human, local, work);
        else
        {
            const SingleShare& single = kSingleShares[index - 1];
            HumanTwistShare(human, local, work, single.bone, single.child, float4(single.share));
        }
        PrintRotations("out", index, *local);
    }

    const int32_t moves[][2] = {{kLeftLowerArm, kLeftHand}, {kRightLowerLeg, kRightFoot}};
    for (int index = 0; index < 2; ++index)
    {
        SkeletonPoseCopy(start, local);
        HumanMoveEndTwist(human, local, work, moves[index][0], moves[index][1]);
        PrintRotations("move", index, *local);
    }
    SkeletonPoseComputeGlobal(skeleton, start, global);
    const float4 endRotation = normalize4(float4(0.2f, 0.5f, -0.3f, 1.0f));
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        SkeletonPoseCopy(start, local);
        HumanSetEndRotation(human, endRotation, goal, local, global, work);
        PrintRotations("setend", goal, *local);
    }

    // Look-at rows: a target beside the look direction, on it, behind the
    // pivot, at the pivot, and a zero weight.
    const float4 pivot(0.0f, 1.5f, 0.0f, 0.0f), eye(0.0f, 1.6f, 0.1f, 0.0f);
    const float4 axesRotation = normalize4(float4(0.7f, 0.0f, 0.0f, 0.7f));
    const float4 lookAxis(0.0f, 1.0f, 0.0f, 0.0f);
    const struct
    {
        float4 target;
        float weight;
    } looks[] = {{float4(1.0f, 1.8f, 2.0f, 0.0f), 1.0f}, {float4(1.0f, 1.8f, 2.0f, 0.0f), 0.4f},
                 {float4(0.0f, 1.6f, 2.0f, 0.0f), 1.0f}, {float4(0.3f, 1.4f, -2.0f, 0.0f), 1.0f},
                 {pivot, 1.0f},                          {float4(1.0f, 1.8f, 2.0f, 0.0f), 0.0f}};
    int row = 0;
    for (const auto& look : looks)
    {
        float4 q;
        LookAtRotation(q, pivot, eye, axesRotation, lookAxis, look.target, float4(look.weight));
        std::printf("lookat,%d", row++);
        for (const float4* v : {&pivot, &eye, &axesRotation, &lookAxis, &look.target})
            for (int i = 0; i < 4; ++i)
                PrintFloat((*v)[i]);
        PrintFloat(look.weight);
        for (int i = 0; i < 4; ++i)
            PrintFloat(q[i]);
        std::printf("\n");
    }
    return 0;
}
} // namespace probe
