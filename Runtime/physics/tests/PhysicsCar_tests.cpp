// The car scene in the player: a box on four wheels dropped onto level
// ground, settled on its springs, driven by its motors, coasting, braked to
// a stop and thrown into the air, the body and every wheel's rpm and ground
// hit logged by the probe after each step and checked by the Python oracle
// against the wheel's physics from the scene's plain description.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

TEST(PhysicsCar, EveryWheelHoldsItsPhysicsInThePlayer)
{
    testsupport::TempFolder folder;
    const std::string scene = VELTO_CAR_SCENE;
    const ShellTests::RunResult player = PhysicsSceneTests::RunSceneInPlayer(
        folder.Path(), scene, "PhysicsCarScripts.dll", {"CarProbe.cs", "CarPlan.cs"}, "-frames 190");
    ASSERT_EQ(player.exitCode, 0) << player.output;
    ASSERT_NE(player.output.find("car probe done"), std::string::npos) << player.output;
    const std::string log = folder / "player.log";
    std::ofstream(log) << player.output;
    const ShellTests::RunResult oracle = PhysicsSceneTests::RunPython(scene + "/car_oracle.py", {scene + ".json", log});
    std::printf("%s", oracle.output.c_str());
    EXPECT_EQ(oracle.exitCode, 0) << oracle.output;
}
