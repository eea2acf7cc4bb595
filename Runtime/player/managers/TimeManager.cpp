#include "Runtime/player/managers/TimeManager.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace
{
// The object model reads the game clock through the slot rather than one
// manager's address, so a manager destroyed and remade never leaves it dangling.
class SlottedTimeManagerClock : public GameClockInterface
{
public:
    double GetCurTime() const override
    {
        const TimeManager* manager = GetTimeManagerPtr();
        return manager ? manager->GetCurTime() : 0.0;
    }
    double GetTimeSinceLevelLoad() const override
    {
        const TimeManager* manager = GetTimeManagerPtr();
        return manager ? manager->GetTimeSinceLevelLoad() : 0.0;
    }
    int GetFrameCount() const override
    {
        const TimeManager* manager = GetTimeManagerPtr();
        return manager ? manager->GetFrameCount() : 0;
    }
    double GetFixedTime() const override
    {
        const TimeManager* manager = GetTimeManagerPtr();
        return manager ? manager->GetFixedTime() : 0.0;
    }
    float GetFixedDeltaTime() const override
    {
        const TimeManager* manager = GetTimeManagerPtr();
        return manager ? manager->GetFixedTimestep() : GameClockInterface::GetFixedDeltaTime();
    }
    bool IsInFixedStep() const override
    {
        const TimeManager* manager = GetTimeManagerPtr();
        return manager != nullptr && manager->IsInFixedStep();
    }
};

SlottedTimeManagerClock g_SlottedClock;

void InstallGameClock()
{
    SetGameClock(&g_SlottedClock);
}

void RemoveGameClock()
{
    if (&GetGameClock() == &g_SlottedClock)
        SetGameClock(nullptr);
}
} // namespace

IMPLEMENT_CLASS_WITH_CALLBACKS(TimeManager, &InstallGameClock, nullptr, &RemoveGameClock)
IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    m_FixedClock.m_Delta = kDefaultFixedTimestep;
    Restart();
}

void TimeManager::Restart()
{
    m_FrameClock = ClockState();
    if (IsGameRunning())
    {
        m_FrameClock.m_Delta = kDefaultFixedTimestep;
        m_FrameClock.m_InverseDelta = 1.0f / kDefaultFixedTimestep;
    }

    m_FixedClock.m_Time = 0.0;
    m_FixedClock.m_PreviousTime = 0.0;
    m_FixedClock.m_InverseDelta = 1.0f / m_FixedClock.m_Delta;

    m_ActiveClock = m_FrameClock;

    m_SkipNextUpdate = true;
    m_RestartSmoothing = true;
    m_GrantFirstFixedStep = true;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;

    m_ClockAtTimeZero = GetTimeSinceStartup();
    m_ClockAtStartup = m_ClockAtTimeZero;
    m_CaptureFramerate = 0;
    m_LevelLoadOffset = 0.0;
    m_UnscaledTime = 0.0;
    m_UnscaledDeltaTime = 0.0;
    m_UnscaledShift = 0.0;
}

void TimeManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The fixed clock's inverse is derived from the stored step, so the step
    // must be in range first: a stored 0 would make it infinite.
    ClampSettings();
    m_FixedClock.m_SmoothedDelta = m_FixedClock.m_Delta;
    m_FixedClock.m_InverseDelta = 1.0f / m_FixedClock.m_Delta;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    ClampSettings();
}

void TimeManager::ClampSettings()
{
    float& fixedStep = m_FixedClock.m_Delta;
    if (std::isnan(fixedStep))
        fixedStep = kDefaultFixedTimestep;
    fixedStep = std::clamp(fixedStep, kMinFixedTimestep, kMaxFixedTimestep);
    // Written so that a NaN maximum also ends at the fixed step.
    if (!(m_MaximumTimestep >= fixedStep))
        m_MaximumTimestep = fixedStep;
    // A negative or NaN scale would run game time backwards or poison every clock.
    if (std::isnan(m_TimeScale))
        m_TimeScale = 1.0f;
    m_TimeScale = std::clamp(m_TimeScale, 0.0f, kMaxTimeScale);
}

void TimeManager::AdvanceTo(double time, bool moveTimeZero)
{
    ClockState& clock = m_FrameClock;
    clock.m_PreviousTime = clock.m_Time;
    clock.m_Time = time;
    clock.m_Delta = static_cast<float>(time - clock.m_PreviousTime);
    clock.m_InverseDelta = clock.m_Delta > kMinFrameStep ? 1.0f / clock.m_Delta : 1.0f;

    // Exponential smoothing with bias correction: the first step after a
    // restart (weight 0) takes the delta as it is.
    clock.m_SmoothingWeight = clock.m_SmoothingWeight * 0.8f + 0.2f;
    const float blend = 0.2f / clock.m_SmoothingWeight;
    clock.m_SmoothedDelta = clock.m_Delta * blend + (1.0f - blend) * clock.m_SmoothedDelta;

    m_ActiveClock = clock;
    if (moveTimeZero)
        m_ClockAtTimeZero = GetTimeSinceStartup() - time;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderedFrameCount;

    if (m_CaptureFramerate >= 1)
    {
        const float unscaledStep = 1.0f / static_cast<float>(m_CaptureFramerate);
        // Unscaled time steps with the captured frame too, or whatever runs
        // on it would stand still.
        m_UnscaledDeltaTime = unscaledStep;
        m_UnscaledTime += unscaledStep;
        m_UnscaledShift = m_UnscaledTime - (GetTimeSinceStartup() - m_ClockAtStartup);
        AdvanceTo(m_FrameClock.m_Time + unscaledStep * m_TimeScale);
        return;
    }
    if (m_SkipNextUpdate)
    {
        m_SkipNextUpdate = false;
        return;
    }
    if (m_RestartSmoothing)
    {
        m_RestartSmoothing = false;
        AdvanceTo(m_FrameClock.m_Time + kNominalFrameStep * m_TimeScale);
        m_ActiveClock.m_SmoothingWeight = 0.0f;
        m_FrameClock.m_SmoothingWeight = 0.0f;
        return;
    }
    FollowRealTime();
}

void TimeManager::FollowRealTime()
{
    const double now = GetTimeSinceStartup();
    const double sinceStartup = now - m_ClockAtStartup + m_UnscaledShift;
    m_UnscaledDeltaTime = sinceStartup - m_UnscaledTime;
    m_UnscaledTime = sinceStartup;

    const double time = m_FrameClock.m_Time;
    const double elapsed = (now - m_ClockAtTimeZero) - time;
    if (elapsed > m_MaximumTimestep)
        AdvanceTo(time + m_MaximumTimestep * m_TimeScale);
    else if (elapsed < kMinFrameStep)
        AdvanceTo(time + kMinFrameStep * m_TimeScale);
    else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f)
        // At scale 1 game time is real time since time zero, without drift.
        AdvanceTo(now - m_ClockAtTimeZero, false);
    else
        AdvanceTo(time + static_cast<float>(elapsed) * m_TimeScale);
}

bool TimeManager::GrantFixedStep()
{
    const double next = m_FixedClock.m_Time + m_FixedClock.m_Delta;
    if (next <= m_FrameClock.m_Time || m_GrantFirstFixedStep)
    {
        m_FixedClock.m_PreviousTime = m_FixedClock.m_Time;
        // The first step after a restart runs at the fixed clock's current time.
        if (!m_GrantFirstFixedStep)
            m_FixedClock.m_Time = next;
        m_ActiveClock = m_FixedClock;
        m_InFixedStep = true;
        m_GrantFirstFixedStep = false;
        return true;
    }
    m_ActiveClock = m_FrameClock;
    m_InFixedStep = false;
    return false;
}

void TimeManager::OnLevelLoaded()
{
    m_LevelLoadOffset = -m_FrameClock.m_Time;
    m_SkipNextUpdate = true;
    m_RestartSmoothing = true;
}

void TimeManager::OnPauseChanged()
{
    m_RestartSmoothing = true;
}

void TimeManager::SetFixedTimestep(float timestep)
{
    // Written so that NaN also ends at the smallest step.
    if (!(timestep >= kMinFixedTimestep))
        timestep = kMinFixedTimestep;
    if (timestep > kMaxFixedTimestep)
        timestep = kMaxFixedTimestep;
    m_FixedClock.m_Delta = timestep;
    m_FixedClock.m_SmoothedDelta = timestep;
    m_FixedClock.m_InverseDelta = 1.0f / timestep;
    if (m_MaximumTimestep < timestep)
        m_MaximumTimestep = timestep;
}

void TimeManager::SetMaximumTimestep(float timestep)
{
    // A NaN maximum ends at the fixed step too.
    m_MaximumTimestep = timestep >= m_FixedClock.m_Delta ? timestep : m_FixedClock.m_Delta;
}

void TimeManager::SetTimeScale(float scale)
{
    if (scale >= 0.0f && scale <= kMaxTimeScale)
        m_TimeScale = scale;
    else
        ErrorString("Time.timeScale is out of range. Needs to be between 0 and 100.");
}

double TimeManager::GetSecondsSinceStartup() const
{
    return GetTimeSinceStartup() - m_ClockAtStartup;
}

TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerFromSlot(kTimeManagerSlot));
}
