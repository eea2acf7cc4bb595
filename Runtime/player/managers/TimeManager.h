#pragma once
// The global manager that owns every clock the engine and the scripts read:
// the frame clock, the fixed-step clock, unscaled real time, the frame
// counters and the time scale. Only its three settings are stored in the main
// data file; everything else starts over at each restart.
//
// The player loop calls Update once per frame and then GrantFixedStep until it
// refuses. Real time comes from the platform clock (GetTimeSinceStartup).

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

/// One clock.
struct ClockState
{
    /// Seconds.
    double m_Time = 0.0;
    /// Seconds at the previous step.
    double m_PreviousTime = 0.0;
    float m_Delta = 0.0f;
    float m_SmoothedDelta = 0.0f;
    /// Bias correction of the smoothing: 0 after a restart, tends to 1.
    float m_SmoothingWeight = 0.0f;
    /// 1 / m_Delta, or 1 while the delta is too small to invert.
    float m_InverseDelta = 0.0f;
};

class TimeManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(TimeManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    /// The stored defaults, then a restart.
    TimeManager(MemoryLabel label, ObjectCreationMode mode);

    /// Loaded settings are made consistent before the fixed clock is derived from them.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    /// The per-frame step of the player loop.
    virtual void Update();
    /// True when one fixed step is to run now; the loop asks until it refuses.
    bool GrantFixedStep();

    /// Every clock and counter back to the start state; the settings stay.
    void Restart();
    /// The next two frames take the nominal step, so loading time never reaches game time.
    void OnLevelLoaded();
    /// The next frame takes the nominal step, so the paused interval never reaches game time.
    void OnPauseChanged();

    /// Clamped into [kMinFixedTimestep, kMaxFixedTimestep]; raises the maximum timestep to it.
    void SetFixedTimestep(float timestep);
    /// Never below the fixed timestep.
    void SetMaximumTimestep(float timestep);
    /// Accepts 0 to 100; any other value is reported and the scale stays.
    void SetTimeScale(float scale);
    /// 1 or more: capture mode. Stored as given.
    void SetCaptureFramerate(int framerate) { m_CaptureFramerate = framerate; }

    // Queries. All but the fixed, unscaled and frame-count ones read the
    // active clock: the fixed clock inside a granted fixed step.
    double GetCurTime() const { return m_ActiveClock.m_Time; }
    double GetTimeSinceLevelLoad() const { return m_ActiveClock.m_Time + m_LevelLoadOffset; }
    float GetDeltaTime() const { return m_ActiveClock.m_Delta; }
    float GetSmoothDeltaTime() const { return m_ActiveClock.m_SmoothedDelta; }
    float GetInvDeltaTime() const { return m_ActiveClock.m_InverseDelta; }
    double GetFixedTime() const { return m_FixedClock.m_Time; }
    float GetFixedTimestep() const { return m_FixedClock.m_Delta; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    /// Real seconds since the last restart, read from the platform clock now.
    double GetSecondsSinceStartup() const;
    int GetFrameCount() const { return m_FrameCount; }
    int GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    int GetCaptureFramerate() const { return m_CaptureFramerate; }
    bool IsInFixedStep() const { return m_InFixedStep; }

    ClockState m_FixedClock;
    ClockState m_FrameClock;
    /// A copy of the clock every time query reads: the fixed clock while a
    /// fixed step runs, the frame clock otherwise.
    ClockState m_ActiveClock;
    bool m_SkipNextUpdate = true;
    bool m_RestartSmoothing = true;
    bool m_GrantFirstFixedStep = true;
    SInt32 m_FrameCount = 0;
    SInt32 m_RenderedFrameCount = 0;
    /// 1 or more: every frame advances by exactly 1 / m_CaptureFramerate scaled seconds.
    SInt32 m_CaptureFramerate = 0;
    /// Platform-clock reading at frame time 0.
    double m_ClockAtTimeZero = 0.0;
    /// Platform-clock reading at the restart.
    double m_ClockAtStartup = 0.0;
    /// Minus the frame time at the last level load.
    double m_LevelLoadOffset = 0.0;
    double m_UnscaledTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    /// Added to the platform clock's time since the restart to give unscaled
    /// time: captured frames step unscaled time by their own length, and
    /// real time goes on from there.
    double m_UnscaledShift = 0.0;
    bool m_InFixedStep = false;
    /// 0 to 100.
    float m_TimeScale = 1.0f;
    /// The largest real frame time that is counted, in seconds.
    float m_MaximumTimestep = 1.0f / 3.0f;

    static constexpr float kDefaultFixedTimestep = 0.02f;
    static constexpr float kMinFixedTimestep = 0.0001f;
    static constexpr float kMaxFixedTimestep = 10.0f;
    static constexpr float kMaxTimeScale = 100.0f;
    /// The frame step after a restart, a level load or a pause change, in unscaled seconds.
    static constexpr float kNominalFrameStep = 0.02f;
    /// The smallest frame step, in unscaled seconds.
    static constexpr float kMinFrameStep = 0.00001f;

private:
    /// Moves the frame clock to time and makes it the active clock; with
    /// moveTimeZero the platform clock's time-zero follows.
    void AdvanceTo(double time, bool moveTimeZero = true);
    /// The normal frame step, following the platform clock.
    void FollowRealTime();
    /// The stored settings into range; a stored NaN takes the default.
    void ClampSettings();
};

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    constexpr TransferMetaFlags kSettingFlags = 0x800;
    transfer.Transfer(m_FixedClock.m_Delta, "Fixed Timestep", kSettingFlags);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kSettingFlags);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kSettingFlags);
}

/// The manager of slot 7; only once the global managers exist.
TimeManager& GetTimeManager();
/// The same, or null while there is none.
TimeManager* GetTimeManagerPtr();

void RegisterClass_TimeManager();
