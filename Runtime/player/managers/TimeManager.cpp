#include "Runtime/player/managers/TimeManager.h"

#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/platform/ios/PlatformServices.h"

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
    int GetFrameCount() const override
    {
        const TimeManager* manager = GetTimeManagerPtr();
        return manager ? manager->GetFrameCount() : 0;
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
}

TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerFromSlot(kTimeManagerSlot));
}
