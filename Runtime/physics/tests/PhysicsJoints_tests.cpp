// The joints scene in the player: a pendulum, a limited hinge, a motor, a
// spring, a chain with a weak lowest joint and a mass just held, a fixed
// pair thrown spinning, configurable joints with each motion on each axis
// and one locked beside a fixed joint, a character joint twisted both ways,
// pushed by the probe script, every pose and break logged and checked by
// the Python oracle against each joint's physics from the scene's plain
// description.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

TEST(PhysicsJoints, EveryJointHoldsItsPhysicsInThePlayer)
{
    testsupport::TempFolder folder;
    const std::string scene = VELTO_JOINTS_SCENE;
    const ShellTests::RunResult player = PhysicsSceneTests::RunSceneInPlayer(
        folder.Path(), scene, "PhysicsJointsScripts.dll", {"JointProbe.cs"}, "-frames 130");
    ASSERT_EQ(player.exitCode, 0) << player.output;
    ASSERT_NE(player.output.find("joint probe done"), std::string::npos) << player.output;
    const std::string log = folder / "player.log";
    std::ofstream(log) << player.output;
    const ShellTests::RunResult oracle =
        PhysicsSceneTests::RunPython(scene + "/joints_oracle.py", {scene + ".json", log});
    std::printf("%s", oracle.output.c_str());
    EXPECT_EQ(oracle.exitCode, 0) << oracle.output;
}
