/*
 * Combines human poses by treating the body root and limb goals as transforms and the body and
 * finger muscles as plain numbers. TransformPart lets one loop visit root and goals, while
 * ForEachValue applies a function to the muscles. The masked blends select parts by bit: 0 for the
 * root, i + 1 for body muscle i, then the goals and one bit per hand. Nothing is kept between
 * calls, and muscle results are not clamped to a range.
 */
#include "Runtime/animation/sarvel/human/HumanPoseAlgebra.h"

#include "Runtime/animation/sarvel/human/HumanTraits.h"

#include <cmath>
#include <utility>

namespace sarvel
{
namespace
{
constexpr int kTransformPartCount = 1 + kHumanGoalCount;
constexpr uint32_t kRootBit = 0, kFirstGoalBit = 53, kLeftHandBit = 57, kRightHandBit = 58;

// Part 0 is the root and part n is goal n - 1, so part 3 is m_GoalArray[2].
xform& TransformPart(HumanPose& pose, int part) { return part == 0 ? pose.m_RootX : pose.m_GoalArray[part - 1].m_X; }
const xform& TransformPart(const HumanPose& pose, int part)
{
    return part == 0 ? pose.m_RootX : pose.m_GoalArray[part - 1].m_X;
}
// Part 1 gives bit 53 and part 4 gives bit 56, just below the left hand's 57.
uint32_t TransformBit(int part) { return part == 0 ? kRootBit : kFirstGoalBit + static_cast<uint32_t>(part - 1); }

// sign(s) |s|^w per lane.
float4 SignedPow(float4 s, float w)
{
    // The magnitude is raised because pow of a negative base with a fractional exponent is NaN. A
    // lane of -4 with w = 0.5 gives -2; w = 0 gives 1 or -1 by the sign.
    float4 out;
    for (int i = 0; i < 4; ++i)
        out.Set(i, std::copysign(std::pow(std::fabs(s[i]), w), s[i]));
    return out;
}

float4 AbsPow(float4 s, float w)
{
    // Drops the sign, which XformBlendTowards puts back once on the finished product.
    float4 out;
    for (int i = 0; i < 4; ++i)
        out.Set(i, std::pow(std::fabs(s[i]), w));
    return out;
}

template <class F>
void ForEachValue(HumanPose& out, const HumanPose& a, const HumanPose& b, F f)
{
    // Both inputs are read at an index before that index is written, so out may be a or b.
    for (int i = 0; i < kHumanMuscleCount; ++i)
        out.m_DoFArray[i] = f(a.m_DoFArray[i], b.m_DoFArray[i]);
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        out.m_LeftHandPose.m_DoFArray[i] = f(a.m_LeftHandPose.m_DoFArray[i], b.m_LeftHandPose.m_DoFArray[i]);
        out.m_RightHandPose.m_DoFArray[i] = f(a.m_RightHandPose.m_DoFArray[i], b.m_RightHandPose.m_DoFArray[i]);
    }
}

void MirrorTransform(xform& x)
{
    // Reflecting across x = 0 negates x of a position but y and z of a quaternion, because a
    // reflection also reverses the sense of rotation.
    x.t = x.t * float4(-1.0f, 1.0f, 1.0f, 1.0f);
    x.q = x.q * float4(1.0f, -1.0f, -1.0f, 1.0f);
}
} // namespace

xform XformWeight(const xform& x, float w)
{
    // The angle does not scale linearly: a 90 degree turn at w = 0.5 becomes about 53 degrees,
    // since the tangent of the half angle is what gets halved.
    return xform(x.t * w, normalize4(x.q * float4(w, w, w, 1.0f)), SignedPow(x.s, w));
}

xform XformBlendTowards(const xform& a, const xform& b, float w)
{
    // q and -q are the same rotation; taking the one nearer a.q keeps the blend on the short way
    // round.
    const float4 q = dot4(a.q, b.q).x() < 0.0f ? -b.q : b.q;
    // Scales 1 and 4 at w = 0.5 give 2, not 2.5.
    return xform(a.t + (b.t - a.t) * w, normalize4(a.q + (q - a.q) * w),
                 AbsPow(a.s, 1.0f - w) * AbsPow(b.s, w) * sgn4(w <= 0.5f ? a.s : b.s));
}

void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    // The order matters: b is applied in a's frame, which is what HumanPoseSub undoes.
    for (int part = 0; part < kTransformPartCount; ++part)
        TransformPart(out, part) = xformMul(TransformPart(a, part), TransformPart(b, part));
    ForEachValue(out, a, b, [](float x, float y) { return x + y; });
}

void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b)
{
    for (int part = 0; part < kTransformPartCount; ++part)
    {
        const xform& x = TransformPart(a, part);
        const xform& y = TransformPart(b, part);
        const float4 conjugate = qconj(y.q);
        float4 t = qrotate(conjugate, x.t - y.t);
        // The fourth lane is no part of the rotated vector, so its difference is set by hand.
        t.Set(3, x.t.w() - y.t.w());
        TransformPart(out, part) = xform(t, normalize4(qmul(conjugate, x.q)), float4(1.0f));
    }
    ForEachValue(out, a, b, [](float x, float y) { return x - y; });
}

void HumanPoseWeight(HumanPose& out, const HumanPose& in, float w)
{
    for (int part = 0; part < kTransformPartCount; ++part)
        TransformPart(out, part) = XformWeight(TransformPart(in, part), w);
    // The second input is ignored; in is passed twice to fit ForEachValue.
    ForEachValue(out, in, in, [w](float x, float) { return w * x; });
}

void HumanPoseMirror(HumanPose& pose)
{
    // The first 18 muscles have no partner on the other side, so they change sign in place. The
    // later blocks trade places instead, for example 34 with 43.
    for (int i = 0; i < 18; ++i)
        pose.m_DoFArray[i] *= MuscleMirrorSign(i);
    for (int i = 0; i < 8; ++i)
        std::swap(pose.m_DoFArray[18 + i], pose.m_DoFArray[26 + i]);
    for (int i = 0; i < 9; ++i)
        std::swap(pose.m_DoFArray[34 + i], pose.m_DoFArray[43 + i]);
    std::swap(pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X);
    std::swap(pose.m_GoalArray[2].m_X, pose.m_GoalArray[3].m_X);
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        xform& x = pose.m_GoalArray[goal].m_X;
        MirrorTransform(x);
        // Reflection alone leaves a goal's axes facing the wrong way, so a half turn follows,
        // about y for goals 0 and 1 and about z for the others. Mirroring that half turn gives its
        // inverse, so a second call cancels it.
        const float4 frame = goal < 2 ? float4(0.0f, 1.0f, 0.0f, 0.0f) : float4(0.0f, 0.0f, 1.0f, 0.0f);
        x.q = normalize4(qmul(x.q, frame));
    }
    MirrorTransform(pose.m_RootX);
    for (int i = 0; i < kHandMuscleCount; ++i)
        std::swap(pose.m_LeftHandPose.m_DoFArray[i], pose.m_RightHandPose.m_DoFArray[i]);
}

void HumanPoseBlend(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t count)
{
    // out is cleared before any input is read, so it must not be one of the poses. Rotations start
    // at zero rather than identity so that they can be summed.
    for (int part = 0; part < kTransformPartCount; ++part)
        TransformPart(out, part) = xform(float4(0.0f), float4(0.0f), float4(1.0f));
    ForEachValue(out, out, out, [](float, float) { return 0.0f; });
    float sum = 0.0f;
    for (uint32_t p = 0; p < count; ++p)
    {
        const HumanPose& in = *poses[p];
        const float w = weights[p];
        sum += w;
        for (int part = 0; part < kTransformPartCount; ++part)
        {
            xform& x = TransformPart(out, part);
            const xform& y = TransformPart(in, part);
            x.t = x.t + y.t * w;
            x.s = x.s * SignedPow(y.s, w);
            const float4 q = dot4(x.q, y.q).x() < 0.0f ? -y.q : y.q;
            x.q = x.q + q * w;
        }
        ForEachValue(out, out, in, [w](float x, float y) { return x + w * y; });
    }
    // Weights 0.25 and 0.5 leave 0.25 for identity. A sum above 1 leaves nothing, and positions
    // and muscles are not divided by it. With count 0 each rotation becomes identity.
    const float rest = 1.0f - sum > 0.0f ? 1.0f - sum : 0.0f;
    for (int part = 0; part < kTransformPartCount; ++part)
    {
        xform& x = TransformPart(out, part);
        x.q = normalize4(x.q + float4(0.0f, 0.0f, 0.0f, rest));
    }
}

void HumanPoseBlendOverride(HumanPose& out, const HumanPose& in, float w, HumanPoseMask mask)
{
    // Written as a negation so that a NaN weight also leaves out unchanged.
    if (!(w > 0.0f))
        return;
    // A weight of 1 or more copies the input exactly and never overshoots; 0.2 towards 0.6 at w =
    // 0.25 gives 0.3.
    const auto mix = [w](float& o, float i) { o = w >= 1.0f ? i : (1.0f - w) * o + w * i; };
    for (int i = 0; i < kHumanMuscleCount; ++i)
        if (mask.Test(static_cast<uint32_t>(i + 1)))
            mix(out.m_DoFArray[i], in.m_DoFArray[i]);
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        if (mask.Test(kLeftHandBit))
            mix(out.m_LeftHandPose.m_DoFArray[i], in.m_LeftHandPose.m_DoFArray[i]);
        if (mask.Test(kRightHandBit))
            mix(out.m_RightHandPose.m_DoFArray[i], in.m_RightHandPose.m_DoFArray[i]);
    }
    for (int part = 0; part < kTransformPartCount; ++part)
    {
        if (!mask.Test(TransformBit(part)))
            continue;
        xform& x = TransformPart(out, part);
        const xform& y = TransformPart(in, part);
        if (w >= 1.0f)
        {
            x = y;
            continue;
        }
        x = XformBlendTowards(x, y, w);
    }
}

void HumanPoseBlendAdditive(HumanPose& out, const HumanPose& in, float w, HumanPoseMask mask)
{
    // Unlike the override blend, a weight above 1 is not capped here and amplifies the input.
    if (!(w > 0.0f))
        return;
    for (int i = 0; i < kHumanMuscleCount; ++i)
        if (mask.Test(static_cast<uint32_t>(i + 1)))
            out.m_DoFArray[i] += w * in.m_DoFArray[i];
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        if (mask.Test(kLeftHandBit))
            out.m_LeftHandPose.m_DoFArray[i] += w * in.m_LeftHandPose.m_DoFArray[i];
        if (mask.Test(kRightHandBit))
            out.m_RightHandPose.m_DoFArray[i] += w * in.m_RightHandPose.m_DoFArray[i];
    }
    // The weighted input is multiplied on the right, the same order as in HumanPoseAdd.
    for (int part = 0; part < kTransformPartCount; ++part)
        if (mask.Test(TransformBit(part)))
            TransformPart(out, part) = xformMul(TransformPart(out, part), XformWeight(TransformPart(in, part), w));
}
} // namespace sarvel
