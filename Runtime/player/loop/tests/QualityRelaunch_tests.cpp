// The quality level a script selects is kept in the preferences, written
// when the player quits, and is the current level of the next run: each run
// is a process of its own over the same Data folder and sandbox.

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/player/loop/tests/ChildProcess.h"
#include "Runtime/player/loop/tests/LoopTestSupport.h"
#include "Runtime/player/loop/tests/RelaunchedPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class QualityRelaunch : public ::testing::Test
{
protected:
    ChildProcessResult RunPlayer(const std::vector<std::string>& role)
    {
        std::vector<std::string> arguments = {ThisProgramPath(), kRelaunchedPlayerOption, m_Folder.BundlePath(),
                                              HostFoundation::GetSandboxRoot()};
        arguments.insert(arguments.end(), role.begin(), role.end());
        return RunChildProcess(arguments);
    }

    /// The level a fresh run starts with; -1 when the run failed.
    int CurrentLevelOfANewRun()
    {
        const ChildProcessResult run = RunPlayer({"print-quality"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const size_t line = run.output.find(kCurrentQualityLine);
        if (line == std::string::npos)
        {
            ADD_FAILURE() << "no quality line in:\n" << run.output;
            return -1;
        }
        return std::atoi(run.output.c_str() + line + std::string(kCurrentQualityLine).size());
    }

    /// Copies the player data and points the sandbox at a fresh folder.
    PlayerDataFolder m_Folder;
};

TEST_F(QualityRelaunch, TheLevelSetBeforeAScriptQuitIsTheCurrentLevelOfTheNextRun)
{
    // Without a saved choice the data's own level holds.
    ASSERT_EQ(CurrentLevelOfANewRun(), 2);

    struct Case
    {
        int set;
        int expected;
    };
    // Out of range the selected level is kept, clamped to the six levels.
    for (const Case& c : {Case{4, 4}, Case{9, 5}, Case{-2, 0}})
    {
        SCOPED_TRACE(c.set);
        const ChildProcessResult quit = RunPlayer({"set-quality", std::to_string(c.set)});
        EXPECT_EQ(quit.exitCode, 0) << quit.output;
        EXPECT_EQ(quit.output.find("rror"), std::string::npos) << quit.output;
        EXPECT_EQ(CurrentLevelOfANewRun(), c.expected);
    }
}

} // namespace
