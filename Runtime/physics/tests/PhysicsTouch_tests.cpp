// The touch scene in the player: taps played by the scenario on each target
// and on a grid, the probe casting the mouse events' 3D ray of the camera on
// every press (bodies' colliders reaching the body, layer 2 passed through,
// a layer the camera does not draw passed through, a trigger reached, the
// far plane's reach), checked by the Python oracle's rays from the camera in
// double.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

TEST(PhysicsTouch, TapsReachWhatTheCameraRaysReach)
{
    testsupport::TempFolder folder;
    const std::string scene = VELTO_TOUCH_SCENE;
    const std::string taps = scene + "/taps.txt";
    const ShellTests::RunResult player = PhysicsSceneTests::RunSceneInPlayer(
        folder.Path(), scene, "PhysicsTouchScripts.dll", {"TouchProbe.cs"}, "-scenario " + ShellTests::Quoted(taps));
    ASSERT_EQ(player.exitCode, 0) << player.output;
    const std::string log = folder / "player.log";
    std::ofstream(log) << player.output;
    int played = 0;
    std::ifstream lines(taps);
    for (std::string line; std::getline(lines, line);)
        played += line.find(" tap ") != std::string::npos;
    const ShellTests::RunResult oracle = PhysicsSceneTests::RunPython(
        scene + "/touch_oracle.py", {scene + ".json", log, std::to_string(played)});
    std::printf("%s", oracle.output.c_str());
    EXPECT_EQ(oracle.exitCode, 0) << oracle.output;
}
