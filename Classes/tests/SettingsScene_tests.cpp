// A scene's settings, a light and a LOD group as the data builder makes them
// and a script reads them, and the quality level a script chooses surviving a
// restart, end to end: the script says what it read and the level it started
// at, asks for level 10 and quits; the first run over a fresh sandbox starts
// at the data's level and keeps 5 (the last of the six levels) in the
// preferences, and a second run over the same sandbox starts at 5.

#include "Classes/tests/ProcessRun.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

class SettingsSceneRuns : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const RunResult built = RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_SETTINGS_SCENE_FIXTURE) + " " +
                                           Quoted(DataFolder()));
        ASSERT_EQ(built.exitCode, 0) << built.output;
    }

    static std::string DataFolder() { return HostUIKitTests::TestFolder() + "/settings-scene/Data"; }
    static std::string Sandbox() { return HostUIKitTests::TestFolder() + "/settings-scene-sandbox"; }

    static RunResult RunPlayer()
    {
        return RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(Sandbox()) + " " + Quoted(VELTO_PLAYER) +
                          " -headless -frames 20 -datafolder " + Quoted(DataFolder()));
    }
};

TEST_F(SettingsSceneRuns, ALevelChosenByAScriptIsTheLevelTheNextRunStartsAt)
{
    const RunResult first = RunPlayer();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("Scene settings: Point 2.5 7 1 2 3 True Linear 40 Directional"), std::string::npos)
        << first.output;
    EXPECT_NE(first.output.find("Quality at start: 2 Simple"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("Quality chosen: 5 kept 5"), std::string::npos) << first.output;

    const RunResult second = RunPlayer();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Quality at start: 5 Fantastic"), std::string::npos) << second.output;
}

} // namespace
