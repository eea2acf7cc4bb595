/*
 * Expresses the pose, previous feet and match target relative to a motion transform, which comes
 * from motion curves where the clip has them and otherwise from its body root. EvaluateMuscleClip
 * finds that motion at the previous, current and target times, applies the loop correction, then
 * builds delta and target, and mirrors last, so earlier steps work on the unmirrored clip. The
 * previous feet are read relative to the root and overwritten relative to the motion, so
 * EvaluateClipPreviousHumanX has to run before each call.
 */
#include "Runtime/animation/sarvel/clip/MuscleClip.h"

#include "Runtime/animation/sarvel/human/HumanPoseAlgebra.h"

#include <cmath>

namespace sarvel
{
namespace
{
// Whole cycles a match target may lie ahead; beyond, a damaged time would
// only spin here.
constexpr int kMaxTargetCycles = 4096;

float Finite(float x) { return std::isfinite(x) ? x : 0.0f; }

// The position within the clip (0-1) of a normalized time, and its whole cycles.
float ClipPosition(const ClipMuscleConstant& clip, float time, float cycleOffset, bool reverse, float& whole)
{
    // modf splits 2.3 into whole 2 and fraction 0.3, or 0.7 after reverse. A clip that doesn't
    // loop clamps the time alone, so the offset then reaches only whole.
    const float fraction = std::modf(time + cycleOffset, &whole);
    float u = clip.m_LoopTime ? fraction : std::fmin(std::fmax(time, 0.0f), 1.0f);
    if (reverse)
        u = 1.0f - u;
    return u;
}

float ClipSeconds(const ClipMuscleConstant& clip, float u) { return clip.m_StartTime + (clip.m_StopTime - clip.m_StartTime) * u; }

// inverse(a) * b.
xform Rel(const xform& a, const xform& b) { return xformInvMul(a, b); }

// Scales the vector part only, then normalizes: weight 0 gives no turn, weight 1 gives q, and
// values between give a partial turn.
float4 QuaternionWeight(float4 q, float w) { return normalize4(q * float4(w, w, w, 1.0f)); }

// Reflects across the plane x = 0.
xform Mirror(const xform& x)
{
    return xform(x.t * float4(-1.0f, 1.0f, 1.0f, 1.0f), x.q * float4(1.0f, -1.0f, -1.0f, 1.0f), x.s);
}

xform MirrorWithTurn(const xform& x, float4 halfTurn)
{
    xform m = Mirror(x);
    m.q = normalize4(qmul(m.q, halfTurn));
    return m;
}

// Moves a root-relative transform by the share w of the loop's closing correction.
void CorrectLoop(xform& x, float4 v, float4 q0, float w)
{
    // The shift is turned by the rotation before that rotation is corrected, so this line must
    // come first. With w = 1 the offset at the clip's stop becomes the one at its start; with w =
    // 0 nothing changes.
    x.t = x.t + qrotate(x.q, v * w);
    x.q = normalize4(qmul(x.q, QuaternionWeight(q0, w)));
}

// The rotation kept as its tangent form (x/w, y/w, z/w), which gives the
// same turn with a non-negative w.
void RewriteDelta(const ClipMuscleConstant& clip, bool hasMotionCurves, xform& dx)
{
    // A half turn has w = 0; the tiny value keeps the division finite.
    float w = dx.q.w();
    if (w == 0.0f)
        w = 0.000001f;
    const float r = rcp(Splat(w)).x();
    float vx = dx.q.x() * r, vy = dx.q.y() * r, vz = dx.q.z() * r;
    if (!hasMotionCurves)
    {
        // Motion derived from the body keeps only yaw, and each setting below removes a further
        // part of the delta.
        vx = 0.0f;
        vz = 0.0f;
        if (clip.m_LoopBlendPositionY)
            dx.t.Set(1, 0.0f);
        if (clip.m_LoopBlendPositionXZ)
        {
            dx.t.Set(0, 0.0f);
            dx.t.Set(2, 0.0f);
        }
        if (clip.m_LoopBlendOrientation)
            vy = 0.0f;
    }
    dx.q = normalize4(float4(vx, vy, vz, 1.0f));
}
} // namespace

void EvaluateMuscleClip(const ClipMuscleConstant& clip, const ClipMuscleInput& input, const float* values,
                        MotionOutput& motion, HumanPose& pose, ClipMemory& memory)
{
    const float4 kFootTurn(0.0f, 1.0f, 0.0f, 0.0f), kHandTurn(0.0f, 0.0f, 1.0f, 0.0f);
    const float cycleOffset = input.m_CycleOffset + clip.m_CycleOffset;
    const float time = Finite(input.m_Time), previousTime = Finite(input.m_PreviousTime);
    float previousWhole, currentWhole;
    const float up = ClipPosition(clip, previousTime, cycleOffset, input.m_Reverse, previousWhole);
    const float uc = ClipPosition(clip, time, cycleOffset, input.m_Reverse, currentWhole);
    const float tp = ClipSeconds(clip, up), tc = ClipSeconds(clip, uc);
    const bool mirrored = clip.m_Mirror != input.m_Mirror;
    const HumanPose& deltaPose = clip.m_DeltaPose;
    // The delta pose leads from the stop pose to the start pose, so start times its inverse
    // recovers the stop root.
    const xform stopRoot = xformMulInv(clip.m_StartX, deltaPose.m_RootX);

    ValuesToHumanPose(clip, values, pose);
    const xform currentRoot = pose.m_RootX;

    const bool hasMotionCurves = HasMotionCurves(clip);
    const xform start = ComputeBodyMotionStartX(clip);
    xform mp, mc, mStart, mStop;
    if (hasMotionCurves)
    {
        EvaluateClipMotionX(mp, clip, memory, tp);
        EvaluateClipMotionX(mc, clip, memory, tc);
        mStart = clip.m_MotionStartX;
        mStop = clip.m_MotionStopX;
    }
    else
    {
        mc = DeriveBodyMotionX(clip, currentRoot, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X, start);
        mp = DeriveBodyMotionX(clip, motion.m_PrevRootX, motion.m_PrevLeftFootX, motion.m_PrevRightFootX, start);
        mStart = DeriveBodyMotionX(clip, clip.m_StartX, clip.m_LeftFootStartX, clip.m_RightFootStartX, start);
        mStop = DeriveBodyMotionX(clip, stopRoot, xformMulInv(clip.m_LeftFootStartX, deltaPose.m_GoalArray[0].m_X),
                                  xformMulInv(clip.m_RightFootStartX, deltaPose.m_GoalArray[1].m_X), start);
    }

    // The match target.
    const int32_t k = input.m_TargetIndex;
    const float targetTime = Finite(input.m_TargetTime);
    // Exactly 1 means the stop pose itself. Split as a looping time without offset, it would give
    // fraction 0, the start.
    const bool targetAtStop = targetTime == 1.0f;
    float ut = 1.0f, targetWhole = 0.0f, goalTime = clip.m_StopTime;
    xform rt = stopRoot, mt = mStop;
    if (!targetAtStop)
    {
        ut = ClipPosition(clip, targetTime, cycleOffset, input.m_Reverse, targetWhole);
        goalTime = ClipSeconds(clip, ut);
        EvaluateClipRootX(rt, clip, memory, goalTime);
        if (hasMotionCurves)
            EvaluateClipMotionX(mt, clip, memory, goalTime);
    }
    uint32_t goal = 0;
    xform targetGoal;
    if (k >= 2)
    {
        // Targets 2 to 5 are goals 0 to 3, feet before hands. A mirrored clip reads the opposite
        // side, so target 2 takes goal 1 instead of 0.
        goal = static_cast<uint32_t>(k - 2) & 3u;
        if (mirrored)
            goal ^= 1u;
        EvaluateClipGoalX(targetGoal, clip, memory, goalTime, goal);
    }
    if (!hasMotionCurves && (!targetAtStop || clip.m_HeightFromFeet))
    {
        xform leftFoot, rightFoot;
        if (clip.m_HeightFromFeet)
        {
            EvaluateClipGoalX(leftFoot, clip, memory, goalTime, 0);
            EvaluateClipGoalX(rightFoot, clip, memory, goalTime, 1);
        }
        mt = DeriveBodyMotionX(clip, rt, leftFoot, rightFoot, start);
    }

    xform c = Rel(mc, currentRoot), p = Rel(mp, motion.m_PrevRootX), t = Rel(mt, rt);
    xform leftFoot = motion.m_PrevLeftFootX, rightFoot = motion.m_PrevRightFootX;

    if (clip.m_LoopTime && clip.m_LoopBlend)
    {
        HumanPose share;
        HumanPoseWeight(share, deltaPose, uc);
        // Whatever this does to the root is replaced by c below; CorrectLoop handles the root.
        HumanPoseAdd(pose, pose, share);

        // q0 and v are the step from the stop's root offset to the start's, seen from the stop
        // offset's own frame.
        const xform s = Rel(mStart, clip.m_StartX), e = Rel(mStop, stopRoot);
        const float4 q0 = normalize4(qmul(qconj(e.q), s.q));
        const float4 v = qrotate(qconj(e.q), s.t - e.t);
        CorrectLoop(c, v, q0, uc);
        CorrectLoop(p, v, q0, up);
        CorrectLoop(t, v, q0, ut);

        leftFoot = xformMul(leftFoot, XformWeight(deltaPose.m_GoalArray[0].m_X, up));
        rightFoot = xformMul(rightFoot, XformWeight(deltaPose.m_GoalArray[1].m_X, up));
        if (k >= 2)
            targetGoal = xformMul(targetGoal, XformWeight(deltaPose.m_GoalArray[goal].m_X, ut));

        // A target in a later cycle lies whole laps further on: current time 0.5 and target 2.25
        // without offset add two.
        const float cycles = targetAtStop ? 0.0f : targetWhole - currentWhole;
        if (cycles > 0.0f)
        {
            const xform lap = Rel(mStart, mStop);
            const int n = cycles > static_cast<float>(kMaxTargetCycles) ? kMaxTargetCycles : static_cast<int>(cycles);
            for (int i = 0; i < n; ++i)
                mt = xformMul(mt, lap);
        }
    }

    pose.m_RootX = c;
    for (HumanGoal& g : pose.m_GoalArray)
        g.m_X = xformMul(c, g.m_X);
    motion.m_PrevLeftFootX = xformMul(p, leftFoot);
    motion.m_PrevRightFootX = xformMul(p, rightFoot);

    xform dx;
    if (clip.m_LoopTime)
    {
        // The shorter way round decides. From 0.9 to 0.1 is -0.8, so the motion runs on to the
        // stop and continues from the start; from 0.1 to 0.9 it runs backwards through the start.
        const float d = uc - up;
        if (std::fabs(d) <= 0.5f)
            dx = Rel(mp, mc);
        else if (d < -0.5f)
            dx = Rel(mp, xformMul(mStop, Rel(mStart, mc)));
        else
            dx = Rel(mp, xformMul(mStart, Rel(mStop, mc)));
    }
    else if (input.m_PreviousTime != input.m_Time)
        dx = Rel(mp, mc);
    dx.s = Splat(1.0f);
    RewriteDelta(clip, hasMotionCurves, dx);
    motion.m_DX = dx;
    motion.m_MotionX = mc;

    xform beforeGoal = Rel(mc, mt);
    // Target 0 matches the motion, 1 the root, 2 and above a goal.
    if (k >= 1)
        beforeGoal = xformMul(beforeGoal, t);
    xform target = k >= 2 ? xformMul(beforeGoal, targetGoal) : beforeGoal;

    if (mirrored)
    {
        HumanPoseMirror(pose);
        motion.m_DX = Mirror(motion.m_DX);
        // Copies are needed, since each foot is written from the other.
        const xform oldLeft = motion.m_PrevLeftFootX, oldRight = motion.m_PrevRightFootX;
        motion.m_PrevLeftFootX = MirrorWithTurn(oldRight, kFootTurn);
        motion.m_PrevRightFootX = MirrorWithTurn(oldLeft, kFootTurn);
        // The half turn belongs to the goal alone, so the goal and the transform before it are
        // mirrored separately.
        if (k < 2)
            target = Mirror(target);
        else
            target = xformMul(Mirror(beforeGoal), MirrorWithTurn(targetGoal, goal < 2 ? kFootTurn : kHandTurn));
    }
    motion.m_TargetX = target;
}
} // namespace sarvel
