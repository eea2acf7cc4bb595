// The human IK pass on the humanoid's reference pose. ik: per case,
// "goal" lines (case, goal, position, rotation, position and rotation
// weights), a "look" line (case, target, the four look-at weights) and
// "out" lines (case, node, the local transform after the pass).
// Cases: 0 nothing weighted; 1 reachable goals; 2 the same with goal
// rotations; 3 goals out of reach; 4 the head turned towards a target;
// 5 case 1 with position weights above 1; 6 a clamped target at the head.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/animation/sarvel/human/HumanIK.h"
#include "Runtime/animation/sarvel/human/HumanTraits.h"

namespace probe
{
using namespace sarvel;

namespace
{
// A goal at `reach` of the way from the limb's top to its end, moved a
// little off the limb so that it bends.
float4 GoalPosition(const Human* human, const SkeletonPose* global, int goal, float reach)
{
    const int* bones = GoalBones(goal);
    const float4 top = global->m_X[human->m_HumanBoneIndex[bones[1]]].t;
    const float4 end = global->m_X[human->m_HumanBoneIndex[bones[0]]].t;
    return top + (end - top) * reach + float4(0.0f, 0.04f, 0.06f, 0.0f);
}
} // namespace

int ProbeHumanIK()
{
    HumanoidPoses poses;
    if (!poses.Load())
        return 1;
    const Human* human = poses.human;
    const Skeleton* skeleton = poses.skeleton;
    SkeletonPose *reference = poses.start, *local = poses.local, *global = poses.global, *work = poses.work;
    SkeletonPoseComputeGlobal(skeleton, reference, global);
    const float4 headPosition = global->m_X[human->m_HumanBoneIndex[kHead]].t;

    for (int index = 0; index < 7; ++index)
    {
        HumanPose pose;
        for (int goal = 0; goal < kHumanGoalCount; ++goal)
        {
            HumanGoal& g = pose.m_GoalArray[goal];
            if (index == 1 || index == 2 || index == 5)
            {
                g.m_X.t = GoalPosition(human, global, goal, 0.85f);
                g.m_WeightT = index == 5 ? 1.7f : 1.0f;
            }
            if (index == 2)
            {
                g.m_X.q = normalize4(float4(0.1f * static_cast<float>(goal), 0.3f, -0.2f, 1.0f));
                g.m_WeightR = 1.0f;
            }
            if (index == 3)
            {
                g.m_X.t = GoalPosition(human, global, goal, 1.5f);
                g.m_WeightT = 1.0f;
            }
        }
        if (index == 4)
        {
            pose.m_LookAtPosition = headPosition + float4(0.8f, 0.5f, 1.5f, 0.0f);
            pose.m_LookAtWeight = float4(0.0f, 0.0f, 1.0f, 0.0f);
        }
        if (index == 6)
        {
            pose.m_LookAtPosition = headPosition;
            pose.m_LookAtWeight = float4(1.0f, 1.0f, 1.0f, 1.0f);
        }
        SkeletonPoseCopy(reference, local);
        SkeletonPoseComputeGlobal(skeleton, local, global);
        HumanIKPass(human, &pose, local, global, work);
        for (int goal = 0; goal < kHumanGoalCount; ++goal)
        {
            const HumanGoal& g = pose.m_GoalArray[goal];
            std::printf("goal,%d,%d", index, goal);
            for (int i = 0; i < 3; ++i)
                PrintFloat(g.m_X.t[i]);
            for (int i = 0; i < 4; ++i)
                PrintFloat(g.m_X.q[i]);
            PrintFloat(g.m_WeightT);
            PrintFloat(g.m_WeightR);
            std::printf("\n");
        }
        std::printf("look,%d", index);
        for (int i = 0; i < 3; ++i)
            PrintFloat(pose.m_LookAtPosition[i]);
        for (int i = 0; i < 4; ++i)
            PrintFloat(pose.m_LookAtWeight[i]);
        std::printf("\n");
        for (uint32_t node = 0; node < local->m_Count; ++node)
        {
            std::printf("out,%d,%u", index, node);
            PrintXform(local->m_X[node]);
            std::printf("\n");
        }
        // The reference pose's globals again for the next case's goals.
        SkeletonPoseComputeGlobal(skeleton, reference, global);
    }
    return 0;
}
} // namespace probe
