// The cloth scene in the player: a flag on a pole, a sheet draped over a
// ball, a sheet pulled until it tears, balls with and without pressure, a
// cape skinned to a swaying bone (its cloth scene stepped on the workers),
// tuned and read by the probe script through the cloth script API, checked
// by the Python oracle from the scene's plain description; a second run
// logs the same vertices bit for bit.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
/// The probe's lines, in order.
std::string ProbeLines(const std::string& output)
{
    std::istringstream lines(output);
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("cloth ", 0) == 0 || line.rfind("clamp ", 0) == 0 || line.rfind("snapshot ", 0) == 0 ||
            line.rfind("cape ", 0) == 0)
            kept += line + "\n";
    return kept;
}
} // namespace

TEST(PhysicsCloth, ScriptedClothsHoldTheirPropertiesAndTwoRunsAgreeBitForBit)
{
    testsupport::TempFolder first;
    testsupport::TempFolder second;
    const std::string scene = VELTO_CLOTH_SCENE;
    const ShellTests::RunResult player = PhysicsSceneTests::RunSceneInPlayer(
        first.Path(), scene, "PhysicsClothScripts.dll", {"ClothProbe.cs"}, "-frames 200");
    ASSERT_EQ(player.exitCode, 0) << player.output;
    ASSERT_NE(player.output.find("cloth probe done"), std::string::npos) << player.output;
    EXPECT_NE(player.output.find("value must be greater than 0"), std::string::npos) << "the clamps were reported";
    const std::string log = first / "player.log";
    std::ofstream(log) << player.output;
    const ShellTests::RunResult oracle =
        PhysicsSceneTests::RunPython(scene + "/cloth_oracle.py", {std::string(VELTO_CLOTH_SCENE) + ".json", log});
    std::printf("%s", oracle.output.c_str());
    EXPECT_EQ(oracle.exitCode, 0) << oracle.output;

    const ShellTests::RunResult again = PhysicsSceneTests::RunSceneInPlayer(
        second.Path(), scene, "PhysicsClothScripts.dll", {"ClothProbe.cs"}, "-frames 200");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(ProbeLines(again.output), ProbeLines(player.output));
}
