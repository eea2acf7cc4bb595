// The player from a data folder to the quit, once per process: start-up
// without and with graphics, the first level, 120 loop steps on a scripted
// clock, a pause and the shutdown. The refused start-ups come first: they
// fail before anything of the engine starts.

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerFrameTiming.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/loop/tests/LoopTestSupport.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/managers/tests/ScriptedClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
int g_FixedSteps = 0;
std::vector<int> g_ExitCodes;

void CountFixedStep()
{
    ++g_FixedSteps;
}

bool FailScriptingRuntime(const std::string&, const std::string&)
{
    return false;
}

/// Fixed steps whose time lies in (from, to]: the fixed clock runs on
/// multiples of the timestep.
int FixedStepsBetween(double from, double to, double timestep)
{
    return static_cast<int>(std::floor(to / timestep)) - static_cast<int>(std::floor(from / timestep));
}

/// How close t lies to a fixed-step time, in timesteps.
double DistanceToFixedStep(double t, double timestep)
{
    const double steps = t / timestep;
    return std::fabs(steps - std::round(steps));
}
} // namespace

TEST(PlayerStartup, RefusesADataFolderWithoutMainData)
{
    PlayerDataFolder folder;
    ConsoleCapture console;
    EXPECT_FALSE(PlayerInitEngineNoGraphics(folder.EmptyPath(), folder.BundlePath()));
    EXPECT_EQ(console.Text(), "No mainData file was found, quitting player!\n");
    EXPECT_EQ(GetPersistentManager(), nullptr);
}

TEST(PlayerStartup, EngineLoadFailuresExitWithCodeOne)
{
    struct Case
    {
        const char* name;
        bool (*initializeScriptingRuntime)(const std::string&, const std::string&);
        const char* console;
    };
    const Case cases[] = {
        {"runtime fails", &FailScriptingRuntime, "   mono intialization failed\n"},
        {"no mainData", nullptr, "No mainData file was found, quitting player!\n   engine intialization failed\n"},
    };
    PlayerDataFolder folder;
    EngineEntryHooks& hooks = GetEngineEntryHooks();
    hooks.exitProcess = [](int code) { g_ExitCodes.push_back(code); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_ExitCodes.clear();
        hooks.initializeScriptingRuntime = c.initializeScriptingRuntime;
        ConsoleCapture console;
        // The bundle without a Data folder.
        VeltoLoadEngine(folder.EmptyPath().c_str());
        EXPECT_EQ(console.Text(), c.console);
        EXPECT_EQ(g_ExitCodes, std::vector<int>{1});
    }
    hooks = EngineEntryHooks();
}

TEST(PlayerLifecycle, StartsRunsPausesAndQuits)
{
    PlayerDataFolder folder;
    ScriptedClock clock;
    SetExtraClassRegistration(&RegisterLoopTestClasses);
    ConsoleCapture console;

    ASSERT_TRUE(PlayerInitEngineNoGraphics(folder.DataPath(), folder.BundlePath())) << console.Text();
    for (int slot : {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot,
                     kQualitySettingsSlot})
        EXPECT_NE(GetManagerPtrFromSlot(slot), nullptr) << slot;
    EXPECT_EQ(GetManagerPtrFromSlot(kTimeManagerSlot), nullptr);

    ASSERT_TRUE(PlayerInitEngineGraphics()) << console.Text();
    // The graphics start runs once per process.
    ASSERT_TRUE(InitializeEngineGraphics());
    EXPECT_EQ(console.Count("Initialize engine version: "), 1);
    ASSERT_NE(GetTimeManagerPtr(), nullptr);

    PlayerLoadFirstLevel();
    EXPECT_NE(Object::FindObjectsOfClass(ClassID(GameObject), nullptr, false), 0);
    MakeProbeObject();
    GetPlayerLoopHooks().PhysicsFixedUpdate = &CountFixedStep;

    // Real time per step: steady, with one long stall that the maximum
    // timestep cuts short. The step keeps frame times off the fixed-step times.
    TimeManager& time = GetTimeManager();
    const double fixed = time.GetFixedTimestep();
    const double maximum = time.GetMaximumTimestep();
    const double nominal = TimeManager::kNominalFrameStep;
    ASSERT_LT(maximum, 0.5);
    double expectedTime = 0.0;
    for (int step = 1; step <= 120; ++step)
    {
        SCOPED_TRACE(step);
        const double real = clock.Advance(step == 60 ? 0.5 : 0.0137);
        const double previous = expectedTime;
        int expectedFixed = 0;
        if (step == 1)
        {
            // The step right after the restart keeps time 0 and grants one fixed step at 0.
            expectedFixed = 1;
        }
        else
        {
            expectedTime += step == 2 ? nominal : std::min(real, maximum);
            // The nominal step lands exactly on the first fixed step; later
            // frame times keep clear of fixed-step times.
            if (step > 2)
            {
                ASSERT_GT(DistanceToFixedStep(expectedTime, fixed), 1e-6);
            }
            expectedFixed = FixedStepsBetween(previous, expectedTime, fixed);
        }
        const int before = g_FixedSteps;
        ASSERT_TRUE(PlayerLoop());
        EXPECT_NEAR(time.GetCurTime(), expectedTime, 1e-9);
        EXPECT_EQ(GetPlayerFrameTiming().fixedStepCount, static_cast<uint32_t>(expectedFixed));
        EXPECT_EQ(g_FixedSteps - before, expectedFixed);
    }
    EXPECT_EQ(GetPlayerLoopState().frameCount, 120u);
    EXPECT_EQ(time.GetFrameCount(), 120);

    // Pausing twice tells the scripts once; no loop step runs while paused,
    // and the pause never reaches game time.
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPaused);
    EXPECT_EQ(GetProbeLog().pauses, std::vector<bool>{true});
    clock.Advance(5.0);
    VeltoRunFrame();
    EXPECT_EQ(GetPlayerLoopState().frameCount, 120u);
    SetPlayerPause(kPlayerRunning);
    SetPlayerPause(kPlayerRunning);
    EXPECT_EQ(GetProbeLog().pauses, (std::vector<bool>{true, false}));
    const double beforeResume = time.GetCurTime();
    clock.Advance(0.0137);
    ASSERT_TRUE(PlayerLoop());
    EXPECT_NEAR(time.GetCurTime() - beforeResume, nominal, 1e-9);

    GetPlayerLoopHooks() = PlayerLoopHooks();
    EXPECT_TRUE(PlayerCleanup(true, true));
    EXPECT_EQ(GetProbeLog().quits, 1);
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    EXPECT_EQ(GetPersistentManager(), nullptr);
    EXPECT_EQ(Object::GetInstanceIDTableSize(), 0u);
    EXPECT_EQ(console.Count("rror"), 0) << console.Text();
}

TEST(PlayerStartup, GraphicsDoNotStartWithoutTheErrorShader)
{
    PlayerDataFolder folder;
    SetExtraClassRegistration(&RegisterLoopTestClasses);
    ConsoleCapture console;
    ASSERT_TRUE(PlayerInitEngineNoGraphics(folder.DataPath(), folder.BundlePath())) << console.Text();
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.loadDefaultShaders = [] { return false; };
    EXPECT_FALSE(PlayerInitEngineGraphics());
    EXPECT_EQ(console.Count("The built-in resources hold no usable \"Internal-ErrorShader.shader\""), 1)
        << console.Text();
    EXPECT_EQ(GetTimeManagerPtr(), nullptr) << "the global managers are not loaded";
    hooks.loadDefaultShaders = nullptr;
}
