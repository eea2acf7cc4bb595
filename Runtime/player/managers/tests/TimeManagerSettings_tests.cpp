/*
 * Tests the limits TimeManager puts on its settings, and the free Time_ functions that scripts
 * call. The settings tests send the same kinds of bad value through the setters and through
 * loading, which do not always correct them alike. The binding functions take no manager argument;
 * they find it through the global manager slot. A test that fills the slot must therefore empty it
 * again, because the last test requires it to be empty.
 */
#include "Runtime/player/managers/TimeBindings.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"
#include "Runtime/player/managers/tests/ScriptedClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// NaN fails every ordered comparison, so it shows which way each range check falls when neither
// bound matches.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Compared as a whole string in the time scale test, while the binding test looks only for its
// opening words.
constexpr const char* kTimeScaleRangeError = "Time.timeScale is out of range. Needs to be between 0 and 100.";
} // namespace

// The step is held between 0.0001 and 10, and the maximum is raised when the step passes it but is
// not lowered. A request of 20 is stored as 10 and lifts the maximum from 1/3 to 10; 0.05 leaves
// it at 1/3. NaN ends at the lower limit.
TEST(TimeManagerSettings, FixedTimestepIsClampedAndCarriesTheMaximumAlong)
{
    struct Case
    {
        float requested;
        float stored;
        float maximumAfter;
    };
    // The maximum starts at one third of a second.
    const Case cases[] = {
        {0.05f, 0.05f, 1.0f / 3.0f}, {0.0f, 0.0001f, 1.0f / 3.0f},  {-1.0f, 0.0001f, 1.0f / 3.0f},
        {0.5f, 0.5f, 0.5f},          {20.0f, 10.0f, 10.0f},          {kNaN, 0.0001f, 1.0f / 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        // A new manager for each case, because a raised maximum stays raised: after the 20 case it
        // would be 10, and the NaN case expects 1/3.
        ManagerScope<TimeManager> time;
        LogCapture capture;
        time->SetFixedTimestep(c.requested);
        EXPECT_EQ(time->GetFixedTimestep(), c.stored);
        // The derived values must follow the stored step, not the requested one. For a request of
        // 0 the inverse is 1 / 0.0001, about 10,000, instead of infinity.
        EXPECT_EQ(time->m_FixedClock.m_SmoothedDelta, c.stored);
        EXPECT_EQ(time->m_FixedClock.m_InverseDelta, 1.0f / c.stored);
        EXPECT_EQ(time->GetMaximumTimestep(), c.maximumAfter);
        EXPECT_TRUE(capture.Entries().empty()) << "out-of-range steps are clamped silently";
    }
}

// No case sets the fixed step, so the floor is the manager's starting step of 0.02. A request of
// 0.01 is raised to it, and NaN lands there too.
TEST(TimeManagerSettings, MaximumTimestepNeverFallsBelowTheFixedStep)
{
    struct Case
    {
        float requested;
        float stored;
    };
    const Case cases[] = {{0.5f, 0.5f}, {0.02f, 0.02f}, {0.01f, 0.02f}, {-3.0f, 0.02f}, {kNaN, 0.02f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        ManagerScope<TimeManager> time;
        time->SetMaximumTimestep(c.requested);
        EXPECT_EQ(time->GetMaximumTimestep(), c.stored);
    }
}

// Unlike the timesteps, a bad scale is not clamped: the old value stays and one error is logged.
// Both ends of the range, 0 and 100, are accepted.
TEST(TimeManagerSettings, TimeScaleOutsideZeroToOneHundredIsRefused)
{
    struct Case
    {
        float requested;
        bool accepted;
    };
    const Case cases[] = {{0.0f, true},    {0.5f, true},   {100.0f, true}, {100.5f, false},
                          {-1.0f, false},  {-0.0001f, false}, {kNaN, false}, {std::numeric_limits<float>::infinity(), false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        ManagerScope<TimeManager> time;
        // 2 is not among the requested values, so finding it afterwards proves that the request
        // was dropped. The capture opens after this call and sees only the request under test.
        time->SetTimeScale(2.0f);
        LogCapture capture;
        time->SetTimeScale(c.requested);
        if (c.accepted)
        {
            EXPECT_EQ(time->GetTimeScale(), c.requested);
            EXPECT_TRUE(capture.Entries().empty());
        }
        else
        {
            EXPECT_EQ(time->GetTimeScale(), 2.0f);
            ASSERT_EQ(capture.Entries().size(), 1u);
            EXPECT_EQ(capture.Entries()[0].message, kTimeScaleRangeError);
            EXPECT_EQ(capture.Entries()[0].mode, 1);
        }
    }
}

// Loading repairs a bad scale where the setter refuses it: -2 becomes 0, 500 becomes 100 and NaN
// becomes 1. A NaN fixed step also differs, giving 0.02 here but 0.0001 through the setter. The
// maximum is settled against the repaired step, so a step of 50 becomes 10 and lifts a maximum of
// 0.25 to 10.
TEST(TimeManagerSettings, LoadedSettingsAreMadeConsistentBeforeUse)
{
    struct Case
    {
        const char* what;
        float fixed, maximum, scale;
        float wantFixed, wantMaximum, wantScale;
    };
    const Case cases[] = {
        {"valid settings stay", 0.05f, 0.25f, 2.0f, 0.05f, 0.25f, 2.0f},
        {"a zero fixed step", 0.0f, 0.25f, 1.0f, 0.0001f, 0.25f, 1.0f},
        {"a huge fixed step lifts the maximum", 50.0f, 0.25f, 1.0f, 10.0f, 10.0f, 1.0f},
        {"a maximum below the fixed step", 0.05f, 0.01f, 1.0f, 0.05f, 0.05f, 1.0f},
        {"a NaN fixed step", kNaN, 0.25f, 1.0f, 0.02f, 0.25f, 1.0f},
        {"a NaN maximum", 0.02f, kNaN, 1.0f, 0.02f, 0.02f, 1.0f},
        {"a negative scale", 0.02f, 0.25f, -2.0f, 0.02f, 0.25f, 0.0f},
        {"a scale beyond the range", 0.02f, 0.25f, 500.0f, 0.02f, 0.25f, 100.0f},
        {"a NaN scale", 0.02f, 0.25f, kNaN, 0.02f, 0.25f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ManagerScope<TimeManager> stored;
        // Written straight to the members, since the setters would correct or refuse the bad
        // values before they reached the bytes.
        stored->m_FixedClock.m_Delta = c.fixed;
        stored->m_MaximumTimestep = c.maximum;
        stored->m_TimeScale = c.scale;
        const std::vector<UInt8> bytes = WriteObjectBytes(*stored);

        // Loading from disk, then awake: the fixed clock's inverse must be finite.
        TimeManager* loaded = ProduceObject<TimeManager>();
        ReadObjectBytes(*loaded, bytes);
        loaded->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(loaded->GetFixedTimestep(), c.wantFixed);
        EXPECT_EQ(loaded->GetMaximumTimestep(), c.wantMaximum);
        EXPECT_EQ(loaded->GetTimeScale(), c.wantScale);
        EXPECT_EQ(loaded->m_FixedClock.m_SmoothedDelta, c.wantFixed);
        EXPECT_EQ(loaded->m_FixedClock.m_InverseDelta, 1.0f / c.wantFixed);
        // Made without a scope, so it is freed by hand in each pass.
        DestroyObjectAndFree(loaded);

        // The consistency check alone gives the same settings.
        ReadObjectBytes(*stored, bytes);
        stored->CheckConsistency();
        // Only the three settings are compared on this path; the smoothed and inverse deltas are
        // checked after the awake call above.
        EXPECT_EQ(stored->GetFixedTimestep(), c.wantFixed);
        EXPECT_EQ(stored->GetMaximumTimestep(), c.wantMaximum);
        EXPECT_EQ(stored->GetTimeScale(), c.wantScale);
    }
}

// Names are compared by position, so the order of registration matters as well as the spelling.
TEST(TimeBindings, EveryCallIsListedUnderItsScriptName)
{
    const std::vector<std::string> expected = {
        "VeltoEngine.Time::get_time",
        "VeltoEngine.Time::get_timeSinceLevelLoad",
        "VeltoEngine.Time::get_deltaTime",
        "VeltoEngine.Time::get_fixedTime",
        "VeltoEngine.Time::get_unscaledTime",
        "VeltoEngine.Time::get_unscaledDeltaTime",
        "VeltoEngine.Time::get_fixedDeltaTime",
        "VeltoEngine.Time::set_fixedDeltaTime",
        "VeltoEngine.Time::get_maximumDeltaTime",
        "VeltoEngine.Time::set_maximumDeltaTime",
        "VeltoEngine.Time::get_smoothDeltaTime",
        "VeltoEngine.Time::get_timeScale",
        "VeltoEngine.Time::set_timeScale",
        "VeltoEngine.Time::get_frameCount",
        "VeltoEngine.Time::get_renderedFrameCount",
        "VeltoEngine.Time::get_realtimeSinceStartup",
        "VeltoEngine.Time::get_captureFramerate",
        "VeltoEngine.Time::set_captureFramerate",
    };
    // Static so that the lambda can use it without a capture. It outlives the test, which is why
    // it is cleared before registering, in case the test runs again in the same process.
    static std::vector<std::pair<std::string, InternalCallFunction>> registered;
    registered.clear();
    RegisterTimeInternalCalls([](const char* name, InternalCallFunction function) { registered.emplace_back(name, function); });

    ASSERT_EQ(registered.size(), expected.size());
    for (size_t i = 0; i < registered.size(); ++i)
    {
        EXPECT_EQ(registered[i].first, expected[i]);
        EXPECT_NE(registered[i].second, nullptr);
    }
    // Spot checks that a name is paired with the right function; the other entries are only
    // checked for not being null. Index 12 is set_timeScale in the list above, so adding a name
    // before it shifts this index.
    EXPECT_EQ(registered[0].second, ToInternalCallFunction(&Time_get_time));
    EXPECT_EQ(registered[12].second, ToInternalCallFunction(&Time_set_timeScale));
}

TEST(TimeBindings, ReadAndWriteTheSlottedManager)
{
    // Declared before the manager, so it is destroyed after it and the scripted tick source stays
    // in place for the manager's whole life.
    ScriptedClock clock;
    ManagerScope<TimeManager> time;
    SetManagerInSlot(kTimeManagerSlot, time.get());

    // A long session: the level was loaded at 10,000 s and 0.25 s have passed since.
    time->m_ActiveClock.m_Time = 10000.25;
    time->m_FrameClock.m_Time = 10000.25;
    time->m_LevelLoadOffset = -10000.0;
    // Neighbouring fields get slightly different values, such as 0.016 and 0.017 here or 41 and 40
    // for the frame counts, so a getter that reads the wrong one fails.
    time->m_ActiveClock.m_Delta = 0.016f;
    time->m_ActiveClock.m_SmoothedDelta = 0.017f;
    time->m_FixedClock.m_Time = 10000.24;
    time->m_UnscaledTime = 12.5;
    time->m_UnscaledDeltaTime = 0.125;
    time->m_FrameCount = 41;
    time->m_RenderedFrameCount = 40;
    // Moves only the platform clock. The manager is not updated, so its own times stay as set, and
    // only the realtime getter reports 7.5.
    clock.Advance(7.5);

    EXPECT_EQ(Time_get_time(), 10000.25f);
    EXPECT_EQ(Time_get_timeSinceLevelLoad(), 0.25f) << "the offset is added before the conversion to float";
    EXPECT_EQ(Time_get_deltaTime(), 0.016f);
    EXPECT_EQ(Time_get_smoothDeltaTime(), 0.017f);
    // 10000.24 has no exact float form, as floats of this size are 1/1024 apart, so the expected
    // value is narrowed from the same double.
    EXPECT_EQ(Time_get_fixedTime(), static_cast<float>(10000.24));
    EXPECT_EQ(Time_get_unscaledTime(), 12.5f);
    EXPECT_EQ(Time_get_unscaledDeltaTime(), 0.125f);
    EXPECT_EQ(Time_get_frameCount(), 41);
    EXPECT_EQ(Time_get_renderedFrameCount(), 40);
    EXPECT_FLOAT_EQ(Time_get_realtimeSinceStartup(), 7.5f);

    // The setters go through the manager's checks.
    Time_set_fixedDeltaTime(0.0f);
    EXPECT_EQ(Time_get_fixedDeltaTime(), 0.0001f);
    Time_set_fixedDeltaTime(0.04f);
    // Below the fixed step of 0.04 set just before, so the maximum is stored as 0.04.
    Time_set_maximumDeltaTime(0.01f);
    EXPECT_EQ(Time_get_maximumDeltaTime(), 0.04f);
    Time_set_timeScale(0.5f);
    {
        // The refused -1 logs one error and leaves the 0.5 set above, which is read back after
        // this block.
        LogCapture capture;
        Time_set_timeScale(-1.0f);
        EXPECT_EQ(capture.Count("Time.timeScale is out of range"), 1);
    }
    EXPECT_EQ(Time_get_timeScale(), 0.5f);
    Time_set_captureFramerate(-7);
    EXPECT_EQ(Time_get_captureFramerate(), -7) << "stored without a check";
    EXPECT_EQ(time->GetCaptureFramerate(), -7);

    // The slot holds a plain pointer to the scoped manager, so it is emptied before the scope
    // ends. The checks above are all EXPECTs, so a failed one does not skip this line.
    SetManagerInSlot(kTimeManagerSlot, nullptr);
}

TEST(TimeBindings, WithoutAManagerGettersGiveZeroAndSettersDoNothing)
{
    // The rest means nothing if a manager is still in the slot, so the test stops here in that
    // case.
    ASSERT_EQ(GetTimeManagerPtr(), nullptr);
    LogCapture capture;
    // With a manager present this value would log the range error. The empty log at the end shows
    // that the setter gives up before the range check.
    Time_set_timeScale(-1.0f);
    Time_set_fixedDeltaTime(0.5f);
    Time_set_captureFramerate(30);
    EXPECT_EQ(Time_get_time(), 0.0f);
    EXPECT_EQ(Time_get_timeScale(), 0.0f);
    EXPECT_EQ(Time_get_fixedDeltaTime(), 0.0f);
    EXPECT_EQ(Time_get_frameCount(), 0);
    EXPECT_EQ(Time_get_captureFramerate(), 0);
    EXPECT_TRUE(capture.Entries().empty());
}
