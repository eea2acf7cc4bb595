// Ctrl-C while a script never returns from Update: the main thread is inside
// managed code and never comes back to its loop, so the quit the first
// signal asks for cannot happen there. The player must still end, soon, and
// say which script method held the main thread.

#include "Classes/tests/ProcessRun.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

class InterruptQuit : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const RunResult built =
            RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_ENDLESS_FIXTURE) + " " + Quoted(DataFolder()));
        ASSERT_EQ(built.exitCode, 0) << built.output;
    }

    static std::string DataFolder() { return HostUIKitTests::TestFolder() + "/endless/Data"; }

    static RunResult RunUntilTheLoopThenSignal(const std::vector<int>& signals)
    {
        return ShellTests::RunUntilOutputThenSignal(
            {VELTO_PLAYER, "-headless", "-datafolder", DataFolder()},
            {"VELTO_SANDBOX_ROOT=" + HostUIKitTests::TestFolder() + "/endless-sandbox"}, "Spinner: looping for ever",
            signals);
    }
};

TEST_F(InterruptQuit, AScriptStuckInUpdateIsEndedByCtrlCNamingItsMethod)
{
    const struct
    {
        const char* what;
        std::vector<int> signals;
        const char* message;
        double atLeastSeconds;
        double atMostSeconds;
    } cases[] = {
        {"one Ctrl-C: the loop has two seconds to come back",
         {SIGINT},
         "player: Ctrl-C: the main thread did not come back to its loop within 2 s, so the process ends; it is "
         "inside the script method Endless.Spinner.Update",
         1.9, 10.0},
        {"a second Ctrl-C ends it at once",
         {SIGINT, SIGINT},
         "player: a second Ctrl-C ends the process; it is inside the script method Endless.Spinner.Update", 0.0, 1.5},
        {"SIGTERM too", {SIGTERM}, "player: SIGTERM: the main thread did not come back", 1.9, 10.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const RunResult run = RunUntilTheLoopThenSignal(c.signals);
        EXPECT_EQ(run.exitCode, 128 + c.signals.back()) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_GE(run.secondsAfterSignal, c.atLeastSeconds) << run.output;
        EXPECT_LE(run.secondsAfterSignal, c.atMostSeconds) << run.output;
    }
}

} // namespace
