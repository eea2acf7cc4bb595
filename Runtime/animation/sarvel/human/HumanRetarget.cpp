/*
 * Turns muscle values into bone rotations and places the hips so that the body's mass centre and
 * orientation follow the pose's root. HumanPoseToSkeletonPose drives the rest: it scales root and
 * goals, folds the muscles of absent bones, writes the local pose, measures the resulting body in
 * global space and corrects the hips from that. A second pose can then replace the muscles while
 * the hips stay where the first one put them.
 */
#include "Runtime/animation/sarvel/human/HumanRetarget.h"

#include "Runtime/animation/sarvel/human/HumanSetup.h"
#include "Runtime/animation/sarvel/human/HumanTraits.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"

namespace sarvel
{
namespace
{
// Body muscle numbers the folding moves.
constexpr int kNeckNodDownUp = 6, kHeadNodDownUp = 9;
// Each triple of muscles is consecutive, so chest 3 to 5 fold onto spine 0 to 2 and neck 6 to 8
// onto head 9 to 11.
constexpr int kChestFrontBack = 3, kSpineFrontBack = 0;
constexpr int kLeftShoulderDownUp = 34, kLeftShoulderFrontBack = 35, kLeftArmDownUp = 36, kLeftArmFrontBack = 37;
constexpr int kRightShoulderDownUp = 43, kRightShoulderFrontBack = 44, kRightArmDownUp = 45,
              kRightArmFrontBack = 46;

bool Mapped(const Human* human, int bone) { return human->m_HumanBoneIndex[bone] >= 0; }

// Clearing the source makes a repeated fold harmless. With share 0.15, a shoulder at 1 and an arm
// at 0.2 become 0 and 0.35.
void Fold(float* dof, int from, int to, float share)
{
    dof[to] += share * dof[from];
    dof[from] = 0.0f;
}
} // namespace

void HumanPoseFoldMissingBones(const Human* human, HumanPose& pose)
{
    float* dof = pose.m_DoFArray;
    if (!Mapped(human, kNeck))
        for (int i = 0; i < 3; ++i)
            Fold(dof, kNeckNodDownUp + i, kHeadNodDownUp + i, 1.0f);
    if (!Mapped(human, kChest))
        for (int i = 0; i < 3; ++i)
            Fold(dof, kChestFrontBack + i, kSpineFrontBack + i, 1.0f);
    if (!Mapped(human, kLeftShoulder))
    {
        Fold(dof, kLeftShoulderDownUp, kLeftArmDownUp, 0.15f);
        Fold(dof, kLeftShoulderFrontBack, kLeftArmFrontBack, 0.28125f);
    }
    if (!Mapped(human, kRightShoulder))
    {
        Fold(dof, kRightShoulderDownUp, kRightArmDownUp, 0.15f);
        Fold(dof, kRightShoulderFrontBack, kRightArmFrontBack, 0.28125f);
    }
}

void HumanBoneMusclesToLocal(const Human* human, const HumanPose& pose, SkeletonPose* local, int bone)
{
    // An unmapped bone leaves local as it was; an axis without a muscle gets 0.
    const int32_t node = human->m_HumanBoneIndex[bone];
    if (node < 0)
        return;
    float lanes[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const int muscle = MuscleFromBone(bone, axis);
        lanes[axis] = muscle >= 0 ? pose.m_DoFArray[muscle] : 0.0f;
    }
    SkeletonNodeFromAxes(human->m_Skeleton.Get(), local, float4(lanes[0], lanes[1], lanes[2], 0.0f), node);
}

void HandMusclesToLocalPose(const Hand* hand, const Skeleton* skeleton, const HandPose& handPose,
                            SkeletonPose* local)
{
    const float* v = handPose.m_DoFArray;
    for (int finger = 0; finger < 5; ++finger)
        for (int phalanx = 0; phalanx < 3; ++phalanx)
        {
            // Bones are stored three to a finger, but values four to a finger.
            const int32_t node = hand->m_HandBoneIndex[3 * finger + phalanx];
            if (node < 0)
                continue;
            // Within a finger's four values, 0, 2 and 3 are the stretches of the three phalanges
            // and 1 is the spread, which only the first phalanx takes. Finger 2 therefore reads 8,
            // 10 and 11 for stretch and 9 for spread.
            const float spread = phalanx == 0 ? v[4 * finger + 1] : 0.0f;
            const float stretch = v[4 * finger + phalanx + (phalanx > 0 ? 1 : 0)];
            SkeletonNodeFromAxes(skeleton, local, float4(0.0f, spread, stretch, 0.0f), node);
        }
}

void HumanMusclesToLocalPose(const Human* human, const HumanPose& pose, SkeletonPose* local)
{
    // Starts at 1, so bone 0 keeps the local transform it already has.
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
        HumanBoneMusclesToLocal(human, pose, local, bone);
    const Skeleton* skeleton = human->m_Skeleton.Get();
    if (human->m_HasLeftHand && !human->m_LeftHand.IsNull())
        HandMusclesToLocalPose(human->m_LeftHand.Get(), skeleton, pose.m_LeftHandPose, local);
    if (human->m_HasRightHand && !human->m_RightHand.IsNull())
        HandMusclesToLocalPose(human->m_RightHand.Get(), skeleton, pose.m_RightHandPose, local);
}

float HumanGetFootHeight(const Human* human, bool left)
{
    // HumanSetupAxes gives a foot's axes a factor taken from its height instead of a reference
    // bone. A foot without a node or axes yields 0, which leaves its goal unshifted.
    const int32_t node = human->m_HumanBoneIndex[left ? kLeftFoot : kRightFoot];
    const Skeleton* skeleton = human->m_Skeleton.Get();
    if (node < 0 || static_cast<uint32_t>(node) >= skeleton->m_Count)
        return 0.0f;
    const int32_t axes = skeleton->m_Node[node].m_AxesId;
    if (axes < 0 || static_cast<uint32_t>(axes) >= skeleton->m_AxesCount)
        return 0.0f;
    return skeleton->m_AxesArray[axes].m_Length;
}

void HumanPoseToSkeletonPose(const Human* human, const HumanPose& pose, const HumanPose* second, const xform& x,
                             HumanPose& work, SkeletonPose* local, SkeletonPose* global)
{
    const Skeleton* skeleton = human->m_Skeleton.Get();
    // work is overwritten before the goals are read through second, which is why the two must be
    // different objects.
    HumanPoseCopy(work, pose, false);
    const HumanPose& goals = second != nullptr ? *second : pose;

    // Scaling comes before x is applied, so x's own translation is not scaled. With m_Scale 0.9, a
    // root height of 1 becomes 0.9.
    work.m_RootX.t = work.m_RootX.t * human->m_Scale;
    work.m_RootX = xformMul(x, work.m_RootX);
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        xform& goal = work.m_GoalArray[g].m_X;
        goal = goals.m_GoalArray[g].m_X;
        goal.t = goal.t * human->m_Scale;
        goal = xformMul(x, goal);
        if (g < 2)
        {
            // Moves the foot goal along its own x axis by the foot height, enlarged by the goal's
            // scale.
            const float height = HumanGetFootHeight(human, g == 0);
            goal.t = goal.t + qrotate(goal.q, float4(-height * goal.s.x(), 0.0f, 0.0f, 0.0f));
        }
    }

    // Starting from the reference pose gives nodes that no muscle drives a defined transform.
    SkeletonPoseCopy(human->m_SkeletonPose.Get(), local);
    HumanPoseFoldMissingBones(human, work);
    HumanMusclesToLocalPose(human, work, local);
    SkeletonPoseComputeGlobal(skeleton, local, global);
    const float4 center = HumanComputeMassCenter(*human, *global);
    const float4 orientation = HumanComputeRootOrientation(*human, *global);
    const int32_t hips = human->m_HumanBoneIndex[kHips];
    if (hips >= 0)
    {
        const xform& g = global->m_X[hips];
        const float4 inverse = qconj(orientation);
        // Expresses the hips relative to the measured mass centre and orientation. Hips at height
        // 1.0 with the centre at 1.1 and no rotation get a local y of -0.1.
        local->m_X[hips] = xform(qrotate(inverse, g.t - center), normalize4(qmul(inverse, g.q)), g.s);
    }
    if (second != nullptr)
    {
        // The hips are already placed from pose, and the root in work is still needed below, so
        // this copy must leave that root alone.
        HumanPoseCopy(work, *second, true);
        HumanPoseFoldMissingBones(human, work);
        HumanMusclesToLocalPose(human, work, local);
    }
    // Written last, because the measurements above need node 0 as the reference pose has it.
    local->m_X[0] = work.m_RootX;
}
} // namespace sarvel
