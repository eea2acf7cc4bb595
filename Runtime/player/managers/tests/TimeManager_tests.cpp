/*
 * Checks the manager's stored settings, its state after creation and after a restart, and its part
 * as the game's clock. No frame is stepped here: the tests write members directly, make one call
 * and read the result back through getters or the members. A manager made by ManagerScope stays
 * out of the global manager slot, so only the last test installs one, and it has to empty the slot
 * again.
 */
#include "Runtime/player/managers/TimeManager.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

TEST(TimeManager, TypeTreeHoldsTheThreeSettings)
{
    ManagerScope<TimeManager> time;
    // The root's 12 bytes are the three 4-byte floats, so a new stored field changes this size as
    // well as adding a row.
    const std::vector<FieldRow> expected = {
        {0, "Base", "TimeManager", 12, 0x0},
        {1, "Fixed Timestep", "float", 4, 0x800},
        {1, "Maximum Allowed Timestep", "float", 4, 0x800},
        {1, "m_TimeScale", "float", 4, 0x800},
    };
    EXPECT_EQ(FlattenTypeTree(*time), expected);
}

TEST(TimeManager, SettingsRoundTripInStoredOrder)
{
    ManagerScope<TimeManager> time;
    // Three different values, none of them a default: swapped fields fail, and so does a copy that
    // merely kept its own 0.02, 1/3 and 1.
    time->m_FixedClock.m_Delta = 0.05f;
    time->m_MaximumTimestep = 0.25f;
    time->m_TimeScale = 2.0f;

    ManagerScope<TimeManager> copy;
    const std::vector<UInt8> bytes = ExpectRoundTrip(*time, *copy);
    EXPECT_EQ(bytes, ExpectedStream().Float(0.05f).Float(0.25f).Float(2.0f).Bytes());
    EXPECT_EQ(copy->GetFixedTimestep(), 0.05f);
    EXPECT_EQ(copy->GetMaximumTimestep(), 0.25f);
    EXPECT_EQ(copy->GetTimeScale(), 2.0f);
}

TEST(TimeManager, StartsRestartedWithTheDefaultSettings)
{
    // The manager reads the platform clock while it is made, so its start stamp can only be
    // bracketed between two readings; equality is allowed because the clock may not tick in
    // between.
    const double before = GetTimeSinceStartup();
    ManagerScope<TimeManager> time;
    const double after = GetTimeSinceStartup();

    EXPECT_EQ(time->GetFixedTimestep(), 0.02f);
    EXPECT_EQ(time->GetMaximumTimestep(), 1.0f / 3.0f);
    EXPECT_EQ(time->GetTimeScale(), 1.0f);
    EXPECT_EQ(time->m_FixedClock.m_InverseDelta, 50.0f);
    // Awaking derives the fixed clock's smoothed delta from the fixed step.
    EXPECT_EQ(time->m_FixedClock.m_SmoothedDelta, 0.02f);
    // The game runs from the start, so the frame clock takes the nominal step.
    EXPECT_EQ(time->m_FrameClock.m_Delta, 0.02f);
    EXPECT_EQ(time->m_FrameClock.m_InverseDelta, 50.0f);
    EXPECT_EQ(time->m_ActiveClock.m_Delta, 0.02f);
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_TRUE(time->m_SkipNextUpdate);
    EXPECT_TRUE(time->m_RestartSmoothing);
    EXPECT_TRUE(time->m_GrantFirstFixedStep);
    EXPECT_FALSE(time->m_InFixedStep);
    EXPECT_EQ(time->GetFrameCount(), 0);
    EXPECT_EQ(time->m_CaptureFramerate, 0);
    EXPECT_GE(time->m_ClockAtStartup, before);
    EXPECT_LE(time->m_ClockAtStartup, after);
    EXPECT_EQ(time->m_ClockAtTimeZero, time->m_ClockAtStartup);
}

TEST(TimeManager, RestartKeepsTheSettingsAndClearsTheClocks)
{
    ManagerScope<TimeManager> time;
    // Only the delta is written; the inverse of 25 expected below (1 / 0.04) shows that Restart
    // derives it again from the kept step.
    time->m_FixedClock.m_Delta = 0.04f;
    time->m_FixedClock.m_Time = 3.0;
    time->m_FrameClock.m_Time = 3.1;
    time->m_ActiveClock.m_Time = 3.1;
    time->m_FrameCount = 9;
    time->m_CaptureFramerate = 30;
    time->m_UnscaledTime = 4.0;
    // Cleared first because a new manager already has it set; otherwise the check after Restart
    // would prove nothing.
    time->m_SkipNextUpdate = false;
    time->m_TimeScale = 0.5f;

    time->Restart();
    EXPECT_EQ(time->GetFixedTimestep(), 0.04f);
    EXPECT_EQ(time->m_FixedClock.m_InverseDelta, 25.0f);
    EXPECT_EQ(time->m_FixedClock.m_Time, 0.0);
    EXPECT_EQ(time->m_FrameClock.m_Time, 0.0);
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_EQ(time->GetFrameCount(), 0);
    EXPECT_EQ(time->m_CaptureFramerate, 0);
    EXPECT_EQ(time->m_UnscaledTime, 0.0);
    EXPECT_TRUE(time->m_SkipNextUpdate);
    EXPECT_EQ(time->GetTimeScale(), 0.5f);
}

TEST(TimeManager, ServesAsTheGameClockThroughItsSlot)
{
    // With the slot empty the game clock still answers, with zeros.
    EXPECT_EQ(GetGameClock().GetCurTime(), 0.0);
    EXPECT_EQ(GetGameClock().GetFrameCount(), 0);

    ManagerScope<TimeManager> time;
    time->m_ActiveClock.m_Time = 12.5;
    time->m_FrameCount = 7;
    EXPECT_EQ(GetGameClock().GetCurTime(), 0.0) << "an unslotted manager is not the game's clock";

    SetManagerInSlot(kTimeManagerSlot, time.get());
    EXPECT_EQ(GetGameClock().GetCurTime(), 12.5);
    EXPECT_EQ(GetGameClock().GetFrameCount(), 7);
    EXPECT_EQ(&GetTimeManager(), time.get());
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    EXPECT_EQ(GetGameClock().GetFrameCount(), 0);
}
