// The controller scene in the player: controllers walking onto a low and a
// high step, up a gentle and into a steep ramp, dropped onto the steep ramp,
// jumping under a ceiling, pushed into a wall corner and falling by
// SimpleMove, every move and every OnControllerColliderHit logged by the
// probe, checked move by move by the Python model of the controller's passes
// with exact capsule sweeps against the boxes and the ground plane.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

TEST(PhysicsController, MovesFlagsAndHitsAgreeWithTheSweepModel)
{
    testsupport::TempFolder folder;
    const std::string scene = VELTO_CONTROLLER_SCENE;
    const ShellTests::RunResult player = PhysicsSceneTests::RunSceneInPlayer(
        folder.Path(), scene, "PhysicsControllerScripts.dll", {"ControllerProbe.cs", "ControllerPlan.cs"},
        "-frames 100");
    ASSERT_EQ(player.exitCode, 0) << player.output;
    ASSERT_NE(player.output.find("controller probe done"), std::string::npos) << player.output;
    const std::string log = folder / "player.log";
    std::ofstream(log) << player.output;
    const ShellTests::RunResult model =
        PhysicsSceneTests::RunPython(VELTO_CONTROLLER_MODEL, {scene + ".json", log});
    std::printf("%s", model.output.c_str());
    EXPECT_EQ(model.exitCode, 0) << model.output;
}
