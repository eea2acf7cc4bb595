#pragma once
// The playback state of one clip inside a legacy Animation component: its
// time (unwrapped, and wrapped into the clip's range by the wrap mode),
// speed, weight and fade, layer, blend mode, the transforms it is limited
// to, and the cursor into its clip's events. The component owns its
// states; scripts reach one through its tracked managed object, which
// loses its pointer when the state goes.

#include "Runtime/Mono/wrappers/TrackedScriptingObject.h"
#include "Runtime/animation/clips/AnimationClip.h"

#include <map>
#include <string>

class Animation;
/// t wrapped into [start, stop] by a wrap mode: once and clamp forever
/// clamp, loop repeats, ping-pong runs back and forth; other modes keep t.
float WrapTimeInRange(float t, float start, float stop, int wrapMode);

class AnimationState;
class Transform;

/// The state's place in its clip's list of legacy users.
class AnimationStateClipLink : public ClipUserLink
{
public:
    explicit AnimationStateClipLink(AnimationState& owner) : m_Owner(owner) {}
    AnimationState& GetOwner() const { return m_Owner; }

private:
    AnimationState& m_Owner;
};

class AnimationState
{
public:
    enum Flag : uint16_t
    {
        kFading = 0x001,
        kEnabled = 0x002,
        kStopWhenFaded = 0x004,
        kQueuedClone = 0x008,
        kOwnsCurves = 0x010,
        kAutoFadeOutStarted = 0x020,
        kMarkedForRemoval = 0x040,
        kHasEvents = 0x080,
        kClone = 0x100,
        kCursorMask = 0x600,
    };
    /// The event cursor's state.
    enum CursorState : uint16_t
    {
        kCursorValid = 0x000,
        kCursorSeek = 0x200,
        kCursorNoFurtherEvent = 0x400,
        kCursorHeld = 0x600,
    };
    enum WrapMode
    {
        kWrapDefault = 0,
        kWrapOnce = 1,
        kWrapLoop = 2,
        kWrapPingPong = 4,
        kWrapClampForever = 8,
    };
    enum BlendMode
    {
        kBlend = 0,
        kAdditive = 1,
    };
    enum DirtyBit
    {
        kRebindCurves = 1,
        kResortStates = 2,
    };
    /// Weight a state needs to count as playing.
    static constexpr float kWeightEpsilon = 0.0001f;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);

    // Time.
    void SetTime(float time);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    /// The wrap of t into the clip's range by the wrap mode.
    float WrapTime(float t) const;
    float GetNormalizedTime() const;
    void SetNormalizedTime(float time);
    float GetLength() const { return m_RangeStop; }
    float GetRangeStart() const { return m_RangeStart; }
    float GetStopTime() const { return m_StopTime; }

    // Speed and wrap mode.
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    /// The speed a synchronised layer gives the next step.
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    float GetNormalizedSpeed() const;
    void SetNormalizedSpeed(float speed);
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }

    // Weight and fades.
    float GetWeight() const { return m_Weight; }
    /// Stored as is; a fade in progress goes on from it.
    void SetWeight(float weight) { m_Weight = weight; }
    void SetWeightImmediate(float weight);
    void FadeTo(float target, float length, bool stopWhenFaded);
    float GetFadeLength() const { return m_FadeLength; }
    void SetFadeLength(float length) { m_FadeLength = length; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }

    // Playing.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    void Stop();
    /// One time step to the global time; true when the state stopped in it.
    bool Update(double globalTime, Animation& component);
    /// The last wrapped time before an automatic stop.
    float GetTimeAtStop() const { return m_TimeAtStop; }
    /// For the final sample of a state that stopped: its stop pose, then back.
    void BeginFinalSample();
    void EndFinalSample();

    // Layer, blend mode, names.
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer);
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    bool IsClone() const { return (m_Flags & kClone) != 0; }
    bool IsQueuedClone() const { return (m_Flags & kQueuedClone) != 0; }
    void SetQueuedClone() { m_Flags |= kQueuedClone; }
    bool IsMarkedForRemoval() const { return (m_Flags & kMarkedForRemoval) != 0; }
    void MarkForRemoval() { m_Flags |= kQueuedClone | kMarkedForRemoval; }

    // The clip.
    AnimationClip* GetClip() const { return m_Clip; }
    bool HasEvents() const { return (m_Flags & kHasEvents) != 0; }
    /// The clip changed: its range and events are read again.
    void ClipChanged();
    /// The clip is going: the state plays nothing.
    void ClipDestroyed();

    // Dirty bits moved into the component.
    int TakeDirtyBits()
    {
        const int bits = m_DirtyBits;
        m_DirtyBits = 0;
        return bits;
    }
    void SetDirtyBits(int bits) { m_DirtyBits = bits; }

    // Mixing transforms.
    void AddMixingTransform(Transform& transform, bool recursive);
    void RemoveMixingTransform(Transform& transform);
    bool ShouldUseCurve(Transform& transform) const;
    bool HasMixingTransforms() const { return !m_MixingTransforms.empty(); }

    // The clip curve behind each bound curve of the component.
    void AllocateCurves(size_t count);
    /// Shares the table of the state this one was cloned from.
    void ShareCurves(AnimationState& source);
    /// Drops a table shared with source, which is going.
    void ForgetSharedCurves(const AnimationState& source);
    const void* const* GetCurves() const { return m_Curves; }
    void SetCurve(size_t index, const void* curve) { m_Curves[index] = curve; }
    const void* GetCurve(size_t index) const { return m_Curves != nullptr ? m_Curves[index] : nullptr; }

    // Events (the cursor into the clip's events).
    int GetEventCursor() const { return m_EventCursor; }
    CursorState GetCursorState() const { return static_cast<CursorState>(m_Flags & kCursorMask); }

    TrackedScriptingRecord& GetScriptingRecord() { return m_Scripting; }

private:
    void SetCursorState(CursorState state) { m_Flags = static_cast<uint16_t>((m_Flags & ~kCursorMask) | state); }
    void UpdateStopTime();
    void ReadClipRange();
    void ReleaseCurves();
    /// One fade step by dt; true when the fade ended with a stop.
    bool FadeStep(float dt, bool immediate);
    /// The fades of one time step; true when the state stopped.
    bool UpdateFading(float delta);
    /// Fires the clip's events from the cursor towards toTime; false when
    /// an event function interrupted (set the time, stopped, turned round).
    bool FireEvents(float toTime, bool forward, Animation& component, float rangeStart, double baseTime,
                    bool mirrored);
    void SeekCursor(bool forward);
    /// The events of one time step; false when interrupted.
    bool FireStepEvents(double oldTime, float oldWrapped, float dt, float newWrapped, Animation& component);

    // First: the tracked managed object reads the state's address from it.
    TrackedScriptingRecord m_Scripting;
    const void** m_Curves = nullptr;
    size_t m_CurveCount = 0;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    int m_EventCursor = -1;
    int m_DirtyBits = kRebindCurves | kResortStates;
    int m_WrapMode = kWrapDefault;
    int m_BlendMode = kBlend;
    float m_FadeSpeed = 0.0f;
    float m_TimeAtStop = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_SavedWrappedTime = 0.0f;
    float m_RangeStart = 0.0f;
    float m_RangeStop = 1.0f;
    AnimationClip* m_Clip = nullptr;
    AnimationStateClipLink m_ClipLink{*this};
    std::string m_Name;
    std::string m_ParentName;
    /// Transform instance ID -> recursive.
    std::map<int, bool> m_MixingTransforms;
};
