/*
 * Advances the playback of one legacy clip: its time, its weight fades and the events met on the
 * way. Update adds the scaled step to the unwrapped time, works out the new wrapped time, fires
 * the events in between and then runs the fades, which may end in Stop. Event functions can call
 * back into the state during a step, so the cursor bits in m_Flags and the old wrapped time tell
 * whether one moved it. Init supplies the clip, range and starting clock that Update works from.
 * Changes that affect curve binding or sorting set dirty bits for the component to collect.
 */
#include "Runtime/animation/legacy/AnimationState.h"

#include "Runtime/animation/clips/AnimationEventCall.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/Transform.h"

#include <cmath>
#include <limits>

namespace
{
// Zero has a sign of its own, so coming to a halt counts as a change of direction just as turning
// round does.
int Sign(float x)
{
    return x > 0.0f ? 1 : x < 0.0f ? -1 : 0;
}

// Expects a whole number. fmod keeps the sign of its first operand, so without fabs half-cycle -1
// would give -1.0 and pass for even.
bool IsOdd(double cycle)
{
    return std::fmod(std::fabs(cycle), 2.0) == 1.0;
}
} // namespace

AnimationState::AnimationState() = default;

AnimationState::~AnimationState()
{
    m_ClipLink.Unlink();
    m_Clip = nullptr;
    m_MixingTransforms.clear();
    ReleaseCurves();
    ReleaseTrackedScriptingObject(&m_Scripting);
}

void AnimationState::Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    // kHasEvents starts cleared, so a state without a clip fires nothing; ReadClipRange sets it
    // when the clip has events.
    m_Flags = static_cast<uint16_t>((m_Flags & ~(kClone | kHasEvents)) | (isClone ? kClone : 0));
    if (clip != nullptr)
    {
        m_Clip = clip;
        ReadClipRange();
        clip->GetLegacyUsers().PushBack(m_ClipLink);
        m_Name = name;
    }
    m_BlendMode = kBlend;
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_FadeLength = 0.0f;
    m_EventCursor = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    m_Flags &= static_cast<uint16_t>(~(kFading | kEnabled | kStopWhenFaded | kQueuedClone | kAutoFadeOutStarted |
                                       kMarkedForRemoval | kCursorMask));
    // Must follow the range and the speed, since the stop time is derived from both.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    // With a range of 1 to 3 and a clamping mode, time 0 wraps to 1, so the state starts inside
    // its range.
    m_WrappedTime = WrapTime(0.0f);
    SetCursorState(kCursorSeek);
    m_DirtyBits = kRebindCurves | kResortStates;
}

void AnimationState::ReadClipRange()
{
    const std::pair<float, float> range = m_Clip->GetRange();
    m_RangeStart = range.first;
    m_RangeStop = range.second;
    if (m_Clip->HasEvents())
        m_Flags |= kHasEvents;
    else
        m_Flags &= static_cast<uint16_t>(~kHasEvents);
}

void AnimationState::ClipChanged()
{
    if (m_Clip != nullptr)
        ReadClipRange();
    m_DirtyBits |= kRebindCurves;
}

void AnimationState::ClipDestroyed()
{
    // The range keeps its last values. With a null clip Update still advances the time but skips
    // the events.
    m_Clip = nullptr;
    m_Flags &= static_cast<uint16_t>(~kHasEvents);
    m_DirtyBits |= kRebindCurves;
}

// Time.

float AnimationState::WrapTime(float t) const
{
    return WrapTimeInRange(t, m_RangeStart, m_RangeStop, m_WrapMode);
}

float WrapTimeInRange(float t, float start, float stop, int wrapMode)
{
    // The stop time itself is not inside: loop takes it on to start, while ping-pong and the
    // clamping modes keep it at stop.
    if (start <= t && t < stop)
        return t;
    const float length = stop - start;
    switch (wrapMode)
    {
    case AnimationState::kWrapOnce:
    case AnimationState::kWrapClampForever:
        return t >= stop ? stop : start;
    case AnimationState::kWrapLoop:
        // A range of one key time has no length to wrap over.
        if (!(length > 0.0f))
            return start;
        // Range 1 to 3, t = 6: 5 past the start, less two whole lengths, gives 2. floor rounds
        // down, so times before the start wrap into the range too.
        return start + (t - start) - length * std::floor((t - start) / length);
    case AnimationState::kWrapPingPong:
    {
        if (!(length > 0.0f))
            return start;
        const float a = t - start;
        // A full period is two lengths, and the distance from its middle is taken off the stop.
        // Range 0 to 2: t = 3 gives 2 - |3 - 2| = 1 on the way back, and t = 5 gives 1 on the way
        // forward again.
        return start + length - std::fabs(a - 2.0f * length * std::floor(a / (2.0f * length)) - length);
    }
    default:
        return t;
    }
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = WrapTime(time);
    // The cursor no longer matches the position, so the next firing searches for it again.
    // FireEvents also reads this state as the sign that an event function moved the time.
    SetCursorState(kCursorSeek);
}

// Divides the unwrapped time by the stop time, not by the length of the range: stop 2 and time 3
// give 1.5. An empty range gives 0.
float AnimationState::GetNormalizedTime() const
{
    if (!(m_RangeStop > m_RangeStart) || m_RangeStop == 0.0f)
        return 0.0f;
    return static_cast<float>(m_Time / m_RangeStop);
}

void AnimationState::SetNormalizedTime(float time)
{
    SetTime(time * m_RangeStop);
}

float AnimationState::GetNormalizedSpeed() const
{
    return m_RangeStop != 0.0f ? m_Speed / m_RangeStop : 0.0f;
}

void AnimationState::SetNormalizedSpeed(float speed)
{
    m_Speed = m_EffectiveSpeed = speed * m_RangeStop;
}

// Depends on the sign of the speed, the wrap mode and the range. Looping, ping-pong and
// clamp-forever states get an infinite stop time, as they do not end by themselves.
void AnimationState::UpdateStopTime()
{
    const bool forward = m_Speed >= 0.0f;
    if (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce)
        m_StopTime = forward ? m_RangeStop : m_RangeStart;
    else
        m_StopTime = forward ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(static_cast<float>(m_Time));
    UpdateStopTime();
}

void AnimationState::SetSpeed(float speed)
{
    // Held means an event function halted the state at the event under the cursor. That event has
    // already fired, so on restart the cursor steps past it instead of seeking, which would find
    // it again.
    if (GetCursorState() == kCursorHeld)
    {
        if (speed != 0.0f)
        {
            int direction = speed > 0.0f ? 1 : -1;
            const float length = m_RangeStop - m_RangeStart;
            // In odd half-cycles of ping-pong, clip time runs against the speed. With range 0 to 2
            // and time 3 the half-cycle is 1, so a positive speed moves the cursor down.
            if (m_WrapMode == kWrapPingPong && length > 0.0f &&
                IsOdd(std::floor((m_Time - m_RangeStart) / length)))
                direction = -direction;
            SetCursorState(kCursorValid);
            m_EventCursor += direction;
        }
    }
    else if (Sign(speed) != Sign(m_Speed))
        SetCursorState(kCursorSeek);
    // Writing the effective speed too lets FireEvents notice a turn made inside an event function,
    // and replaces a speed given by a synchronised layer.
    m_Speed = m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::SetEnabled(bool enabled)
{
    // A state switched back on does not catch up on the time it was off.
    if (enabled && !IsEnabled())
        m_LastGlobalTime = GetGameClock().GetCurTime();
    if (enabled)
        m_Flags |= kEnabled;
    else
        m_Flags &= static_cast<uint16_t>(~kEnabled);
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared below: a queued clone is marked for removal only if it was
    // still enabled.
    if (IsEnabled() && IsQueuedClone())
        m_Flags |= kMarkedForRemoval;
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    m_Flags &= static_cast<uint16_t>(~(kFading | kEnabled | kStopWhenFaded));
    SetCursorState(kCursorSeek);
}

void AnimationState::SetLayer(int layer)
{
    m_Layer = layer;
    m_DirtyBits |= kResortStates;
}

// Fades.

void AnimationState::SetWeightImmediate(float weight)
{
    // Unlike SetWeight, this also drops a fade in progress, which would otherwise carry the weight
    // on towards its old target.
    m_Weight = weight;
    m_Flags &= static_cast<uint16_t>(~(kFading | kStopWhenFaded | kAutoFadeOutStarted));
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFaded)
{
    const float difference = target - m_Weight;
    // Weight per second: from 0.25 to 1 in 0.5 seconds is 1.5. Lengths up to a millisecond get a
    // speed so high that the fade is over in practically one step.
    float speed = static_cast<double>(length) > 0.001 ? difference / length : difference * 100000.0f;
    // Towards the same target: the faster of the two fades stays.
    if (IsFading() && std::fabs(m_TargetWeight - target) < 0.0001f && std::fabs(m_FadeSpeed) > std::fabs(speed))
        speed = m_FadeSpeed;
    // A weight already at its target gives speed 0, and FadeStep would never see that fade end.
    // The large positive speed overshoots on the next forward step, which ends it.
    if (std::fabs(speed) < 0.0001f)
        speed = 100000.0f;
    m_Flags &= static_cast<uint16_t>(~(kFading | kStopWhenFaded | kAutoFadeOutStarted));
    m_Flags |= kFading;
    if (stopWhenFaded)
        m_Flags |= kStopWhenFaded;
    m_TargetWeight = target;
    m_FadeSpeed = speed;
}

bool AnimationState::FadeStep(float dt, bool immediate)
{
    m_Weight += m_FadeSpeed * dt;
    // The fade ends once the weight has gone strictly past the target, and the overshoot is then
    // cut back. A weight that lands exactly on the target ends on a later step.
    const bool ended = immediate || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                       (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!ended)
        return false;
    m_Weight = m_TargetWeight;
    m_Flags &= static_cast<uint16_t>(~(kFading | kAutoFadeOutStarted));
    if ((m_Flags & kStopWhenFaded) == 0)
        return false;
    // Saved before Stop rewinds the wrapped time; BeginFinalSample poses the state from it.
    m_TimeAtStop = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float delta)
{
    bool stopped = false;
    // Only the modes with a finite stop time fade out by themselves, and the flag keeps the fade
    // from being started again on every step.
    if ((m_Flags & kAutoFadeOutStarted) == 0 && (m_WrapMode == kWrapDefault || m_WrapMode == kWrapOnce))
    {
        // How far the time already is into the fade-out window. Stop 2, fade length 0.5 and time
        // 1.75 give 0.25; playing backward, stop 0 and time 0.3 give 0.2.
        const float past = m_Speed >= 0.0f
                               ? static_cast<float>(m_Time - (static_cast<double>(m_StopTime) - m_FadeLength))
                               : static_cast<float>((static_cast<double>(m_StopTime) + m_FadeLength) - m_Time);
        if (past > 0.0f)
        {
            FadeTo(0.0f, m_FadeLength, true);
            // Set after FadeTo, which clears it, and before FadeStep, which clears it again when
            // the fade ends.
            m_Flags |= kAutoFadeOutStarted;
            // With no fade length the state drops to weight 0 and stops in this same step.
            stopped = FadeStep(past, m_FadeLength == 0.0f);
        }
    }
    if (IsFading())
        return FadeStep(delta, false);
    return stopped;
}

bool AnimationState::Update(double globalTime, Animation& component)
{
    const float delta = static_cast<float>(globalTime - m_LastGlobalTime);
    m_LastGlobalTime = globalTime;
    const float dt = delta * m_EffectiveSpeed;
    if (dt != 0.0f)
    {
        const double oldTime = m_Time;
        const float oldWrapped = m_WrappedTime;
        m_Time += dt;
        const float start = m_RangeStart, stop = m_RangeStop;
        // Held apart from m_WrappedTime until the events have fired, because SeekCursor and
        // FireEvents read that field as the position before the step.
        float wrapped;
        switch (m_WrapMode)
        {
        case kWrapDefault:
            // Not wrapped at all: the time runs on past the range until the automatic fade-out
            // stops the state.
            wrapped = oldWrapped + dt;
            break;
        case kWrapOnce:
        case kWrapClampForever:
            wrapped = std::min(std::max(static_cast<float>(m_Time), start), stop);
            break;
        case kWrapLoop:
            // Inside the range the step is simply added. Over either end the position is computed
            // afresh from m_Time: range 0 to 2, time 1.75 and step 0.5 give 2.25, which wraps to
            // 0.25.
            if (oldWrapped + dt >= stop || oldWrapped + dt < start)
            {
                const double length = static_cast<double>(stop) - start;
                wrapped = length > 0.0 ? start + static_cast<float>((m_Time - start) -
                                                                    length * std::floor((m_Time - start) / length))
                                       : start;
            }
            else
                wrapped = oldWrapped + dt;
            break;
        case kWrapPingPong:
            wrapped = WrapTime(static_cast<float>(m_Time));
            break;
        default:
            ErrorString("Unknown wrapMode");
            wrapped = oldWrapped + dt;
            break;
        }
        const bool reached =
            !HasEvents() || m_Clip == nullptr || FireStepEvents(oldTime, oldWrapped, dt, wrapped, component);
        // An event function that moved the state keeps its own position.
        if (reached)
            m_WrappedTime = wrapped;
    }
    // Fades take the unscaled delta, so their pace does not follow the speed and a state at speed
    // 0 still fades.
    return UpdateFading(delta);
}

// Must be paired with EndFinalSample before it is called again, as there is room for one saved
// time and weight. Stop has disabled the state, so it is enabled just for the sample.
void AnimationState::BeginFinalSample()
{
    m_SavedWrappedTime = m_WrappedTime;
    m_SavedWeight = m_Weight;
    m_WrappedTime = m_TimeAtStop;
    // Just above the playing threshold: the stopped state still samples.
    uint32_t bits = 0x38D1ECC8u;
    // Copying the bits sets the exact float value without reading an integer through a float
    // pointer.
    __builtin_memcpy(&m_Weight, &bits, sizeof(bits));
    m_Flags |= kEnabled;
}

void AnimationState::EndFinalSample()
{
    m_WrappedTime = m_SavedWrappedTime;
    m_Weight = m_SavedWeight;
    m_Flags &= static_cast<uint16_t>(~kEnabled);
}

// Mixing transforms.

void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
    // emplace leaves an existing entry alone, so adding a transform twice keeps the first
    // recursive setting.
    m_MixingTransforms.emplace(transform.GetInstanceID(), recursive);
    m_DirtyBits |= kRebindCurves;
}

void AnimationState::RemoveMixingTransform(Transform& transform)
{
    if (m_MixingTransforms.erase(transform.GetInstanceID()) == 0)
        ErrorString(FormatString("RemoveMixingTransform couldn't find transform '%s' in a list of mixing transforms. "
                                 "You can only remove transforms that have been added through AddMixingTransform",
                                 transform.GetName()));
    m_DirtyBits |= kRebindCurves;
}

bool AnimationState::ShouldUseCurve(Transform& transform) const
{
    // An empty list means no limit, so removing the last mixing transform lets the state drive
    // every curve again.
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& [instanceID, recursive] : m_MixingTransforms)
    {
        if (instanceID == transform.GetInstanceID())
            return true;
        if (!recursive)
            continue;
        // Entries are instance IDs, not pointers. One that no longer leads to a Transform gives
        // null and is passed over.
        const Transform* mixing = dynamic_cast<Transform*>(Object::FindObjectByInstanceID(instanceID));
        if (mixing != nullptr && transform.IsChildOf(mixing))
            return true;
    }
    return false;
}

// Curves.

void AnimationState::ReleaseCurves()
{
    // A table shared from another state is just dropped here; its owner frees it.
    if ((m_Flags & kOwnsCurves) != 0 && m_Curves != nullptr)
        VELTO_FREE(kMemAnimation, m_Curves);
    m_Curves = nullptr;
    m_CurveCount = 0;
    m_Flags &= static_cast<uint16_t>(~kOwnsCurves);
}

void AnimationState::AllocateCurves(size_t count)
{
    ReleaseCurves();
    if (count == 0)
        return;
    m_Curves = static_cast<const void**>(VELTO_MALLOC_ALIGNED(kMemAnimation, sizeof(void*) * count, alignof(void*)));
    for (size_t i = 0; i < count; ++i)
        m_Curves[i] = nullptr;
    m_CurveCount = count;
    m_Flags |= kOwnsCurves;
}

void AnimationState::ShareCurves(AnimationState& source)
{
    ReleaseCurves();
    // kOwnsCurves stays clear after ReleaseCurves, so the table remains the source's to free, and
    // SetCurve on either state writes to the same slots.
    m_Curves = source.m_Curves;
    m_CurveCount = source.m_CurveCount;
}

void AnimationState::ForgetSharedCurves(const AnimationState& source)
{
    // Recognises the shared table by its address, so it must run before the source frees or
    // replaces its own.
    if ((m_Flags & kOwnsCurves) == 0 && m_Curves != nullptr && m_Curves == source.m_Curves)
    {
        m_Curves = nullptr;
        m_CurveCount = 0;
    }
}

// Events.

void AnimationState::SeekCursor(bool forward)
{
    // Needs a clip, and events sorted by time. Both searches include an event at the current time:
    // with events at 0.5, 1 and 1 and time 1, forward finds index 1 and backward finds index 2.
    const AnimationClip::Events& events = m_Clip->GetEvents();
    const int count = static_cast<int>(events.size());
    int found = -1;
    if (forward)
    {
        for (int i = 0; i < count && found < 0; ++i)
            if (events[i].time >= m_WrappedTime)
                found = i;
    }
    else
    {
        for (int i = count - 1; i >= 0 && found < 0; --i)
            if (events[i].time <= m_WrappedTime)
                found = i;
    }
    if (found < 0)
    {
        // Later steps return at once in this state, until a seek or a wrap over the range's end
        // resets the cursor.
        SetCursorState(kCursorNoFurtherEvent);
        return;
    }
    m_EventCursor = found;
    SetCursorState(kCursorValid);
}

bool AnimationState::FireEvents(float toTime, bool forward, Animation& component, float rangeStart, double baseTime,
                                bool mirrored)
{
    if (GetCursorState() == kCursorSeek)
        SeekCursor(forward);
    if (GetCursorState() != kCursorValid)
        return true;
    const float startWrapped = m_WrappedTime;
    // The clip and the event count are checked on each pass, since an event function may have
    // changed them.
    while (m_Clip != nullptr && m_EventCursor >= 0 &&
           m_EventCursor < static_cast<int>(m_Clip->GetEvents().size()))
    {
        AnimationEvent& event = m_Clip->GetEventsForFiring()[static_cast<size_t>(m_EventCursor)];
        // Copied before the call, as the function may change the event list and leave the
        // reference stale.
        const float eventTime = event.time;
        // An event exactly at toTime fires now; the cursor then moves past it, so the next step
        // does not repeat it.
        if (forward ? eventTime > toTime : eventTime < toTime)
            break;
        const float speedBefore = m_EffectiveSpeed;
        FireAnimationEvent(event, this, component);
        // The function turned the state round at this event: it plays on
        // from here without firing the event again.
        if (Sign(m_EffectiveSpeed) != Sign(speedBefore) && m_WrappedTime == startWrapped)
        {
            const float offset = eventTime - rangeStart;
            // Rebuilds the unwrapped time at the event. In the second half-cycle of a 0 to 2
            // ping-pong the base is 4 and mirrored is set, so an event at 1.5 gives 2.5.
            m_Time = static_cast<float>(mirrored ? baseTime - offset : baseTime + offset);
            m_WrappedTime = eventTime;
            // The cursor stays on this event, and SetSpeed moves it on when the state starts
            // again.
            if (m_EffectiveSpeed == 0.0f)
                SetCursorState(kCursorHeld);
            else
            {
                m_EventCursor += forward ? -1 : 1;
                SetCursorState(kCursorValid);
            }
            return false;
        }
        // The function called SetTime or Stop. Returning false keeps Update from overwriting the
        // new position.
        if (GetCursorState() == kCursorSeek)
            return false;
        m_EventCursor += forward ? 1 : -1;
    }
    return true;
}

bool AnimationState::FireStepEvents(double oldTime, float oldWrapped, float dt, float newWrapped,
                                    Animation& component)
{
    const bool forward = m_EffectiveSpeed >= 0.0f;
    const float start = m_RangeStart, stop = m_RangeStop;
    const int lastEvent = static_cast<int>(m_Clip->GetEvents().size()) - 1;
    switch (m_WrapMode)
    {
    case kWrapOnce:
    case kWrapClampForever:
        return FireEvents(static_cast<float>(m_Time), forward, component, start, start, false);
    case kWrapLoop:
    {
        // The unwrapped time at which the old cycle began: time 5.5 at wrapped time 1.5 in a range
        // from 0 gives 4.
        const double oldBase = oldTime - (oldWrapped - start);
        const double newBase = m_Time - (newWrapped - start);
        if (oldWrapped + dt >= stop)
        {
            // A step over the end fires in two parts: up to the stop with the old cycle's base,
            // then from the first event with the new one's.
            if (!FireEvents(stop, true, component, start, oldBase, false))
                return false;
            m_EventCursor = 0;
            SetCursorState(kCursorValid);
            return FireEvents(newWrapped, true, component, start, newBase, false);
        }
        if (oldWrapped + dt < start)
        {
            if (!FireEvents(start, false, component, start, oldBase, false))
                return false;
            m_EventCursor = lastEvent;
            SetCursorState(kCursorValid);
            return FireEvents(newWrapped, false, component, start, newBase, false);
        }
        return FireEvents(newWrapped, forward, component, start, oldBase, false);
    }
    case kWrapPingPong:
    {
        const double length = static_cast<double>(stop) - start;
        if (!(length > 0.0))
            return FireEvents(newWrapped, forward, component, start, start, false);
        // Half-cycles are numbered from the range start. With range 0 to 2, a step from 1.5 to 2.5
        // goes from half 0 to half 1: events fire up to 2, then back down to 1.5.
        const double oldHalf = std::floor((oldTime - start) / length);
        const double newHalf = std::floor((m_Time - start) / length);
        // The unwrapped time of the range start of a half-cycle, and whether
        // clip time runs backward in it.
        auto baseOf = [&](double half) { return start + (IsOdd(half) ? half + 1.0 : half) * length; };
        // Even half-cycles run with the speed, odd ones against it.
        const bool clipForward = forward != IsOdd(newHalf);
        if (oldHalf == newHalf)
            return FireEvents(newWrapped, clipForward, component, start, baseOf(newHalf), IsOdd(newHalf));
        const AnimationClip::Events& events = m_Clip->GetEvents();
        if (clipForward)
        {
            if (!FireEvents(start, false, component, start, baseOf(oldHalf), IsOdd(oldHalf)))
                return false;
            // The turning event fired at the end of the old half-cycle.
            m_EventCursor = events.front().time == start ? 1 : 0;
            SetCursorState(kCursorValid);
            return FireEvents(newWrapped, true, component, start, baseOf(newHalf), IsOdd(newHalf));
        }
        if (!FireEvents(stop, true, component, start, baseOf(oldHalf), IsOdd(oldHalf)))
            return false;
        // The same at the upper turn: with events at 0.5 and 2 in a range of 0 to 2, the one at 2
        // has just fired, so the way down starts at index 0.
        m_EventCursor = events.back().time == stop ? lastEvent - 1 : lastEvent;
        SetCursorState(kCursorValid);
        return FireEvents(newWrapped, false, component, start, baseOf(newHalf), IsOdd(newHalf));
    }
    default:
        return FireEvents(newWrapped, forward, component, start, start, false);
    }
}
