// The loop's steps on a running player: the order of the hook positions,
// the recursion guard, the paused-physics and fixed-step rules, the
// presents and their statistics, a lost device, and the shell's pause and
// settings entries. The player starts once for the program and quits at
// its end.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerFrameTiming.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/loop/tests/LoopTestSupport.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/managers/tests/ScriptedClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{
// Points at the clock RunningPlayer owns and is null before its SetUp and after its TearDown. It
// is a global so that the hook lambdas, which capture nothing, can move the time.
ScriptedClock* g_Clock = nullptr;

// googletest calls SetUp before the first test and TearDown after the last, so the tests of this
// program share one player. Whatever a test changes in the managers, the shell callbacks or the
// entry hooks stays for the next test unless it is put back.
class RunningPlayer : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_Folder = std::make_unique<PlayerDataFolder>();
        m_Clock = std::make_unique<ScriptedClock>();
        g_Clock = m_Clock.get();
        // Has to come before the start-up, which runs this registration; MakeProbeObject below
        // needs the probe class.
        SetExtraClassRegistration(&RegisterLoopTestClasses);
        ConsoleCapture console;
        // A failed ASSERT leaves SetUp at once. googletest then runs no test but still calls
        // TearDown.
        ASSERT_TRUE(PlayerInitEngineNoGraphics(m_Folder->DataPath(), m_Folder->BundlePath())) << console.Text();
        ASSERT_TRUE(PlayerInitEngineGraphics()) << console.Text();
        PlayerLoadFirstLevel();
        MakeProbeObject();
    }
    void TearDown() override
    {
        // The shutdown runs while the clock and the data folder still exist. The pointer is
        // cleared before the clock it points at goes.
        VeltoShutdown();
        g_Clock = nullptr;
        m_Clock.reset();
        m_Folder.reset();
    }

private:
    std::unique_ptr<PlayerDataFolder> m_Folder;
    std::unique_ptr<ScriptedClock> m_Clock;
};

// The initializer runs before main, so the environment is registered by the time the tests start.
// googletest takes ownership of the object; the variable only gives the call a place to stand.
const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new RunningPlayer);

/// Each test starts from a restarted clock and fresh recorders.
class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTimeManager().SetTimeScale(1.0f);
        // Needed because the time manager is shared: one test leaves a timestep of 10 s behind.
        // The restart then makes the first step of each test the one that keeps time 0 and grants
        // one fixed step.
        GetTimeManager().SetFixedTimestep(0.02f);
        GetTimeManager().Restart();
        g_Clock->Advance(0.0137);
    }

    /// A step that applies a resolution change: the next step presents its own frame.
    void ApplyResolutionChange()
    {
        GetPlayerSubsystemHooks().applyPendingResolution = [] { return true; };
        // A failed ASSERT in a helper ends only the helper; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(Step());
        GetPlayerSubsystemHooks().applyPendingResolution = nullptr;
    }

    /// Afterwards a frame waits for its present at the start of the next step.
    void ReachSteadyPresents()
    {
        // Three steps in all: the one that applies the change, the one that presents its own
        // frame, and one whose frame is left waiting.
        ApplyResolutionChange();
        ASSERT_TRUE(Step());
        ASSERT_TRUE(Step());
    }

    /// One loop step after real time moved on by seconds; the recorder starts empty.
    bool Step(double seconds = 0.0137)
    {
        // The visits are cleared just before the loop runs, so HookRecorder::Count covers the
        // latest step only. The console text is not cleared and adds up over the whole test.
        g_Clock->Advance(seconds);
        HookRecorder::Visits().clear();
        return PlayerLoop();
    }

    // Built anew for each test, and its destructor empties the loop's hooks, so tests need not
    // reset those they replace. A hook given a test's own function no longer shows up in the
    // visits.
    HookRecorder m_Hooks;
    ConsoleCapture m_Console;
};

// LegacyAnimationUpdate also runs inside a fixed step but is left out, because it is visited once
// more in the frame part of each step and so would not count as zero.
const std::vector<std::string> kFixedStepHooks = {"PhysicsPreFixedUpdate", "AnimatorFixedUpdate1",
                                                  "PhysicsFixedUpdate", "Physics2DFixedUpdate",
                                                  "AnimatorFixedUpdate2"};

// Written by the present callback of the phase-time test, whose lambda captures nothing.
int g_Presents = 0;
VeltoFrameStats g_LastStats = {};

TEST_F(PlayerLoopTest, VisitsEveryHookPositionInOrder)
{
    // Right after a resolution change no frame is pending and the step
    // presents its own; the first step after the restart grants exactly one
    // fixed step.
    ApplyResolutionChange();
    // Must follow the resolution change: that helper runs a step of its own, which would use up
    // the fixed step granted after a restart.
    GetTimeManager().Restart();
    ASSERT_TRUE(Step());
    // The whole list is compared, so a hook position that is added, moved or removed has to be
    // changed here too. PhysicsPausedUpdate is missing because the time scale is 1.
    const std::vector<std::string> expected = {
        "integrateProceduralMaterials", "beginFrameStats", "sceneBeginFrame", "collectTemporaryRenderTextures",
        "collectGUIState", "CanvasUpdate", "updateFrameInput", "dispatchApplicationEvents",
        "PhysicsPreFixedUpdate", "AnimatorFixedUpdate1", "LegacyAnimationUpdate", "PhysicsFixedUpdate",
        "Physics2DFixedUpdate", "AnimatorFixedUpdate2", "PhysicsUpdate", "Physics2DUpdate",
        "processGUIInputEvents", "dispatchMouseEvents", "NavMeshUpdate", "AnimatorUpdate1",
        "LegacyAnimationUpdate", "AnimatorUpdate2", "updateNetwork", "beginParticleUpdate", "updateLegacyParticles", "ClothUpdate",
        "endParticleUpdate", "updateDeferredRenderers", "updateSkinnedMeshes", "VideoTexturesUpdate",
        "CanvasPrepareCameraCanvases",
        "beginFrame", "renderCameras", "renderOnscreenCameras", "CanvasRenderOverlays", "repaintGUI", "endFrame",
        "presentFrame", "sceneEndFrame", "endInputFrame", "dropProcessedGUIEvents", "processGameCenterCallbacks"};
    EXPECT_EQ(HookRecorder::Visits(), expected);
    EXPECT_EQ(m_Console.Text(), "");
}

TEST_F(PlayerLoopTest, ARecursiveCallIsReportedAndDoesNothing)
{
    // The start value -1 tells a hook that never ran from a nested call that returned false, which
    // would give 0.
    static int inner = -1;
    static unsigned int framesInside = 0;
    GetPlayerLoopHooks().NavMeshUpdate = [] {
        framesInside = GetPlayerLoopState().frameCount;
        inner = PlayerLoop() ? 1 : 0;
    };
    const unsigned int before = GetPlayerLoopState().frameCount;
    ASSERT_TRUE(Step());
    EXPECT_EQ(inner, 1);
    // The hook reads the count before its nested call, so this shows that a step is counted only
    // after the NavMeshUpdate position. The next two checks show that the nested call, though it
    // returns true, adds neither a frame nor a visit.
    EXPECT_EQ(framesInside, before);
    EXPECT_EQ(GetPlayerLoopState().frameCount, before + 1);
    EXPECT_EQ(m_Hooks.Count("CanvasUpdate"), 1);
    EXPECT_EQ(m_Console.Count("PlayerLoop called recursively!"), 1);
    // The guard is released: the next step runs.
    GetPlayerLoopHooks().NavMeshUpdate = nullptr;
    ASSERT_TRUE(Step());
    EXPECT_EQ(m_Console.Count("PlayerLoop called recursively!"), 1);
}

TEST_F(PlayerLoopTest, PausedPhysicsRunsEveryStepOnlyAtTimeScaleZero)
{
    struct Case
    {
        float scale;
        int expectedPerStep;
    };
    // The scale 0.5 shows that slowed time does not count as paused. Counts are per step, since
    // Step clears the visits.
    for (const Case& c : {Case{0.0f, 1}, Case{0.5f, 0}, Case{1.0f, 0}})
    {
        SCOPED_TRACE(c.scale);
        GetTimeManager().SetTimeScale(c.scale);
        for (int step = 0; step < 3; ++step)
        {
            ASSERT_TRUE(Step());
            EXPECT_EQ(m_Hooks.Count("PhysicsPausedUpdate"), c.expectedPerStep);
        }
    }
}

TEST_F(PlayerLoopTest, WithoutAGrantedFixedStepNoFixedHookRuns)
{
    // Spends the fixed step that follows a restart whatever the timestep is. With 10 s per fixed
    // step, the five short steps below stay far from the next one.
    ASSERT_TRUE(Step());
    EXPECT_EQ(GetPlayerFrameTiming().fixedStepCount, 1u);
    GetTimeManager().SetFixedTimestep(10.0f);
    for (int step = 0; step < 5; ++step)
    {
        ASSERT_TRUE(Step());
        for (const std::string& hook : kFixedStepHooks)
            EXPECT_EQ(m_Hooks.Count(hook), 0) << hook;
        EXPECT_EQ(GetPlayerFrameTiming().fixedStepCount, 0u);
    }
}

TEST_F(PlayerLoopTest, SeveralFixedStepsRunThePreStepOnce)
{
    // The first step keeps time 0 and the second moves by the nominal frame step, whatever the
    // clock says. Only from the third on does game time follow real time, so the long step comes
    // third.
    ASSERT_TRUE(Step());
    ASSERT_TRUE(Step());
    // 0.07 s of real time at a 0.02 s timestep.
    ASSERT_TRUE(Step(0.07));
    const int steps = static_cast<int>(GetPlayerFrameTiming().fixedStepCount);
    // A span of 0.07 s holds 3 or 4 multiples of 0.02 s, depending on where it starts, hence a
    // lower bound and a comparison with the loop's own count.
    EXPECT_GE(steps, 3);
    EXPECT_EQ(m_Hooks.Count("PhysicsPreFixedUpdate"), 1);
    EXPECT_EQ(m_Hooks.Count("PhysicsFixedUpdate"), steps);
    EXPECT_EQ(m_Hooks.Count("AnimatorFixedUpdate2"), steps);
}

TEST_F(PlayerLoopTest, PhaseTimesReachTheShellOncePerPresentAndStartAgain)
{
    // Every fixed physics step takes 1 ms of host time, every render 2 ms.
    GetPlayerLoopHooks().PhysicsFixedUpdate = [] { g_Clock->Advance(0.001); };
    // The scripted clock moves only when told to, so the phase times come out exact, in
    // nanoseconds: 1 ms is 1'000'000.
    GetPlayerSubsystemHooks().renderCameras = [] { g_Clock->Advance(0.002); };
    GetPlayerSubsystemHooks().presentFrame = &PresentFrameToShell;
    VeltoShellCallbacks shell;
    shell.present = [](const VeltoFrameStats& stats) {
        ++g_Presents;
        g_LastStats = stats;
    };
    SetVeltoShellCallbacks(shell);
    ReachSteadyPresents();
    // Drops the presents made while reaching the steady state.
    g_Presents = 0;

    for (int step = 0; step < 4; ++step)
    {
        SCOPED_TRACE(step);
        ASSERT_TRUE(Step());
        // Read before the next step, which replaces the count with its own.
        const uint32_t fixedSteps = GetPlayerFrameTiming().fixedStepCount;
        // The frame rendered in this step is presented at the start of the next.
        ASSERT_TRUE(Step(0.0));
        EXPECT_EQ(g_LastStats.fixedPhysicsUpdate, 1'000'000ull * fixedSteps);
        EXPECT_EQ(g_LastStats.fixedStepCount, fixedSteps);
        // How many renders a step makes is left open: the time must be a whole number of 2 ms
        // renders, and at least one.
        EXPECT_EQ(g_LastStats.rendering % 2'000'000ull, 0ull);
        EXPECT_GT(g_LastStats.rendering, 0ull);
    }
    // Four rounds of two steps, with one present in each step.
    EXPECT_EQ(g_Presents, 8);
    // The totals start from zero after each present.
    EXPECT_EQ(GetPlayerFrameTiming().fixedPhysicsUpdate, 0u);
    // HookRecorder does not cover the shell callbacks, so they are reset by hand.
    SetVeltoShellCallbacks(VeltoShellCallbacks());
}

TEST_F(PlayerLoopTest, AnAppliedResolutionPresentsInTheNextStep)
{
    static bool resized = false;
    ReachSteadyPresents();
    // The exchange returns the flag and clears it, so setting resized applies exactly one
    // resolution change. In the checks below, index 0 is integrateProceduralMaterials, which puts
    // a waiting frame's present at index 1.
    GetPlayerSubsystemHooks().applyPendingResolution = [] { return std::exchange(resized, false); };
    ASSERT_TRUE(Step());
    // Steady state: the pending frame goes out before the time update.
    EXPECT_EQ(HookRecorder::Visits()[1], "presentFrame");
    EXPECT_EQ(m_Hooks.Count("presentFrame"), 1);
    resized = true;
    ASSERT_TRUE(Step());
    ASSERT_TRUE(Step());
    // The resize dropped the pending frame; the new one is presented right after rendering.
    EXPECT_NE(HookRecorder::Visits()[1], "presentFrame");
    EXPECT_EQ(m_Hooks.Count("presentFrame"), 1);
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsTheStepUnlessItRecovers)
{
    // Neither message contains the other, so counting fragments keeps the two apart.
    static const char* const kSkippedFrame = "Skipped frame because GfxDevice is in invalid state (device lost)";
    static const char* const kSkippedRendering =
        "Skipped rendering frame because GfxDevice is in invalid state (device lost)";
    struct Case
    {
        const char* name;
        bool recovers;
        bool stepRuns;
        int skippedFrames;
        int skippedRenderings;
    };
    // A device that claims to recover but stays invalid: the step runs, its
    // rendering is skipped once and the step ends.
    const Case cases[] = {
        {"lost", false, false, 1, 0},
        {"claims recovery", true, true, 0, 1},
    };
    static bool recovers = false;
    GetPlayerSubsystemHooks().isDeviceValid = [] { return false; };
    GetPlayerSubsystemHooks().recoverDevice = [] { return recovers; };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recovers = c.recovers;
        // The messages are counted per case, and Step leaves the console text alone.
        m_Console.Clear();
        const unsigned int before = GetPlayerLoopState().frameCount;
        EXPECT_EQ(Step(), c.stepRuns);
        EXPECT_EQ(GetPlayerLoopState().frameCount, before + (c.stepRuns ? 1 : 0));
        EXPECT_EQ(m_Console.Count(kSkippedFrame), c.skippedFrames);
        EXPECT_EQ(m_Console.Count(kSkippedRendering), c.skippedRenderings);
        EXPECT_EQ(m_Hooks.Count("renderCameras"), 0);
        if (!c.stepRuns)
        {
            // A step refused for a lost device returns before the first hook.
            EXPECT_TRUE(HookRecorder::Visits().empty());
        }
    }
}

TEST_F(PlayerLoopTest, ThePauseEntryStopsFramesAndInputButNotThePauseFrame)
{
    static int polls = 0;
    GetEngineEntryHooks().pollMotionSensors = [] { ++polls; };
    polls = 0;
    ProbeLog& log = GetProbeLog();
    // The log is shared by the whole program and may hold pauses from earlier tests.
    log.pauses.clear();

    VeltoRunPauseFrame();
    VeltoSetPaused(true);
    // Read after the pause, since the pause frame run just before it has already raised the count.
    const unsigned int paused = GetPlayerLoopState().frameCount;
    VeltoUpdateInput();
    VeltoRunFrame();
    EXPECT_EQ(GetPlayerLoopState().frameCount, paused);
    EXPECT_EQ(polls, 0);
    VeltoRunPauseFrame();
    EXPECT_EQ(GetPlayerLoopState().frameCount, paused + 1);

    VeltoSetPaused(false);
    VeltoUpdateInput();
    VeltoRunFrame();
    // One frame from the pause frame and one from the normal frame after resuming.
    EXPECT_EQ(GetPlayerLoopState().frameCount, paused + 2);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(log.pauses, (std::vector<bool>{true, false}));
    // The entry hooks are not part of HookRecorder, so the polling function would stay installed.
    GetEngineEntryHooks() = EngineEntryHooks();
}

TEST_F(PlayerLoopTest, RunInBackgroundResumesThePlayer)
{
    // Written to the field directly, so that the call below is what turns the setting on.
    GetPlayerSettings().runInBackground = false;
    SetPlayerPause(kPlayerPaused);
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    SetRunInBackground(false);
    // Turning the setting off does not pause the player again.
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

TEST_F(PlayerLoopTest, AQuitCancelledByAScriptLeavesThePlayerRunning)
{
    ProbeLog& log = GetProbeLog();
    log.cancelQuit = true;
    // Earlier quits may be in the shared log, so only the difference counts.
    const int quits = log.quits;
    EXPECT_FALSE(PlayerCleanup(false, false));
    // Reset before the program's own shutdown, or the probe would clear the quit flag there too.
    log.cancelQuit = false;
    EXPECT_EQ(log.quits, quits + 1);
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_FALSE(GetInputManager().m_ShouldQuit);
    EXPECT_TRUE(Step());
}

TEST_F(PlayerLoopTest, TheCursorIsInsideTheScreenIncludingItsFarEdges)
{
    struct Case
    {
        float x, y;
        bool inside;
    };
    static bool reported = false;
    GetPlayerSubsystemHooks().getScreenSize = [](int& width, int& height) {
        width = 640;
        height = 480;
    };
    GetPlayerSubsystemHooks().setCursorInsideWindow = [](bool inside) { reported = inside; };
    for (const Case& c : {Case{-1, 10, false}, Case{640, 480, true}, Case{0, 0, true}, Case{10, 481, false}})
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        GetInputManager().m_MousePosition = Vector2f(c.x, c.y);
        // Starts at the opposite of the expected value, so a case also fails when the hook is not
        // called.
        reported = !c.inside;
        UpdateCursorInsideWindow();
        EXPECT_EQ(reported, c.inside);
    }
    GetInputManager().m_MousePosition = Vector2f(0, 0);
}

TEST(EngineEntrySettings, TargetFrameRateReachesTheShellAndIsClampedForTheDisplayLink)
{
    static std::vector<int> told;
    VeltoShellCallbacks shell;
    shell.framerateChange = [](int rate) { told.push_back(rate); };
    SetVeltoShellCallbacks(shell);
    // Zero and negative rates become 30 and rates above 60 become 60; 45 passes unchanged.
    const std::pair<int, int> cases[] = {{0, 30}, {-1, 30}, {45, 45}, {60, 60}, {120, 60}};
    for (const auto& [set, expected] : cases)
    {
        SetTargetFrameRate(set);
        EXPECT_EQ(VeltoTargetFrameRate(), expected) << set;
    }
    // The shell is told the values as they were set, not the clamped ones: 0 and 120 rather than
    // 30 and 60.
    EXPECT_EQ(told, (std::vector<int>{0, -1, 45, 60, 120}));
    SetVeltoShellCallbacks(VeltoShellCallbacks());
    // Comes after the callbacks are removed, so this reset does not reach the recorded list.
    SetTargetFrameRate(-1);
}

TEST(EngineEntrySettings, AntiAliasingAndGLESVersionFollowTheSettings)
{
    QualitySettings& quality = GetQualitySettings();
    // A reference into the current level of the running player, so the loop below changes the real
    // setting. The old value is put back afterwards; EXPECT, unlike ASSERT, lets the test get that
    // far.
    SInt32& samples = quality.m_QualitySettings[quality.GetCurrentIndex()].antiAliasing;
    const SInt32 kept = samples;
    for (const std::pair<int, int>& c : {std::pair{8, 4}, {-1, 0}, {2, 2}})
    {
        samples = c.first;
        EXPECT_EQ(VeltoAntiAliasingSamples(1), c.second) << c.first;
    }
    samples = kept;

    PlayerSettings& settings = GetPlayerSettings();
    const SInt32 target = settings.targetGlesGraphics;
    struct Case
    {
        int version;
        int target;
        bool allowed;
    };
    // Version 3 is refused with target 1 but allowed with 2 or -1. Version 1 is refused even with
    // -1.
    for (const Case& c : {Case{3, 1, false}, Case{3, -1, true}, Case{3, 2, true}, Case{2, 1, true}, Case{1, -1, false}})
    {
        settings.targetGlesGraphics = c.target;
        EXPECT_EQ(VeltoAllowGLESVersion(c.version), c.allowed) << c.version << " " << c.target;
    }
    settings.targetGlesGraphics = target;
}

} // namespace

TEST(PlayerModuleSteps, AnAbsentModuleIsReportedOnceByItsNameAndAPresentOneRuns)
{
    testsupport::LogCapture log;
    static int runs = 0;
    RunModuleStep([] { ++runs; }, "test step's");
    EXPECT_EQ(runs, 1);
    for (int frame = 0; frame < 3; ++frame)
        RunModuleStep(nullptr, "test step's");
    // The same name in another buffer is the same module; another name is not.
    const std::string copy = "test step's";
    // The three calls above and this one add up to a single message, which shows that names are
    // compared by their text and not by their address.
    RunModuleStep(nullptr, copy.c_str());
    RunModuleStep(nullptr, "other test step's");
    std::vector<std::string> messages;
    for (const testsupport::LoggedEntry& entry : log.Entries())
        messages.push_back(entry.message);
    EXPECT_EQ(messages, (std::vector<std::string>{"The test step's module is absent: its player-loop steps do nothing",
                                                  "The other test step's module is absent: its player-loop steps do "
                                                  "nothing"}));
}
