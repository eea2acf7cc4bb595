// The reference scene (stacks, a ramp, spinning, compound, kinematic and
// pushed bodies, scaled and mirrored mesh colliders, frozen axes) built by the
// data builder and run by the player headless for 500 fixed steps, its
// printer script logging every body's pose at the scene's printed steps,
// against the same world built by the reference program over Bullet alone
// from the scene's plain JSON. With the same creation order and the same float
// arithmetic the two agree bit for bit; the test allows 1e-4 and reports the
// largest difference. A logger on every body writes the collision and
// trigger messages it hears; the reference program computes the same log
// from Bullet's manifolds and its trigger pairs, and the two must be the
// same.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

struct BodyPose
{
    float p[3];
    float q[4];
};
using Poses = std::map<std::pair<int, std::string>, BodyPose>;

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
        BodyPose pose{};
        if (words >> tag >> step >> name >> pose.p[0] >> pose.p[1] >> pose.p[2] >> pose.q[0] >> pose.q[1] >>
                pose.q[2] >> pose.q[3] &&
            tag == "pose")
            poses[{step, name}] = pose;
    }
    return poses;
}

/// "contact <steps done> <self> <other> <event>" and "trigger <steps done> <self> <trigger> <event>" lines, each
/// as one text, up to the last step.
std::multiset<std::string> ParseContacts(const std::string& output, int lastStep)
{
    std::multiset<std::string> contacts;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string tag, self, other, event;
        int step = 0;
        if (words >> tag >> step >> self >> other >> event && (tag == "contact" || tag == "trigger") &&
            step <= lastStep)
            contacts.insert(tag + " " + std::to_string(step) + " " + self + " " + other + " " + event);
    }
    return contacts;
}

/// The larger of the position and rotation differences (a quaternion and its negation are one turn).
float Difference(const BodyPose& a, const BodyPose& b)
{
    float position = 0.0f, same = 0.0f, opposite = 0.0f;
    for (int i = 0; i < 3; ++i)
        position = std::max(position, std::fabs(a.p[i] - b.p[i]));
    for (int i = 0; i < 4; ++i)
    {
        same = std::max(same, std::fabs(a.q[i] - b.q[i]));
        opposite = std::max(opposite, std::fabs(a.q[i] + b.q[i]));
    }
    return std::max(position, std::min(same, opposite));
}
} // namespace

TEST(PhysicsReference, ThePlayerAgreesWithBulletAlone)
{
    testsupport::TempFolder folder;
    const std::string scene = VELTO_REFERENCE_SCENE;
    const RunResult player = PhysicsSceneTests::RunSceneInPlayer(
        folder.Path(), scene, "PhysicsReferenceScripts.dll", {"PosePrinter.cs", "ReferenceActions.cs", "ContactLogger.cs"},
        "-frames 1000");
    ASSERT_EQ(player.exitCode, 0) << player.output;
    const RunResult reference =
        RunCommand(Quoted(VELTO_PHYSICS_REFERENCE) + " " + Quoted(scene + ".json") + " --contacts");
    ASSERT_EQ(reference.exitCode, 0) << reference.output;

    const Poses engine = ParsePoses(player.output);
    const Poses bullet = ParsePoses(reference.output);
    // 22 bodies at 12 printed steps.
    ASSERT_EQ(bullet.size(), 22u * 12u);
    ASSERT_EQ(engine.size(), bullet.size()) << player.output;
    float largest = 0.0f;
    std::string where;
    for (const auto& [key, expected] : bullet)
    {
        auto found = engine.find(key);
        ASSERT_NE(found, engine.end()) << "no pose of " << key.second << " at step " << key.first;
        const float difference = Difference(found->second, expected);
        if (difference > largest)
        {
            largest = difference;
            where = key.second + " at step " + std::to_string(key.first);
        }
        EXPECT_LE(difference, 1e-4f) << key.second << " at step " << key.first;
    }
    // The bodies moved: the comparison is of a world that did something.
    const BodyPose& slid = bullet.at({500, "RampSlide"});
    const BodyPose& stayed = bullet.at({500, "RampStay"});
    EXPECT_LT(slid.p[0], 17.0f) << "the icy box did not slide";
    EXPECT_GT(stayed.p[0], 19.5f) << "the box on the ramp slid";
    std::printf("largest pose difference against Bullet alone: %g (%s)\n", largest, where.c_str());

    // The collision messages every body heard, against the log Bullet's
    // manifolds give by the start, persist and end rule.
    const std::multiset<std::string> heard = ParseContacts(player.output, 500);
    const std::multiset<std::string> expected = ParseContacts(reference.output, 500);
    std::vector<std::string> missing, extra;
    std::set_difference(expected.begin(), expected.end(), heard.begin(), heard.end(), std::back_inserter(missing));
    std::set_difference(heard.begin(), heard.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    for (size_t i = 0; i < std::min<size_t>(missing.size(), 20); ++i)
        ADD_FAILURE() << "not heard: " << missing[i];
    for (size_t i = 0; i < std::min<size_t>(extra.size(), 20); ++i)
        ADD_FAILURE() << "heard, not in Bullet's log: " << extra[i];
    size_t enters = 0, exits = 0, triggers = 0;
    for (const std::string& line : expected)
    {
        enters += line.find(" enter") != std::string::npos;
        exits += line.find(" exit") != std::string::npos;
        triggers += line.rfind("trigger ", 0) == 0 && line.find(" exit") != std::string::npos;
    }
    EXPECT_GT(enters, 10u);
    EXPECT_GT(exits, 0u);
    // The ball passed through the trigger and out of it at least twice.
    EXPECT_GE(triggers, 2u);
    std::printf("collision messages: %zu in Bullet's log (%zu enter, %zu exit), %zu heard\n", expected.size(), enters,
                exits, heard.size());
    RecordProperty("largest_difference", std::to_string(largest));
}
