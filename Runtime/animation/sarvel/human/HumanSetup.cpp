/*
 * Prepares a human for retargeting and measures its body in a given global pose. HumanAdjustMass
 * moves the mass of absent bones to their neighbours, HumanSetupAxes then records the reference
 * root, scale and bone axes, and HumanSetupCollider sizes the colliders from those axes, so they
 * depend on each other in that order. The mass centre and root orientation functions serve both
 * the setup and later posing, where they are measured against the recorded reference.
 */
#include "Runtime/animation/sarvel/human/HumanSetup.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"

#include <cmath>
#include <initializer_list>

namespace sarvel
{
namespace
{
bool Mapped(const Human& human, int bone) { return human.m_HumanBoneIndex[bone] >= 0; }

float4 Position(const Human& human, const SkeletonPose& global, int bone)
{
    // The bone must be mapped, since its node number indexes the pose unchecked. The fourth lane
    // is cleared so that sums and lengths see only the position.
    const float4 t = global.m_X[human.m_HumanBoneIndex[bone]].t;
    return float4(t.x(), t.y(), t.z(), 0.0f);
}

float4 Mid(const Human& human, const SkeletonPose& global, int a, int b)
{
    return (Position(human, global, a) + Position(human, global, b)) * 0.5f;
}

float4 Normalize3(float4 v)
{
    const float length = length3(v);
    // A zero vector is returned unchanged instead of being divided by zero.
    return length > 0.0f ? v * (1.0f / length) : v;
}

/// The rotation whose matrix has the columns x, y, z.
float4 QuaternionFromColumns(float4 x, float4 y, float4 z)
{
    // The first digit is the row and the second the column, so each argument fills one column.
    const float m00 = x.x(), m10 = x.y(), m20 = x.z();
    const float m01 = y.x(), m11 = y.y(), m21 = y.z();
    const float m02 = z.x(), m12 = z.y(), m22 = z.z();
    const float trace = m00 + m11 + m22;
    float4 q;
    // Each branch divides by a term built on the largest component, which keeps the divisor away
    // from zero. Identity has trace 3, so s = 0.25 and w = 1.
    if (trace > 0.0f)
    {
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q = float4((m21 - m12) * s, (m02 - m20) * s, (m10 - m01) * s, 0.25f / s);
    }
    else if (m00 > m11 && m00 > m22)
    {
        // Taken for turns near 180 degrees about x: the diagonal 1, -1, -1 gives s = 4 and x = 1.
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);
        q = float4(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    }
    else if (m11 > m22)
    {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);
        q = float4((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    }
    else
    {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);
        q = float4((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
    }
    return normalize4(q);
}

void FoldMass(Human& human, int from, int to)
{
    // A mapped bone keeps its mass. For an absent one the total is preserved, and clearing the
    // source lets the function run again without adding twice.
    if (Mapped(human, from))
        return;
    human.m_HumanBoneMass[to] += human.m_HumanBoneMass[from];
    human.m_HumanBoneMass[from] = 0.0f;
}

/// The first mapped bone of a list ending in -1, or -1.
int FirstMapped(const Human& human, std::initializer_list<int> bones)
{
    for (int bone : bones)
        if (Mapped(human, bone))
            return bone;
    return -1;
}

// Passes -1 through, so a missing reference bone becomes a missing node.
int NodeOf(const Human& human, int bone) { return bone < 0 ? -1 : human.m_HumanBoneIndex[bone]; }
} // namespace

void HumanAdjustMass(Human& human)
{
    // Neck and shoulders go into the chest before the chest goes into the spine. If neck and chest
    // are both absent with masses 0.1 and 0.2, the chest first holds 0.3 and the spine then
    // receives all of it. In the reverse order the neck's mass would stay on an absent bone and
    // drop out of the mass centre.
    FoldMass(human, kNeck, kChest);
    FoldMass(human, kLeftShoulder, kChest);
    FoldMass(human, kRightShoulder, kChest);
    FoldMass(human, kChest, kSpine);
    FoldMass(human, kLeftToes, kLeftFoot);
    FoldMass(human, kRightToes, kRightFoot);
}

float4 HumanComputeBoneCenter(const Human& h, const SkeletonPose& g, int bone)
{
    // Neighbouring bones are read without a check except where a case tests them, so the hips, for
    // instance, need both upper legs and the spine mapped.
    switch (bone)
    {
    case kHips:
        return (Position(h, g, kLeftUpperLeg) + Position(h, g, kRightUpperLeg) + Position(h, g, kSpine)) *
               (1.0f / 3.0f);
    case kLeftUpperLeg: return Mid(h, g, kLeftUpperLeg, kLeftLowerLeg);
    case kRightUpperLeg: return Mid(h, g, kRightUpperLeg, kRightLowerLeg);
    case kLeftLowerLeg: return Mid(h, g, kLeftLowerLeg, kLeftFoot);
    case kRightLowerLeg: return Mid(h, g, kRightLowerLeg, kRightFoot);
    case kSpine:
        if (Mapped(h, kChest))
            return Mid(h, g, kSpine, kChest);
        // Without a chest the upper arms stand in for the top of the torso. The weights 0.1, 0.45
        // and 0.45 add up to 1.
        return Position(h, g, kSpine) * 0.1f + (Position(h, g, kLeftUpperArm) + Position(h, g, kRightUpperArm)) * 0.45f;
    case kChest:
        // All three optional bones are needed for the four-point mean; if one is absent, the upper
        // arms are used instead.
        if (Mapped(h, kNeck) && Mapped(h, kLeftShoulder) && Mapped(h, kRightShoulder))
            return (Position(h, g, kNeck) + Position(h, g, kChest) + Position(h, g, kLeftShoulder) +
                    Position(h, g, kRightShoulder)) *
                   0.25f;
        return (Position(h, g, kChest) + Position(h, g, kLeftUpperArm) + Position(h, g, kRightUpperArm)) *
               (1.0f / 3.0f);
    case kNeck: return Mid(h, g, kNeck, kHead);
    case kLeftShoulder: return Mid(h, g, kLeftShoulder, kLeftUpperArm);
    case kRightShoulder: return Mid(h, g, kRightShoulder, kRightUpperArm);
    case kLeftUpperArm: return Mid(h, g, kLeftUpperArm, kLeftLowerArm);
    case kRightUpperArm: return Mid(h, g, kRightUpperArm, kRightLowerArm);
    // The left lower arm's centre starts at the upper arm, as the table has it.
    case kLeftLowerArm: return Mid(h, g, kLeftUpperArm, kLeftHand);
    case kRightLowerArm: return Mid(h, g, kRightLowerArm, kRightHand);
    // Bones with no case of their own, such as head, hands, feet and toes, use their own position
    // as centre.
    default: return Position(h, g, bone);
    }
}

float4 HumanComputeMassCenter(const Human& human, const SkeletonPose& global)
{
    // A mean weighted by bone mass: mass 1 at height 0 and mass 3 at height 1 give 0.75. Absent
    // bones count in neither sum, and the mapped ones must carry some mass for the division to
    // mean anything.
    float4 sum(0.0f, 0.0f, 0.0f, 0.0f);
    float mass = 0.0f;
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (!Mapped(human, bone))
            continue;
        sum = sum + HumanComputeBoneCenter(human, global, bone) * human.m_HumanBoneMass[bone];
        mass += human.m_HumanBoneMass[bone];
    }
    const float4 center = sum * rcp(Splat(mass));
    return float4(center.x(), center.y(), center.z(), 0.0f);
}

float4 HumanComputeRootOrientation(const Human& h, const SkeletonPose& g)
{
    // The sideways axis sums the left-to-right vectors of legs and arms, so a twist between pelvis
    // and shoulders is averaged out.
    const float4 x = Normalize3((Position(h, g, kRightUpperLeg) - Position(h, g, kLeftUpperLeg)) +
                                (Position(h, g, kRightUpperArm) - Position(h, g, kLeftUpperArm)));
    // The up axis runs from the middle of the upper legs to the middle of the upper arms.
    const float4 y = Normalize3((Position(h, g, kLeftUpperArm) + Position(h, g, kRightUpperArm)) * 0.5f -
                                (Position(h, g, kLeftUpperLeg) + Position(h, g, kRightUpperLeg)) * 0.5f);
    const float4 z = cross3(x, y);
    // The measured x and y need not be perpendicular. Rebuilding x from y and z keeps the up axis
    // exact and lets the sideways axis give way.
    const float4 xAxis = cross3(y, z);
    // Removing the reference orientation makes the result identity when the body stands as it did
    // at setup.
    return normalize4(qmul(QuaternionFromColumns(xAxis, y, z), qconj(h.m_RootX.q)));
}

void HumanSetupAxes(Human& human, const SkeletonPose& global)
{
    // The root must be identity while the orientation is measured, or a value left by an earlier
    // setup would be taken out of the new one.
    human.m_RootX = xform();
    const float4 center = HumanComputeMassCenter(human, global);
    const float4 orientation = HumanComputeRootOrientation(human, global);
    human.m_RootX = xform(center, orientation, float4(1.0f, 1.0f, 1.0f, 1.0f));
    // The scale is the height of the mass centre above y = 0. Retargeting multiplies pose
    // positions by it, so a pose root at height 1 lands at this body's own centre height.
    human.m_Scale = center.y();
    Skeleton* skeleton = human.m_Skeleton.Get();
    // Stores the reference pose in local form; HumanPoseToSkeletonPose starts each result from it.
    if (SkeletonPose* local = human.m_SkeletonPose.Get())
        SkeletonPoseComputeLocal(skeleton, &global, local);

    // The bone that a bone's axes are set up against, or -1 for none, and the factor handed on
    // with it.
    struct Reference
    {
        int bone;
        float factor;
    };
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const int node = NodeOf(human, bone);
        if (node < 0)
            continue;
        const bool left = bone == kLeftUpperLeg || bone == kLeftLowerLeg || bone == kLeftFoot ||
                          bone == kLeftShoulder || bone == kLeftUpperArm || bone == kLeftLowerArm ||
                          bone == kLeftHand || bone == kLeftToes;
        // Limb bones refer to the next bone outward, and the torso to the nearest mapped bone
        // above, so a spine without a chest refers to the neck or else the head.
        Reference reference{-1, 1.0f};
        switch (bone)
        {
        case kHips: reference = {FirstMapped(human, {kSpine}), 1.0f}; break;
        case kLeftUpperLeg: case kRightUpperLeg:
            reference = {FirstMapped(human, {left ? kLeftLowerLeg : kRightLowerLeg}), 1.0f};
            break;
        case kLeftLowerLeg: case kRightLowerLeg:
            reference = {FirstMapped(human, {left ? kLeftFoot : kRightFoot}), 1.0f};
            break;
        // The foot has no reference bone. Its factor is the negated height of its node, so a foot
        // at y = 0.08 passes -0.08.
        case kLeftFoot: case kRightFoot: reference = {-1, -global.m_X[node].t.y()}; break;
        case kSpine: reference = {FirstMapped(human, {kChest, kNeck, kHead}), 1.0f}; break;
        case kChest: reference = {FirstMapped(human, {kNeck, kHead}), 1.0f}; break;
        case kNeck: reference = {FirstMapped(human, {kHead}), 1.0f}; break;
        case kHead:
        {
            // Nothing lies beyond the head, so it refers back down the body. The factor shrinks
            // with the distance of the bone found: -1 for the neck, -0.5 for the chest and -0.25
            // for the spine.
            const int toward = FirstMapped(human, {kNeck, kChest, kSpine});
            reference = {toward, toward == kNeck ? -1.0f : (toward == kChest ? -0.5f : -0.25f)};
            break;
        }
        case kLeftShoulder: case kRightShoulder:
            reference = {FirstMapped(human, {left ? kLeftUpperArm : kRightUpperArm}), 1.0f};
            break;
        case kLeftUpperArm: case kRightUpperArm:
            reference = {FirstMapped(human, {left ? kLeftLowerArm : kRightLowerArm}), 1.0f};
            break;
        case kLeftLowerArm: case kRightLowerArm:
            reference = {FirstMapped(human, {left ? kLeftHand : kRightHand}), 1.0f};
            break;
        case kLeftHand: case kRightHand:
            // A hand likewise refers back, to its lower arm, with half the factor and a negative
            // sign.
            reference = {FirstMapped(human, {left ? kLeftLowerArm : kRightLowerArm}), -0.5f};
            break;
        case kLeftToes: case kRightToes:
            reference = {FirstMapped(human, {left ? kLeftFoot : kRightFoot}), 0.5f};
            break;
        default: reference = {-1, 0.1f}; break;
        }
        // Body bones pass 1 on both sides, whereas HandSetupAxes passes a value that depends on
        // the hand.
        SkeletonSetupAxes(skeleton, &global, DefaultBoneAxes(bone), node, NodeOf(human, reference.bone), 1,
                          reference.factor);
    }
}

void HandSetupAxes(const Hand& hand, const SkeletonPose& global, Skeleton& skeleton, bool left)
{
    for (int finger = 0; finger < kFingerCount; ++finger)
    {
        for (int phalanx = 0; phalanx < kPhalanxCount; ++phalanx)
        {
            // Three bones to a finger, so finger 2, phalanx 1 is bone 7.
            const int bone = 3 * finger + phalanx;
            const int node = hand.m_HandBoneIndex[bone];
            if (node < 0)
                continue;
            // The phalanx tests stop the neighbours from reaching into another finger, where bone
            // + 1 would be the next finger's first phalanx.
            const int next = phalanx < 2 ? hand.m_HandBoneIndex[bone + 1] : -1;
            const int previous = phalanx > 0 ? hand.m_HandBoneIndex[bone - 1] : -1;
            int reference = -1;
            float factor = 1.0f;
            // The next phalanx is preferred. The last one, or a middle one whose successor is
            // absent, refers back with -0.75. A first phalanx without a successor keeps no
            // reference and factor 1.
            if (phalanx < 2 && next >= 0)
                reference = next;
            else if (phalanx > 0 && previous >= 0)
            {
                reference = previous;
                factor = -0.75f;
            }
            SkeletonSetupAxes(&skeleton, &global, DefaultHandBoneAxes(bone), node, reference, left ? 1 : 0,
                              factor);
        }
    }
}

Axes HumanGetAxes(const Human& human, int bone)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    // The bone number is checked before it indexes the array, so any integer may be passed. Each
    // failed lookup, including a missing skeleton, gives default axes instead of an error.
    const int node = bone >= 0 && bone < kHumanBoneCount ? human.m_HumanBoneIndex[bone] : -1;
    if (skeleton == nullptr || node < 0 || static_cast<uint32_t>(node) >= skeleton->m_Count)
        return Axes();
    const int32_t axes = skeleton->m_Node[node].m_AxesId;
    if (axes < 0 || static_cast<uint32_t>(axes) >= skeleton->m_AxesCount)
        return Axes();
    return skeleton->m_AxesArray[axes];
}

uint32_t HumanMappedBoneCount(const Human& human)
{
    // HumanSetupCollider uses one collider for each mapped bone, so this is also the number it
    // needs to cover them all.
    uint32_t count = 0;
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        count += Mapped(human, bone) ? 1u : 0u;
    return count;
}

namespace
{
/// How one bone's collider is laid out. Sizes are factors of the axes
/// length L, the hip width H and the shoulder width W; limits are degrees.
struct ColliderLayout
{
    uint32_t type;
    // Sideways offset of the centre, as a factor of the measure named by tyOf.
    float ty;
    char tyOf; // 'L' or 'W'
    // sx multiplies the axes length, except on the head, where it multiplies the shoulder width.
    float sx, sy, sz;
    char syOf, szOf; // 'L', 'H', 'W', or 0: not written
    uint32_t motion[3];
    // When false, the four limits below are ignored and the collider keeps the ones it has.
    bool limits;
    // Only x has a minimum of its own; y and z are given by a maximum alone.
    float minX, maxX, maxY, maxZ;
};

ColliderLayout LayoutOf(int bone)
{
    // Rows follow the field order of ColliderLayout. Left and right share a row except for the
    // lower arms, whose x ranges are opposite: -130 to 0 on the left and 0 to 130 on the right.
    switch (bone)
    {
    case kHips: return {1, 0.0f, 'L', 1.0f, 1.0f, 1.5f, 'H', 'H', {0, 0, 0}, false, 0, 0, 0, 0};
    case kLeftUpperLeg: case kRightUpperLeg:
        return {4, 0.0f, 'L', 1.0f, 0.175f, 0.175f, 'L', 'L', {2, 2, 2}, true, -70, 10, 45, 60};
    case kLeftLowerLeg: case kRightLowerLeg:
        return {4, 0.0f, 'L', 1.0f, 0.175f, 0.175f, 'L', 'L', {2, 1, 2}, true, 0, 130, 0, 10};
    case kLeftFoot: case kRightFoot:
        return {1, -0.2125f, 'W', 1.0f, 0.85f, 0.4f, 'W', 'W', {2, 2, 2}, true, -45, 20, 30, 50};
    case kSpine: return {2, 0.0f, 'L', 1.0f, 0.8f, 1.2f, 'H', 'H', {2, 2, 2}, true, -7, 7, 7, 7};
    case kChest: return {1, 0.0f, 'L', 1.0f, 0.6f, 1.0f, 'W', 'W', {2, 2, 2}, true, -11, 11, 11, 11};
    case kNeck: return {2, 0.1f, 'L', 1.0f, 0.33f, 0.33f, 'L', 'L', {2, 2, 2}, true, -10, 10, 20, 5};
    // The head's box is measured by the shoulders, its length included.
    case kHead: return {2, 0.12f, 'W', 0.6f, 0.45f, 0.4f, 'W', 'W', {2, 2, 2}, true, -5, 8, 20, 10};
    case kLeftShoulder: case kRightShoulder:
        return {0, 0.0f, 'L', 1.0f, 0.2f, 0.1f, 'W', 'W', {0, 0, 0}, false, 0, 0, 0, 0};
    case kLeftUpperArm: case kRightUpperArm:
        return {4, 0.0f, 'L', 1.0f, 0.25f, 0.25f, 'L', 'L', {2, 2, 2}, true, -100, 100, 20, 45};
    case kLeftLowerArm: return {4, 0.0f, 'L', 1.0f, 0.25f, 0.25f, 'L', 'L', {2, 1, 2}, true, -130, 0, 5, 20};
    case kRightLowerArm: return {4, 0.0f, 'L', 1.0f, 0.25f, 0.25f, 'L', 'L', {2, 1, 2}, true, 0, 130, 5, 20};
    case kLeftHand: case kRightHand:
        return {1, 0.0f, 'L', 1.0f, 0.2f, 0.5f, 'L', 'L', {2, 2, 2}, true, -30, 30, 40, 25};
    case kLeftToes: case kRightToes:
        return {0, -0.1f, 'W', 1.0f, 0.2f, 0.4f, 'W', 'W', {0, 0, 0}, false, 0, 0, 0, 0};
    default: return {0, 0.0f, 'L', 1.0f, 0.0f, 0.0f, 0, 0, {0, 0, 0}, false, 0, 0, 0, 0}; // eyes, jaw
    }
}

float Measure(char of, float length, float hips, float shoulders)
{
    // Any letter other than H or W means the length, so callers must handle the 0 of an unwritten
    // size themselves.
    return of == 'H' ? hips : (of == 'W' ? shoulders : length);
}
} // namespace

void HumanSetupCollider(Human& human, const SkeletonPose& global)
{
    // Both widths are distances between joints, so upper legs and upper arms must be mapped.
    const float hips = length3(Position(human, global, kLeftUpperLeg) - Position(human, global, kRightUpperLeg));
    const float shoulders =
        length3(Position(human, global, kLeftUpperArm) - Position(human, global, kRightUpperArm));
    Collider* colliders = human.m_ColliderArray.Get();
    // Colliders are handed out in bone order without gaps. If they run out, the remaining bones
    // keep their previous m_ColliderIndex.
    uint32_t next = 0;
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        if (!Mapped(human, bone))
            continue;
        if (colliders == nullptr || next >= human.m_ColliderCount)
            break;
        human.m_ColliderIndex[bone] = static_cast<int32_t>(next);
        Collider& collider = colliders[next++];
        const ColliderLayout layout = LayoutOf(bone);
        // Needs HumanSetupAxes to have run, because the length comes from the bone's axes.
        const float length = HumanGetAxes(human, bone).m_Length;
        collider.m_Type = layout.type;
        const float sx = layout.sx * (bone == kHead ? shoulders : length);
        // The centre sits halfway along the bone's x axis. An upper leg of length 0.4 gets its
        // centre at x = 0.2 and the sizes 0.4, 0.07 and 0.07.
        const float4 t(0.5f * length, layout.ty * Measure(layout.tyOf, length, hips, shoulders), 0.0f, 0.0f);
        // Read before the scale is replaced, so that sizes the layout does not write, and the
        // fourth lane, survive. The collider's rotation is not touched at all.
        const float4 unset = collider.m_X.s;
        const float sy = layout.syOf != 0 ? layout.sy * Measure(layout.syOf, length, hips, shoulders) : unset.y();
        const float sz = layout.szOf != 0 ? layout.sz * Measure(layout.szOf, length, hips, shoulders) : unset.z();
        const float4 scale(sx, sy, sz, unset.w());
        collider.m_X.t = t;
        collider.m_X.s = scale;
        collider.m_XMotionType = layout.motion[0];
        collider.m_YMotionType = layout.motion[1];
        collider.m_ZMotionType = layout.motion[2];
        if (layout.limits)
        {
            collider.m_MinLimitX = layout.minX;
            collider.m_MaxLimitX = layout.maxX;
            collider.m_MaxLimitY = layout.maxY;
            collider.m_MaxLimitZ = layout.maxZ;
        }
    }
}
} // namespace sarvel
