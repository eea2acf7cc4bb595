// The walking skeleton: the player, headless on the virtual clock, runs the
// Data folder the build made (the demo scene and its scripts) from start-up
// to the script's own quit. One scenario touches the screen twice around a
// focus loss; the output must show the start-up in order, the scripts'
// life-cycle lines, the touches moving the object, the pause and resume, the
// quit messages and a clean exit. A second run over the same sandbox counts
// on in the preferences, also after a run killed while it was paused.

#include "Classes/tests/ProcessRun.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;
using ShellTests::RunUntilOutputThenKill;

// Refreshes come at 60 a second and a loop step every second one; the mover
// quits 4 s of game time after its start, before the scenario would end.
const char kScenario[] = "0 activate\n"
                         "30 touch-begin 1 100 200\n"
                         "36 touch-end 1 100 200\n"
                         "60 resign\n"
                         "80 activate\n"
                         "100 touch-begin 2 50 50\n"
                         "104 touch-end 2 50 50\n"
                         "900 terminate\n";

class SkeletonRun : public ::testing::Test
{
protected:
    /// The player over the build's Data folder, with a sandbox of the test's own.
    RunResult RunPlayer(const std::string& sandboxName, const std::string& options = "")
    {
        const std::string scenario = WriteScenario("skeleton.txt", kScenario);
        return RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(SandboxPath(sandboxName)) + " " + Quoted(VELTO_PLAYER) +
                          " -headless -datafolder " + Quoted(VELTO_DATA_DIR) + " -scenario " + Quoted(scenario) +
                          options);
    }

    /// A run whose frames no check reads: their draws are discarded (the
    /// walk from start-up to the quit draws every frame).
    RunResult RunPlayerForItsLog(const std::string& sandboxName) { return RunPlayer(sandboxName, " -skipunread"); }

    static std::string SandboxPath(const std::string& name) { return HostUIKitTests::TestFolder() + "/" + name; }

    static std::string WriteScenario(const std::string& name, const char* text)
    {
        const std::string path = HostUIKitTests::TestFolder() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    /// Every line in order; the first one missing is named with the output.
    static void ExpectInOrder(const std::string& output, const std::vector<std::string>& lines)
    {
        size_t at = 0;
        for (const std::string& line : lines)
        {
            const size_t found = output.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << output;
            at = found + line.size();
        }
    }
};

TEST_F(SkeletonRun, RunsTheDemoSceneFromStartUpToTheScriptsQuit)
{
    const RunResult run = RunPlayer("sandbox");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    ExpectInOrder(run.output, {
                                  // Start-up, as the shell and the engine meet.
                                  "-> registered mono modules ",
                                  "-> applicationDidFinishLaunching()",
                                  "Mono path[0] = '",
                                  "-> applicationDidBecomeActive()",
                                  "Creating OpenGLES",
                                  "Initialize engine version: ",
                                  "Begin MonoManager ReloadAssembly",
                                  "/Data/Managed/VeltoEngine.dll into Velto Child Domain",
                                  "/Data/Managed/Assembly-CSharp.dll into Velto Child Domain",
                                  "- Completed reload, in ",
                                  // The first scene's scripts come to life.
                                  "LifeCycle: Mover Awake",
                                  "LifeCycle: Mover OnEnable",
                                  "LifeCycle: Mover Start",
                              });
    ExpectInOrder(run.output, {
                                  "Demo: run 1",
                                  "Demo: quitting in 4 s",
                                  "Demo: touch 0 moved the mover to (0.50, 1.00, 0.00)",
                                  "-> applicationWillResignActive()",
                                  "LifeCycle: Mover OnApplicationPause true",
                                  "-> applicationDidBecomeActive()",
                                  "LifeCycle: Mover OnApplicationPause false",
                                  "moved the mover to (1.00, 1.00, 0.00)",
                                  "Demo: quitting at 4.",
                                  "LifeCycle: Mover OnApplicationQuit",
                                  "LifeCycle: Mover OnDisable",
                                  "LifeCycle: Mover OnDestroy",
                              });

    // The script's quit ends the process before the system's terminate.
    EXPECT_EQ(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
    // Start-up is complete (every manager the Data folder can hold is in it),
    // the scripts are bound, and the exit frees nothing twice.
    for (const char* fault : {"Loading manager failed", "The referenced script on this Behaviour is missing",
                              "different serialization layout", "no allocator owns", "Failed loading assembly",
                              "NullReferenceException"})
        EXPECT_EQ(run.output.find(fault), std::string::npos) << fault << "\n" << run.output;
}

TEST_F(SkeletonRun, TheRunCounterInThePreferencesCountsOnFromRunToRun)
{
    const RunResult first = RunPlayerForItsLog("shared-sandbox");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("Demo: run 1\n"), std::string::npos) << first.output;

    const RunResult second = RunPlayerForItsLog("shared-sandbox");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Demo: run 2\n"), std::string::npos) << second.output;

    // Another sandbox is another device: it starts from one again.
    const RunResult elsewhere = RunPlayerForItsLog("other-sandbox");
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.output;
    EXPECT_NE(elsewhere.output.find("Demo: run 1\n"), std::string::npos) << elsewhere.output;
}
TEST_F(SkeletonRun, PausingSavesThePreferencesBeforeAnythingCanKillTheGame)
{
    // Paused at refresh 60 and never resumed; the memory warning at 62 shows
    // that the pause has been handled, and the game is killed there, so no
    // quit saves the preferences for it.
    const std::string scenario =
        WriteScenario("killed-while-paused.txt", "0 activate\n60 resign\n62 memory-warning\n100000 terminate\n");
    const std::string sandbox = "VELTO_SANDBOX_ROOT=" + SandboxPath("paused-sandbox");
    const RunResult killed = RunUntilOutputThenKill(
        {VELTO_PLAYER, "-headless", "-datafolder", VELTO_DATA_DIR, "-scenario", scenario}, {sandbox},
        "applicationDidReceiveMemoryWarning()");
    ASSERT_NE(killed.output.find("LifeCycle: Mover OnApplicationPause true"), std::string::npos) << killed.output;
    EXPECT_NE(killed.output.find("Demo: run 1\n"), std::string::npos) << killed.output;
    EXPECT_EQ(killed.output.find("OnApplicationQuit"), std::string::npos) << killed.output;

    const RunResult next = RunPlayerForItsLog("paused-sandbox");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("Demo: run 2\n"), std::string::npos) << next.output;
}
} // namespace
