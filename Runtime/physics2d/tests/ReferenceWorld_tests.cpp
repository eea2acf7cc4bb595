// The reference scene (30 boxes, 5 bouncing balls, a concave rock and a
// 20-point slope) built by the data builder and run by the player headless
// for 500 fixed steps, its printer script logging every body's pose every 50
// steps, against the same world built by the reference program over Box2D
// alone. With the same creation order and the same float arithmetic the two
// agree bit for bit; the test allows 1e-4 and reports the largest difference.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

struct Pose
{
    float x, y, degrees;
};
using Poses = std::map<std::pair<int, std::string>, Pose>;

Poses ParsePoses(const std::string& output)
{
    Poses poses;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string tag, name;
        int step = 0;
        Pose pose{};
        if (words >> tag >> step >> name >> pose.x >> pose.y >> pose.degrees && tag == "pose")
            poses[{step, name}] = pose;
    }
    return poses;
}
} // namespace

TEST(ReferenceWorld, ThePlayerAgreesWithBox2DAlone)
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
                                         Quoted(managed + "/Physics2DReferenceScripts.dll") + " " +
                                         Quoted(std::string(VELTO_REFERENCE_SCENE) + "/PosePrinter.cs"));
    ASSERT_EQ(compile.exitCode, 0) << compile.output;
    const RunResult build = RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_REFERENCE_SCENE) + " " + Quoted(data));
    ASSERT_EQ(build.exitCode, 0) << build.output;
    const RunResult player = RunCommand("env VELTO_SANDBOX_ROOT=" + Quoted(folder / "sandbox") + " " +
                                        Quoted(VELTO_PLAYER) + " -headless -datafolder " + Quoted(data) +
                                        " -frames 1000");
    ASSERT_EQ(player.exitCode, 0) << player.output;
    const RunResult reference =
        RunCommand(Quoted(VELTO_PHYSICS2D_REFERENCE) + " " + Quoted(std::string(VELTO_REFERENCE_SCENE) + "/mainData.json"));
    ASSERT_EQ(reference.exitCode, 0) << reference.output;

    const Poses engine = ParsePoses(player.output);
    const Poses box2d = ParsePoses(reference.output);
    ASSERT_EQ(box2d.size(), 11u * 35u);
    ASSERT_EQ(engine.size(), box2d.size()) << player.output;
    float largest = 0.0f;
    std::string where;
    for (const auto& [key, expected] : box2d)
    {
        auto found = engine.find(key);
        ASSERT_NE(found, engine.end()) << "no pose of " << key.second << " at step " << key.first;
        const float difference = std::max(std::fabs(found->second.x - expected.x), std::fabs(found->second.y - expected.y));
        if (difference > largest)
        {
            largest = difference;
            where = key.second + " at step " + std::to_string(key.first);
        }
        EXPECT_NEAR(found->second.x, expected.x, 1e-4f) << key.second << " at step " << key.first;
        EXPECT_NEAR(found->second.y, expected.y, 1e-4f) << key.second << " at step " << key.first;
        EXPECT_NEAR(found->second.degrees, expected.degrees, 1e-2f) << key.second << " at step " << key.first;
    }
    std::printf("largest position difference against Box2D alone: %g (%s)\n", largest, where.c_str());
    RecordProperty("largest_difference", std::to_string(largest));
}
