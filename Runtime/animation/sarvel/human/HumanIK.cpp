/*
 * Turns a posed humanoid towards a look-at target and pulls its feet and hands to their goals,
 * editing the local and global poses together. Look-at comes first, working from the spine out to
 * the eyes, then goal positions, then goal rotations, since each stage moves nodes that the later
 * ones depend on. Turning a node leaves the globals below it out of date, so the chain is
 * recomputed before those are read. Chest, neck and eyes may be absent; the head and spine must be
 * mapped when look-at weights are set, as must the hips and limb bones of weighted goals.
 */
#include "Runtime/animation/sarvel/human/HumanIK.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"
#include "Runtime/animation/sarvel/human/HumanTwist.h"
#include "Runtime/animation/sarvel/skeleton/LimbSolver.h"

#include <algorithm>
#include <cmath>

namespace sarvel
{
namespace
{
constexpr float kDegreesToRadiansF = 0.0174532924f;

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// What the look-at steps share. The target is a copy, so clamping it leaves the caller's pose
// unchanged.
struct LookAtContext
{
    const Human* human;
    const Skeleton* skeleton;
    SkeletonPose* local;
    SkeletonPose* global;
    float4 target;
};

int32_t NodeOf(const Human* human, int bone) { return human->m_HumanBoneIndex[bone]; }

// Turns node towards the target about its own position, seen from eye
// with the look axis of frame's axes frame, then takes its new local
// rotation.
void LookAtStep(const LookAtContext& c, int32_t node, float4 eye, int32_t frame, float4 lookAxis, float weight)
{
    float4 axes;
    // The frame can belong to another node than the one being turned: the spine is rotated by
    // where the head is looking.
    HumanBoneAxesRotation(axes, c.human, frame, c.global->m_X[frame].q);
    float4 r;
    LookAtRotation(r, c.global->m_X[node].t, eye, axes, lookAxis, c.target, float4(weight));
    // The correction is in global space, so it multiplies from the left; normalising stops
    // rounding errors from building up over repeated steps.
    c.global->m_X[node].q = normalize4(qmul(r, c.global->m_X[node].q));
    // Refreshes the local rotation of this one node. Its children's globals still reflect the old
    // rotation until the caller recomputes the chain.
    SkeletonPoseComputeLocalQChain(c.skeleton, c.global, c.local, node, node);
}

// The point between the eyes moved with the head, or the head itself when
// an eye is missing.
float4 LookOrigin(const Human* human, const SkeletonPose* global)
{
    const xform& head = global->m_X[NodeOf(human, kHead)];
    const int32_t left = NodeOf(human, kLeftEye), right = NodeOf(human, kRightEye);
    if (left < 0 || right < 0)
        return head.t;
    const SkeletonPose* reference = human->m_SkeletonPose.Get();
    // Taken from the reference pose, so animated eyes do not shift the origin. The midpoint is an
    // offset in the head's space: 0.08 above the head becomes 0.16 when the head's scale is 2.
    const float4 centre = (reference->m_X[left].t + reference->m_X[right].t) * 0.5f;
    return head.t + qrotate(head.q, head.s * centre);
}

// v rotated by q written out term by term, which keeps the scaling of an
// unnormalised q.
float4 RotateExpanded(float4 q, float4 v)
{
    const float x = q.x(), y = q.y(), z = q.z(), w = q.w();
    return float4(v.x() * (2.0f * (x * x + w * w) - 1.0f) + 2.0f * v.y() * (x * y - z * w) +
                      2.0f * v.z() * (x * z + y * w),
                  2.0f * v.x() * (x * y + z * w) + v.y() * (2.0f * (y * y + w * w) - 1.0f) +
                      2.0f * v.z() * (y * z - x * w),
                  2.0f * v.x() * (x * z - y * w) + 2.0f * v.y() * (y * z + x * w) +
                      v.z() * (2.0f * (z * z + w * w) - 1.0f),
                  0.0f);
}

// The target pulled into a cone of (1 - clamp) x 180 degrees about the
// head's look direction. A target at the origin or straight behind has no
// shortest rotation and stays as it is.
float4 ClampTarget(const Human* human, const SkeletonPose* global, float4 target, float clamp)
{
    const int32_t head = NodeOf(human, kHead);
    float4 frame;
    HumanBoneAxesRotation(frame, human, head, global->m_X[head].q);
    const float4 origin = LookOrigin(human, global);
    const float4 toTarget = target - origin;
    const float squared = dot3(toTarget, toTarget).x();
    const float distance = squared == 0.0f ? 0.0f : std::sqrt(squared);
    // The look direction is the negative Y axis of the head's axes frame, stretched to the
    // target's distance so that rotating it gives a point equally far away.
    const float4 ahead = -qrotate(frame, float4(0.0f, 1.0f, 0.0f, 0.0f)) * distance;
    const float product = dot3(ahead, ahead).x() * squared;
    float4 q = cross3(ahead, toTarget);
    // With the cross product in x, y and z, this w makes the shortest rotation from ahead to the
    // target once normalised. For perpendicular unit vectors both parts have length 1, so w
    // normalises to 0.707, the cosine of half of 90 degrees.
    q.Set(3, std::sqrt(product) + dot3(ahead, toTarget).x());
    const float qSquared = dot4(q, q).x();
    // The squared length is product * (2 + 2 * cosine of the angle), so comparing it with product
    // makes the test depend on the angle and not the distance. Written as negations, the tests
    // also catch NaN.
    if (!(qSquared > 1e-12f * product) || !(qSquared > 0.0f))
        return target;
    q = normalize4(q);
    if (q.w() < 0.0f)
        q = -q;
    // Halved because w is the cosine of half the rotation angle. A clamp of 0.5 gives a 90 degree
    // cone and k = cos(45 degrees) = 0.707, so targets further off than 90 degrees enter the
    // branch below.
    const float k = std::cos((1.0f - clamp) * 180.0f * kDegreesToRadiansF * 0.5f);
    if (k > q.w())
    {
        // k is above w, and w is not negative after the sign flip, so this never divides by zero.
        const float inverse = rcp(float4(k)).x();
        const float s = q.w() * inverse;
        q = float4(q.x() * s, q.y() * s, q.z() * s, 1.0f + q.w() - s);
    }
    return origin + RotateExpanded(q, ahead);
}
} // namespace

void HumanIKPass(const Human* human, const HumanPose* pose, SkeletonPose* local, SkeletonPose* global,
                 SkeletonPose* work)
{
    const Skeleton* skeleton = human->m_Skeleton.Get();
    // The four components are, in order, the clamp, body, head and eyes weights, each limited to 0
    // to 1.
    const float clampWeight = Clamp01(pose->m_LookAtWeight.x());
    const float bodyWeight = Clamp01(pose->m_LookAtWeight.y());
    const float headWeight = Clamp01(pose->m_LookAtWeight.z());
    const float eyesWeight = Clamp01(pose->m_LookAtWeight.w());
    LookAtContext c{human, skeleton, local, global, pose->m_LookAtPosition};
    const int32_t hips = NodeOf(human, kHips), spine = NodeOf(human, kSpine), chest = NodeOf(human, kChest);
    const int32_t neck = NodeOf(human, kNeck), head = NodeOf(human, kHead);
    const float4 up(0.0f, 1.0f, 0.0f, 0.0f);

    // Done before any bone turns, so the cone is measured from the incoming head direction and all
    // later steps aim at the same point.
    if (clampWeight > 0.0f)
        c.target = ClampTarget(human, global, c.target, clampWeight);
    if (bodyWeight > 0.0f)
    {
        // With a chest, the spine takes half the weight and the chest then corrects with the full
        // weight: a body weight of 0.6 gives 0.3 and 0.6. Without one, the spine takes it all.
        LookAtStep(c, spine, global->m_X[head].t, head, up, chest >= 0 ? 0.5f * bodyWeight : bodyWeight);
        if (chest >= 0)
        {
            SkeletonPoseComputeGlobalChain(skeleton, local, global, head, spine);
            LookAtStep(c, chest, global->m_X[head].t, head, up, bodyWeight);
        }
    }
    if (headWeight > 0.0f)
    {
        // The body steps may have turned the spine or chest, so the head's global has to be
        // rebuilt before it is used.
        SkeletonPoseComputeGlobalChain(skeleton, local, global, head, spine);
        if (neck >= 0)
            LookAtStep(c, neck, LookOrigin(human, global), head, up, 0.5f * headWeight);
        // The look origin moves as the head turns, so the aim is repeated from the new position.
        // The weight is squared for each pass: 0.5 passes 0.25 three times.
        for (int step = 0; step < 3; ++step)
        {
            LookAtStep(c, head, LookOrigin(human, global), head, up, headWeight * headWeight);
            SkeletonPoseComputeGlobalChain(skeleton, local, global, head, head);
        }
    }
    if (eyesWeight > 0.0f)
    {
        for (int bone : {kLeftEye, kRightEye})
        {
            const int32_t eye = NodeOf(human, bone);
            if (eye < 0)
                continue;
            SkeletonPoseComputeGlobalChain(skeleton, local, global, eye, spine);
            // An eye pivots and looks from its own position, along the negative X axis of its own
            // axes frame and not the head's.
            LookAtStep(c, eye, global->m_X[eye].t, eye, float4(-1.0f, 0.0f, 0.0f, 0.0f), eyesWeight);
        }
    }

    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& g = pose->m_GoalArray[goal];
        if (!(g.m_WeightT > 0.0f))
            continue;
        const int* bones = GoalBones(goal);
        // GoalBones lists the end of the limb first, then its top, then the middle joint.
        const int32_t end = NodeOf(human, bones[0]), top = NodeOf(human, bones[1]), mid = NodeOf(human, bones[2]);
        const float weight = Clamp01(g.m_WeightT);
        SkeletonPoseComputeGlobalChain(skeleton, local, global, end, hips);
        // The stretch aims at a point moved by the weight, whereas the two-bone solve gets the
        // full goal and the weight separately. At weight 0.5 this is halfway to the goal, and a
        // stretch limit of 0.05 drops to 0.025.
        const float4 stretchTarget = global->m_X[end].t + (g.m_X.t - global->m_X[end].t) * weight;
        // Goals 0 and 1 are the legs, 2 and 3 the arms.
        const float stretch = (goal < 2 ? human->m_LegStretch : human->m_ArmStretch) * weight;
        SkeletonLimbStretch(skeleton, top, mid, end, stretchTarget, float4(stretch), local, global);
        // The limb may have changed length, so its globals are rebuilt before the solve reads
        // them.
        SkeletonPoseComputeGlobalChain(skeleton, local, global, end, top);
        SkeletonTwoBoneIK(skeleton, top, mid, end, g.m_X.t, weight, local, global);
    }
    // A second loop, because solving a limb's position turns the bones above its end and would
    // disturb a rotation set earlier.
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const HumanGoal& g = pose->m_GoalArray[goal];
        if (!(g.m_WeightR > 0.0f))
            continue;
        const int32_t end = NodeOf(human, GoalBones(goal)[0]);
        SkeletonPoseComputeGlobalChain(skeleton, local, global, end, hips);
        float4 f;
        HumanBoneAxesRotation(f, human, end, global->m_X[end].q);
        // A quaternion and its negation are the same rotation; picking the sign nearer to f blends
        // the short way. Without it, f = (0, 0, 0, 1) and a goal of (0, 0, 0, -1) would cancel to
        // zero at weight 0.5 and could not be normalised.
        const float4 goalRotation = dot4(f, g.m_X.q).x() < 0.0f ? -g.m_X.q : g.m_X.q;
        const float4 q = normalize4(f + (goalRotation - f) * Clamp01(g.m_WeightR));
        float4 rotation;
        // The blend was made in the bone's axes frame, so it is converted back to a node rotation
        // before being applied.
        HumanBoneFromAxesRotation(rotation, human, end, q);
        HumanSetEndRotation(human, rotation, goal, local, global, work);
    }
}
} // namespace sarvel
