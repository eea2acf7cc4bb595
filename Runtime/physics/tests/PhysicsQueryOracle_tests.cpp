// The query scene built by the data builder and probed by its script in the
// player (300 seeded rays through Physics.Raycast with and without masks and
// hit records, RaycastAll, Linecast and Collider.Raycast, sphere and capsule
// casts and overlaps over boxes, spheres,
// capsules, meshes and hulls under seeded poses and negative scales; the
// bodies' mass properties; a damped and an interpolated body), checked by
// the Python oracle, which computes every answer in double from the scene's
// plain description alone. Twice: with rays hitting triggers, the scene's
// setting, and without.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using ShellTests::RunResult;

const std::vector<std::string> kScripts = {"QueryProbe.cs", "ColliderNames.cs"};

std::string Oracle()
{
    return std::string(VELTO_QUERY_SCENE) + "/query_oracle.py";
}

std::string Description()
{
    return std::string(VELTO_QUERY_SCENE) + ".json";
}

void CheckAgainstTheOracle(const std::string& work, const std::string& scene, bool hitTriggers)
{
    const RunResult player = PhysicsSceneTests::RunSceneInPlayer(work, scene, "PhysicsQueryScripts.dll", kScripts,
                                                                 "-frames 200");
    ASSERT_EQ(player.exitCode, 0) << player.output;
    const std::string log = work + "/player.log";
    std::ofstream(log) << player.output;
    std::vector<std::string> arguments = {Description(), log};
    if (!hitTriggers)
        arguments.push_back("--no-trigger-hits");
    const RunResult oracle = PhysicsSceneTests::RunPython(Oracle(), arguments);
    std::printf("%s", oracle.output.c_str());
    EXPECT_EQ(oracle.exitCode, 0) << oracle.output;
}
} // namespace

TEST(PhysicsQueryOracle, PlayerQueriesAgreeWithTheAnalyticAnswers)
{
    testsupport::TempFolder folder;
    CheckAgainstTheOracle(folder.Path(), VELTO_QUERY_SCENE, true);
}

TEST(PhysicsQueryOracle, RaysLeaveTriggersOutWhenTheSettingSaysSo)
{
    testsupport::TempFolder folder;
    const std::string scene = folder / "scene";
    ASSERT_EQ(ShellTests::RunCommand("mkdir -p " + ShellTests::Quoted(scene) + " && cp " +
                                     ShellTests::Quoted(VELTO_QUERY_SCENE) + "/*.cs " +
                                     ShellTests::Quoted(VELTO_QUERY_SCENE) + "/sharedassets0.json " +
                                     ShellTests::Quoted(scene))
                  .exitCode,
              0);
    std::ifstream source(std::string(VELTO_QUERY_SCENE) + "/mainData.json");
    std::stringstream text;
    text << source.rdbuf();
    std::string data = text.str();
    const std::string setting = "\"m_RaycastsHitTriggers\": true";
    const size_t at = data.find(setting);
    ASSERT_NE(at, std::string::npos);
    data.replace(at, setting.size(), "\"m_RaycastsHitTriggers\": false");
    testsupport::WriteText(scene + "/mainData.json", data);
    CheckAgainstTheOracle(folder.Path(), scene, false);
}
