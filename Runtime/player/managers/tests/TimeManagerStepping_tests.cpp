// The time manager driven as the player loop drives it (one Update, then
// fixed steps until refused) on a platform clock the test moves by hand.

#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"
#include "Runtime/player/managers/tests/ScriptedClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace
{
constexpr double kTimeTolerance = 1e-6;

class TimeStepping : public ::testing::Test
{
protected:
    /// One player-loop step: the frame step, then every granted fixed step.
    /// Checks what scripts see inside and after the fixed steps; returns their number.
    int RunFrame()
    {
        time->Update();
        int fixedSteps = 0;
        while (time->GrantFixedStep())
        {
            ++fixedSteps;
            EXPECT_TRUE(time->IsInFixedStep());
            EXPECT_EQ(time->GetCurTime(), time->GetFixedTime());
            EXPECT_EQ(time->GetDeltaTime(), time->GetFixedTimestep());
            if (fixedSteps > 100000)
            {
                ADD_FAILURE() << "fixed steps never refused";
                break;
            }
        }
        EXPECT_FALSE(time->IsInFixedStep());
        EXPECT_EQ(time->GetCurTime(), time->m_FrameClock.m_Time);
        EXPECT_EQ(time->GetDeltaTime(), time->m_FrameClock.m_Delta);
        return fixedSteps;
    }

    /// Real time passes, then a loop step.
    int RunFrameAfter(double seconds)
    {
        clock.Advance(seconds);
        return RunFrame();
    }

    /// The skipped first step and the nominal second step after a restart.
    void RunStartFrames()
    {
        RunFrameAfter(1.0 / 60.0);
        RunFrameAfter(1.0 / 60.0);
    }

    // The clock first: the manager's restart reads it.
    ScriptedClock clock;
    ManagerScope<TimeManager> time;
};

/// Game time a real frame of dt seconds is worth, at the given settings.
double CountedFrameTime(double dt, float maximumTimestep)
{
    if (dt > maximumTimestep)
        return maximumTimestep;
    return std::max(dt, static_cast<double>(TimeManager::kMinFrameStep));
}

TEST_F(TimeStepping, FollowsScriptedRealTimeForOneHundredTwentyFrames)
{
    // Smooth frames, slow frames, frames with no real time between them and
    // hitches far beyond the maximum timestep.
    std::vector<double> frameTimes;
    for (int frame = 0; frame < 120; ++frame)
    {
        double dt = 1.0 / 60.0;
        if (frame % 7 == 3)
            dt = 1.0 / 30.0;
        if (frame % 17 == 5)
            dt = 0.0;
        if (frame % 29 == 11)
            dt = 2.0;
        if (frame % 41 == 20)
            dt = 0.25;
        if (frame % 37 == 30)
            dt = 0.5;
        frameTimes.push_back(dt);
    }

    // Restarted a while after the platform clock began, as after the first level load.
    clock.Advance(5.0);
    time->Restart();

    const float fixedStep = time->GetFixedTimestep();
    const float maximum = time->GetMaximumTimestep();
    double expectedTime = 0.0;
    double realSinceStart = 0.0;
    int fixedStepsSoFar = 0;
    for (size_t frame = 0; frame < frameTimes.size(); ++frame)
    {
        SCOPED_TRACE(frame);
        const double dt = clock.Advance(frameTimes[frame]);
        realSinceStart += dt;
        const int fixedSteps = RunFrame();
        fixedStepsSoFar += fixedSteps;

        if (frame == 0)
        {
            // The first step after a restart leaves the clock at 0 and runs
            // exactly one fixed step, at fixed time 0.
            EXPECT_EQ(fixedSteps, 1);
            EXPECT_EQ(time->GetFixedTime(), 0.0);
        }
        else if (frame == 1)
            // The second takes the nominal step whatever real time did.
            expectedTime += 0.02;
        else
        {
            const double counted = CountedFrameTime(dt, maximum);
            expectedTime += counted;
            EXPECT_NEAR(time->GetDeltaTime(), counted, kTimeTolerance);
            EXPECT_NEAR(time->GetUnscaledTime(), realSinceStart, 1e-9);
            EXPECT_NEAR(time->GetUnscaledDeltaTime(), frame == 2 ? realSinceStart : dt, 1e-9);
        }
        EXPECT_NEAR(time->GetCurTime(), expectedTime, kTimeTolerance);
        EXPECT_EQ(time->GetFrameCount(), static_cast<int>(frame) + 1);
        EXPECT_EQ(time->GetRenderedFrameCount(), static_cast<int>(frame) + 1);

        // The fixed clock never runs ahead of the frame, and never lags a whole step behind it.
        EXPECT_LE(time->GetFixedTime(), time->GetCurTime());
        EXPECT_GT(time->GetFixedTime() + fixedStep, time->GetCurTime());
        // One step at time 0, then one per fixed timestep reached.
        EXPECT_EQ(fixedStepsSoFar, 1 + static_cast<int>(std::lround(time->GetFixedTime() / fixedStep)));
        EXPECT_NEAR(time->GetSecondsSinceStartup(), realSinceStart, 1e-9);
    }
}

TEST_F(TimeStepping, OneFrameAdvancesByItsCountedScaledTime)
{
    struct Case
    {
        const char* what;
        float timeScale;
        double realFrameTime;
        double delta;
        int fixedSteps;
    };
    // After the start frames the frame clock stands at 0.02 with scale 1, as does the fixed clock.
    const Case cases[] = {
        {"a smooth frame", 1.0f, 1.0 / 60.0, 1.0 / 60.0, 0},
        {"two real seconds count as the maximum timestep", 1.0f, 2.0, 1.0 / 3.0, 16},
        {"so does half a second", 1.0f, 0.5, 1.0 / 3.0, 16},
        {"the cap is scaled too", 0.5f, 2.0, 1.0 / 6.0, 8},
        {"a fast scale", 2.0f, 0.055, 0.11, 5},
        {"the largest scale", 100.0f, 0.0101, 1.01, 50},
        {"no real time still moves on", 1.0f, 0.0, 0.00001, 0},
        {"the smallest step is scaled", 3.0f, 0.0, 0.00003, 0},
        {"scale 0 stands still", 0.0f, 0.05, 0.0, 0},
        {"scale 0 over a hitch stands still", 0.0f, 2.0, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        time->Restart();
        RunStartFrames();
        time->SetTimeScale(c.timeScale);
        const double before = time->GetCurTime();

        EXPECT_EQ(RunFrameAfter(c.realFrameTime), c.fixedSteps);
        EXPECT_NEAR(time->GetDeltaTime(), c.delta, 1e-6);
        EXPECT_NEAR(time->GetCurTime() - before, c.delta, 1e-6);
        if (c.delta == 0.0)
        {
            EXPECT_EQ(time->GetInvDeltaTime(), 1.0f) << "a still clock has no inverse";
        }
        else if (c.delta > 0.0001)
        {
            EXPECT_NEAR(time->GetInvDeltaTime(), 1.0 / c.delta, 1e-3 / c.delta);
        }
        time->SetTimeScale(1.0f);
    }
}

TEST_F(TimeStepping, ScaleZeroGrantsNoFixedStepAfterTheFirst)
{
    time->SetTimeScale(0.0f);
    EXPECT_EQ(RunFrameAfter(0.01), 1) << "the first-step grant does not depend on the scale";
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_EQ(RunFrameAfter(frame % 2 ? 0.5 : 1.0 / 60.0), 0);
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_EQ(time->GetFixedTime(), 0.0);
    EXPECT_EQ(time->GetDeltaTime(), 0.0f);
}

TEST_F(TimeStepping, CaptureFramerateIgnoresRealTime)
{
    struct Case
    {
        float timeScale;
        int framerate;
    };
    const Case cases[] = {{1.0f, 30}, {0.5f, 30}, {2.0f, 24}, {1.0f, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.framerate << " at scale " << c.timeScale);
        time->Restart();
        time->SetTimeScale(c.timeScale);
        time->SetCaptureFramerate(c.framerate);
        const double step = (1.0 / c.framerate) * c.timeScale;
        const double realFrameTimes[] = {0.5, 0.0, 3.0, 1.0 / 60.0, 0.1};
        int frame = 0;
        for (double real : realFrameTimes)
        {
            ++frame;
            RunFrameAfter(real);
            // Capture steps even the frames after a restart, and unscaled
            // time by the frame's own length.
            EXPECT_NEAR(time->GetCurTime(), frame * step, 1e-6);
            EXPECT_NEAR(time->GetDeltaTime(), step, 1e-6);
            EXPECT_NEAR(time->GetUnscaledDeltaTime(), 1.0 / c.framerate, 1e-6);
            EXPECT_NEAR(time->GetUnscaledTime(), frame * (1.0 / c.framerate), 1e-5);
        }
        EXPECT_EQ(time->GetCaptureFramerate(), c.framerate);

        // Capture left the restart's flags alone: leaving it, the skip and the
        // nominal step still come first.
        time->SetCaptureFramerate(0);
        const double captured = time->GetCurTime();
        const double capturedUnscaled = time->GetUnscaledTime();
        RunFrameAfter(1.0);
        EXPECT_EQ(time->GetCurTime(), captured);
        RunFrameAfter(1.0);
        EXPECT_NEAR(time->GetCurTime(), captured + 0.02 * c.timeScale, 1e-6);
        // Then real time goes on from the captured unscaled time, with no
        // step back.
        RunFrameAfter(0.25);
        EXPECT_NEAR(time->GetUnscaledTime(), capturedUnscaled + 2.25, 1e-6);
        EXPECT_NEAR(time->GetUnscaledDeltaTime(), 2.25, 1e-6);
        time->SetTimeScale(1.0f);
    }
}

TEST_F(TimeStepping, APauseIsFollowedByOneNominalStep)
{
    RunStartFrames();
    for (int frame = 0; frame < 10; ++frame)
        RunFrameAfter(1.0 / 60.0);
    const double beforePause = time->GetCurTime();
    const double unscaledBeforePause = time->GetUnscaledTime();
    const double fixedBeforePause = time->GetFixedTime();

    // The loop is not stepped while paused.
    time->OnPauseChanged();
    clock.Advance(30.0);
    time->OnPauseChanged();

    // The paused half minute would be worth 1,500 fixed steps.
    EXPECT_LE(RunFrameAfter(1.0 / 60.0), 1);
    EXPECT_NEAR(time->GetCurTime() - beforePause, 0.02, 1e-9);
    EXPECT_NEAR(time->GetDeltaTime(), 0.02, 1e-7);
    EXPECT_LT(time->GetFixedTime() - fixedBeforePause, 0.04);

    // Then real time again; the unscaled clock did see the pause.
    RunFrameAfter(1.0 / 30.0);
    EXPECT_NEAR(time->GetCurTime() - beforePause, 0.02 + 1.0 / 30.0, 1e-6);
    EXPECT_NEAR(time->GetUnscaledDeltaTime(), 30.0 + 1.0 / 60.0 + 1.0 / 30.0, 1e-6);
    EXPECT_NEAR(time->GetUnscaledTime() - unscaledBeforePause, 30.0 + 1.0 / 60.0 + 1.0 / 30.0, 1e-6);
}

TEST_F(TimeStepping, TimeSinceLevelLoadStartsAtTheLoad)
{
    RunStartFrames();
    for (int frame = 0; frame < 5; ++frame)
        RunFrameAfter(0.1);
    ASSERT_GT(time->GetCurTime(), 0.5);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), time->GetCurTime(), 1e-12) << "no level was loaded yet";

    // Loading takes real seconds that never reach game time.
    clock.Advance(4.0);
    time->OnLevelLoaded();
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    RunFrameAfter(0.1);
    EXPECT_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    RunFrameAfter(0.1);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.02, 1e-9);
    RunFrameAfter(0.05);
    EXPECT_NEAR(time->GetTimeSinceLevelLoad(), 0.07, 1e-6);
}

TEST_F(TimeStepping, SmoothingStartsAtTheFirstDeltaThenBlendsLessAndLess)
{
    RunStartFrames();
    const double deltas[] = {0.01, 0.03, 0.02, 0.05, 0.01, 0.04, 0.02, 0.02, 0.06, 0.01, 0.03, 0.02};
    double expected = 0.0;
    int step = 0;
    for (double delta : deltas)
    {
        ++step;
        RunFrameAfter(delta);
        // The bias-corrected weight of the new delta: 1, then falling toward 0.2.
        const double blend = 0.2 / (1.0 - std::pow(0.8, step));
        expected = blend * delta + (1.0 - blend) * expected;
        EXPECT_NEAR(time->GetSmoothDeltaTime(), expected, 1e-6) << "step " << step;
    }
    EXPECT_EQ(time->GetSmoothDeltaTime(), time->m_FrameClock.m_SmoothedDelta);

    // A pause change starts the smoothing over.
    time->OnPauseChanged();
    RunFrameAfter(1.0);
    RunFrameAfter(0.04);
    EXPECT_NEAR(time->GetSmoothDeltaTime(), 0.04, 1e-6);
}

TEST_F(TimeStepping, FixedStepsFollowAChangedTimestep)
{
    RunStartFrames();
    time->SetFixedTimestep(0.005f);
    // 0.1025 s of frame time holds twenty 5 ms steps.
    EXPECT_EQ(RunFrameAfter(0.1025), 20);
    EXPECT_NEAR(time->GetFixedTime(), 0.12, 1e-6);
}

} // namespace
