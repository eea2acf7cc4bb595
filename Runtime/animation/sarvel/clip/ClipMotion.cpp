/*
 * Turns clip curves into transforms, human poses and the motion between two times. ComputeClipTime
 * maps a normalized time into the clip's range, the m_IndexArray slots say which curves to sample
 * there, and ProjectMotion applies the clip's root settings to the result.
 * EvaluateClipGenericMotion joins these steps and handles loops that wrap. The sampling functions
 * share the caller's ClipMemory, which they move to the time they are given, so the order of calls
 * affects how much of the stream is read again.
 */
#include "Runtime/animation/sarvel/clip/ClipMotion.h"

#include <cmath>

namespace sarvel
{
namespace
{
// These offsets must agree with the order of m_IndexArray. Goals start at 14 in strides of 7,
// which leaves room for four before the body muscles at 42.
constexpr uint32_t kMotionSlot = 0;
constexpr uint32_t kRootSlot = 7;
constexpr uint32_t kGoalSlot = 14;
constexpr uint32_t kGoalSlotStride = 7;
constexpr uint32_t kBodyMuscleSlot = 42;
constexpr uint32_t kLeftHandSlot = 94;
constexpr uint32_t kRightHandSlot = 114;

// Seven consecutive slots (t xyz, q xyzw) as a transform; an absent value
// is 0, an absent w 1.
template <class Value>
xform SlotsToX(const ClipMuscleConstant& constant, uint32_t first, Value value)
{
    float lane[7];
    for (uint32_t i = 0; i < 7; ++i)
    {
        const int32_t index = constant.m_IndexArray[first + i];
        // The default w of 1 makes a rotation with no curves the identity, where four zeros could
        // not be normalized.
        lane[i] = index < 0 ? (i == 6 ? 1.0f : 0.0f) : value(static_cast<uint32_t>(index));
    }
    // Components are sampled independently, so the quaternion is generally not of unit length
    // until normalized. The slots carry no scale, so it is set to 1.
    return xform(float4(lane[0], lane[1], lane[2], 0.0f), normalize4(float4(lane[3], lane[4], lane[5], lane[6])),
                 Splat(1.0f));
}

xform SampleSlotsX(const ClipMuscleConstant& constant, ClipMemory& memory, float time, uint32_t first)
{
    const Clip& clip = *constant.m_Clip;
    // Up to seven curves are sampled at one time value, so only the first streamed one moves the
    // stream; the others find the time already cached.
    return SlotsToX(constant, first,
                    [&](uint32_t curve) { return SampleClipCurve(clip, &time, memory, curve); });
}

template <class Value>
void FillHumanPose(const ClipMuscleConstant& constant, Value value, HumanPose& pose)
{
    auto scalar = [&](uint32_t slot) {
        const int32_t index = constant.m_IndexArray[slot];
        return index < 0 ? 0.0f : value(static_cast<uint32_t>(index));
    };
    pose.m_RootX = SlotsToX(constant, kRootSlot, value);
    for (uint32_t g = 0; g < kHumanGoalCount; ++g)
    {
        const xform x = SlotsToX(constant, kGoalSlot + kGoalSlotStride * g, value);
        // Only translation and rotation are written, so the goal's scale keeps whatever value the
        // pose had.
        pose.m_GoalArray[g].m_X.t = x.t;
        pose.m_GoalArray[g].m_X.q = x.q;
    }
    for (uint32_t i = 0; i < kHumanMuscleCount; ++i)
        pose.m_DoFArray[i] = scalar(kBodyMuscleSlot + i);
    for (uint32_t i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = scalar(kLeftHandSlot + i);
        pose.m_RightHandPose.m_DoFArray[i] = scalar(kRightHandSlot + i);
    }
}

// A motion transform as the clip's root settings see it against the
// reference start: yaw only, parts pinned to the start or taken relative
// to it, the offset and level added.
xform ProjectMotion(const ClipMuscleConstant& c, const xform& x, const xform& start, float4 scale)
{
    float4 q = YawOf(c.m_LoopBlendOrientation ? start.q : x.q);
    // When the orientation is also pinned to the start, the two yaws cancel and only the offset
    // below remains.
    if (c.m_KeepOriginalOrientation)
        q = qmul(q, qconj(YawOf(start.q)));
    q = normalize4(qmul(q, YawRotation(c.m_OrientationOffsetY)));
    // With x at 1.2, start at 1.0 and level 0.1, the height is 1.3 with no flags, 1.1 when pinned
    // to the start, 0.3 when taken relative to it and 0.1 with both.
    const float y = (c.m_LoopBlendPositionY ? start.t.y() : x.t.y()) -
                    (c.m_KeepOriginalPositionY ? start.t.y() : 0.0f) + c.m_Level;
    float px = c.m_LoopBlendPositionXZ ? start.t.x() : x.t.x();
    float pz = c.m_LoopBlendPositionXZ ? start.t.z() : x.t.z();
    if (c.m_KeepOriginalPositionXZ)
    {
        px -= start.t.x();
        pz -= start.t.z();
    }
    return xform(float4(px, y, pz, 0.0f), q, scale);
}

xform ProjectMotion(const ClipMuscleConstant& c, const xform& x)
{
    return ProjectMotion(c, x, c.m_MotionStartX, Splat(1.0f));
}

// The body root with its height taken down to the lower foot when that is
// below it.
xform HeightFromFeet(const xform& root, const xform& leftFoot, const xform& rightFoot)
{
    // The feet are held relative to the root, so they must be multiplied by it before their
    // heights can be compared with the root's.
    const float left = xformMul(root, leftFoot).t.y();
    const float right = xformMul(root, rightFoot).t.y();
    xform x = root;
    x.t = float4(root.t.x(), std::fmin(root.t.y(), std::fmin(left, right)), root.t.z(), root.t.w());
    return x;
}
} // namespace

float4 YawOf(float4 q)
{
    // A half turn about a horizontal axis holds no yaw: keep it finite.
    if (q.y() == 0.0f && q.w() == 0.0f)
        return IdentityQuaternion();
    // Dropping x and z keeps just the turn about the vertical axis, but shortens the quaternion,
    // so it is normalized again.
    return normalize4(float4(0.0f, q.y(), 0.0f, q.w()));
}

float4 YawRotation(float degrees)
{
    if (degrees == 0.0f)
        return IdentityQuaternion();
    // Lies just under a quarter turn, where the tangent grows without bound. As a half angle it
    // limits the rotation to just under 180 degrees either way.
    constexpr float kLimit = 1.5707954f;
    const float half = std::fmin(std::fmax(degrees * static_cast<float>(M_PI) / 360.0f, -kLimit), kLimit);
    // Scaling (sin, cos) of the half angle by 1/cos gives (tan, 1), and normalizing undoes that.
    // For 90 degrees the tangent is 1, so y and w both become about 0.707.
    return normalize4(float4(0.0f, std::tan(half), 0.0f, 1.0f));
}

float ComputeClipTime(float normalizedTime, float start, float stop, float cycleOffset, bool loop, bool reverse,
                      float& position, float& cycles)
{
    float whole;
    const float fraction = std::modf(normalizedTime + cycleOffset, &whole);
    cycles = whole;
    // The cycle offset moves only a looping clip; otherwise normalizedTime alone is clamped to
    // 0..1, though cycles still includes the offset.
    float u = loop ? fraction : std::fmin(std::fmax(normalizedTime, 0.0f), 1.0f);
    if (reverse)
        u = 1.0f - u;
    position = u;
    // Looping from 2 to 4 with normalized time 1.6 and offset 0.25, the sum 1.85 gives u = 0.85
    // and a time of 3.7, or u = 0.15 and 2.3 in reverse.
    return start + (stop - start) * u;
}

void EvaluateClipMotionX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    out = SampleSlotsX(constant, memory, time, kMotionSlot);
}

void EvaluateClipRootX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    out = SampleSlotsX(constant, memory, time, kRootSlot);
}

void EvaluateClipGoalX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time,
                       uint32_t goal)
{
    out = SampleSlotsX(constant, memory, time, kGoalSlot + kGoalSlotStride * goal);
}

bool HasMotionCurves(const ClipMuscleConstant& constant)
{
    for (uint32_t i = 0; i < 7; ++i)
        if (constant.m_IndexArray[kMotionSlot + i] != -1)
            return true;
    return false;
}

void ValuesToHumanPose(const ClipMuscleConstant& constant, const float* values, HumanPose& pose)
{
    // Values are indexed by curve number, the order in which SampleClip writes them.
    FillHumanPose(constant, [values](uint32_t k) { return values[k]; }, pose);
}

void ValueDeltasToHumanPose(const ClipMuscleConstant& constant, const ValueDelta* pairs, HumanPose& pose)
{
    FillHumanPose(constant, [pairs](uint32_t k) { return pairs[k].m_Start; }, pose);
}

void EvaluateClipGenericMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                               MotionOutput& output, ClipMemory& memory)
{
    // Both results are reset before the early return, so a clip without motion does not leave
    // those of an earlier call behind.
    output.m_DX = xform();
    output.m_MotionX = xform();
    if (constant.m_IndexArray[kMotionSlot] == -1)
        return;
    const float offset = constant.m_CycleOffset + input.m_CycleOffset;
    float previousU, currentU, cycles;
    const float previousTime = ComputeClipTime(input.m_PreviousTime, constant.m_StartTime, constant.m_StopTime,
                                               offset, constant.m_LoopTime, input.m_Reverse, previousU, cycles);
    const float currentTime = ComputeClipTime(input.m_Time, constant.m_StartTime, constant.m_StopTime, offset,
                                              constant.m_LoopTime, input.m_Reverse, currentU, cycles);
    xform previous, current;
    // Sampling the earlier time first lets the stream read straight on in forward play; the
    // opposite order would restart it between the two samples.
    EvaluateClipMotionX(previous, constant, memory, previousTime);
    EvaluateClipMotionX(current, constant, memory, currentTime);
    const xform projectedPrevious = ProjectMotion(constant, previous);
    const xform projectedCurrent = ProjectMotion(constant, current);
    output.m_MotionX = projectedCurrent;

    if (!constant.m_LoopTime)
    {
        if (input.m_Time != input.m_PreviousTime)
            output.m_DX = xformInvMul(projectedPrevious, projectedCurrent);
        return;
    }
    const float d = currentU - previousU;
    // A jump of more than half a cycle is taken as a wrap, so a step is expected to cover no more
    // than that. Going from 0.9 to 0.1 gives -0.8 and counts as passing the end.
    if (std::fabs(d) <= 0.5f)
    {
        if (currentU != previousU)
            output.m_DX = xformInvMul(projectedPrevious, projectedCurrent);
        return;
    }
    // The boundaries get the same projection as the samples, otherwise the differences below would
    // mix two frames of reference.
    const xform start = ProjectMotion(constant, constant.m_MotionStartX);
    const xform stop = ProjectMotion(constant, constant.m_MotionStopX);
    // Across the wrap: to the cycle's end, then on from its start.
    const xform& leave = d < 0.0f ? stop : start;
    const xform& enter = d < 0.0f ? start : stop;
    // With plain offsets, previous 9, stop 10, start 0 and current 1, the parts are 1 and 1,
    // giving 2 where a direct difference would give -8.
    output.m_DX = xformMul(xformInvMul(projectedPrevious, leave), xformInvMul(enter, projectedCurrent));
}

xform ComputeBodyMotionStartX(const ClipMuscleConstant& constant)
{
    // Applies the same foot adjustment as DeriveBodyMotionX, so a start taken from here can be
    // compared with the body it derives.
    return constant.m_HeightFromFeet
               ? HeightFromFeet(constant.m_StartX, constant.m_LeftFootStartX, constant.m_RightFootStartX)
               : constant.m_StartX;
}

xform DeriveBodyMotionX(const ClipMuscleConstant& constant, const xform& body, const xform& leftFoot,
                        const xform& rightFoot, const xform& start)
{
    const xform x = constant.m_HeightFromFeet ? HeightFromFeet(body, leftFoot, rightFoot) : body;
    // Uses the caller's start in place of m_MotionStartX and keeps the body's own scale instead of
    // 1.
    return ProjectMotion(constant, x, start, body.s);
}

void EvaluateClipPreviousHumanX(const ClipMuscleConstant& constant, const ClipMuscleInput& input,
                                MotionOutput& output, ClipMemory& memory)
{
    float position, cycles;
    const float time = ComputeClipTime(input.m_PreviousTime, constant.m_StartTime, constant.m_StopTime,
                                       constant.m_CycleOffset + input.m_CycleOffset, constant.m_LoopTime,
                                       input.m_Reverse, position, cycles);
    // The root and both feet are sampled at one time and stored as they are, without
    // ProjectMotion. Goals 0 and 1 are the left and right foot.
    EvaluateClipRootX(output.m_PrevRootX, constant, memory, time);
    EvaluateClipGoalX(output.m_PrevLeftFootX, constant, memory, time, 0);
    EvaluateClipGoalX(output.m_PrevRightFootX, constant, memory, time, 1);
}
} // namespace sarvel
