// The query scene built by the data builder and probed by its script in the
// player (200 seeded rays and segments through Raycast, RaycastAll,
// RaycastNonAlloc, Linecast and CircleCast, a zero-direction ray, a point
// overlap and a 3D ray through a stack of depths), checked by the Python
// oracle, which computes every answer from the scene's geometry alone.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

TEST(QueryOracle, PlayerQueriesAgreeWithTheAnalyticAnswers)
{
    testsupport::TempFolder folder;
    const std::string data = folder / "Data";
    const std::string managed = data + "/Managed";
    ASSERT_EQ(RunCommand("mkdir -p " + Quoted(managed) + " && cp " + Quoted(VELTO_ENGINE_ASSEMBLY) + " " +
                         Quoted(managed))
                  .exitCode,
              0);
    const RunResult compile = RunCommand(std::string(Quoted(VELTO_MCS)) + " -nologo -target:library -r:" +
                                         Quoted(VELTO_ENGINE_ASSEMBLY) + " -out:" +
                                         Quoted(managed + "/Physics2DQueryScripts.dll") + " " +
                                         Quoted(std::string(VELTO_QUERY_SCENE) + "/QueryProbe.cs"));
    ASSERT_EQ(compile.exitCode, 0) << compile.output;
    const RunResult build = RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_QUERY_SCENE) + " " + Quoted(data));
    ASSERT_EQ(build.exitCode, 0) << build.output;
    const RunResult player = RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(folder / "sandbox") + " " +
                                        Quoted(VELTO_PLAYER) + " -headless -datafolder " + Quoted(data) + " -frames 100");
    ASSERT_EQ(player.exitCode, 0) << player.output;
    const std::string log = folder / "player.log";
    std::ofstream(log) << player.output;
    const RunResult oracle = RunCommand(Quoted(VELTO_PYTHON) + " " +
                                        Quoted(std::string(VELTO_QUERY_SCENE) + "/query_oracle.py") + " " +
                                        Quoted(std::string(VELTO_QUERY_SCENE) + "/mainData.json") + " " + Quoted(log));
    std::printf("%s", oracle.output.c_str());
    EXPECT_EQ(oracle.exitCode, 0) << oracle.output;
}
