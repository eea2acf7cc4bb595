// The navigation scenes in the player: the agent probe's log of every agent
// each frame, checked by the Python oracle over the scene's plain
// description and the baker's polygons, the same crowd run with several
// worker counts, whose logs must agree byte for byte, and a carving box's
// way and triangles before, while and after it stands in the door.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
const char* const kScripts[] = {"AgentProbe.cs", "ScenePlan.cs"};
const char kDone[] = "agent probe done";

/// The probe's lines of a player's output, each led by "a ", "o ", "l ", "t ", "p " or "w ".
std::string ProbeLines(const std::string& output)
{
    std::istringstream in(output);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.size() > 2 && line[1] == ' ' && std::string("aoltpw").find(line[0]) != std::string::npos)
            kept += line + "\n";
    return kept;
}

/// The probe's lines of the frames up to the last given (each line's
/// second word is its frame).
std::string FirstFrames(const std::string& lines, int last)
{
    std::istringstream in(lines);
    std::string line, kept;
    while (std::getline(in, line))
        if (std::atoi(line.c_str() + 2) <= last)
            kept += line + "\n";
    return kept;
}

std::string Scene(const char* name)
{
    return std::string(VELTO_NAVIGATION_SCENES) + "/" + name;
}

/// Builds and runs the scene with no workers; answers the probe's lines,
/// empty when the run failed.
std::string RunScene(testsupport::TempFolder& folder, const char* scene, const std::string& frames)
{
    const ShellTests::RunResult player = PhysicsSceneTests::RunSceneInPlayer(
        folder.Path(), Scene(scene), "NavigationSceneScripts.dll", {kScripts[0], kScripts[1]},
        "-frames " + frames + " -jobworkers 0");
    EXPECT_EQ(player.exitCode, 0) << player.output;
    EXPECT_NE(player.output.find(kDone), std::string::npos) << player.output.substr(0, 4000);
    return player.exitCode == 0 ? ProbeLines(player.output) : std::string();
}

void CheckWithTheOracle(testsupport::TempFolder& folder, const char* scene, const char* polygons,
                        const std::string& lines)
{
    const std::string log = folder / "probe.log";
    std::ofstream(log) << lines;
    const ShellTests::RunResult oracle = PhysicsSceneTests::RunPython(
        VELTO_AGENTS_ORACLE, {Scene(scene) + ".json", Scene(polygons), log});
    std::printf("%s", oracle.output.c_str());
    EXPECT_EQ(oracle.exitCode, 0) << oracle.output;
}

TEST(NavigationDoorway, AgentsCrossTheDoorAndTheLinksAsTheOracleSays)
{
    testsupport::TempFolder folder;
    const std::string lines = RunScene(folder, "doorway", "901");
    ASSERT_FALSE(lines.empty());
    CheckWithTheOracle(folder, "doorway", "doorway.polygons.json", lines);
    // Under 50 members the crowd steps in one job whatever the workers: the
    // frames up to 401 hold every order (the leavers at 60, the carving box
    // in the door from 100 to 300, the link off at 250 and on at 350).
    const ShellTests::RunResult three = PhysicsSceneTests::RunBuiltScene(folder.Path(), "-frames 401 -jobworkers 3");
    ASSERT_EQ(three.exitCode, 0) << three.output;
    EXPECT_TRUE(ProbeLines(three.output) == FirstFrames(lines, 401)) << "three workers log other frames";
}

TEST(NavigationCrowd, EveryWorkerCountLogsTheSameFrames)
{
    testsupport::TempFolder folder;
    const std::string lines = RunScene(folder, "crowd", "241");
    ASSERT_FALSE(lines.empty());
    CheckWithTheOracle(folder, "crowd", "field.polygons.json", lines);
    // With workers the first half of the walk, every member in every frame:
    // the plans' jobs read their neighbours from the first frame on.
    const std::string firstHalf = FirstFrames(lines, 121);
    ASSERT_LT(firstHalf.size(), lines.size());
    for (const char* workers : {"1", "3", "7"})
    {
        const ShellTests::RunResult run =
            PhysicsSceneTests::RunBuiltScene(folder.Path(), std::string("-frames 121 -jobworkers ") + workers);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(ProbeLines(run.output) == firstHalf) << workers << " workers log other frames";
    }
}
// Agents of the radius the room was baked for cross it from both ends,
// past its boxes, capsules and each other, and keep their centres off the
// obstacles as the bake's tolerance allows.
TEST(NavigationRoom, AgentsCrossingTheRoomKeepTheirRadiusFromTheObstacles)
{
    testsupport::TempFolder folder;
    const std::string lines = RunScene(folder, "room", "601");
    ASSERT_FALSE(lines.empty());
    CheckWithTheOracle(folder, "room", "room.polygons.json", lines);
}

TEST(NavigationCarving, ABoxInTheDoorCutsTheWayAndTheTrianglesAsTheOracleSays)
{
    testsupport::TempFolder folder;
    const std::string lines = RunScene(folder, "carving", "41");
    ASSERT_FALSE(lines.empty());
    CheckWithTheOracle(folder, "carving", "doorway.polygons.json", lines);
}
} // namespace
