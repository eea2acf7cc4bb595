// Scripts that act on single frames, run in the player end to end over the
// frame-scripts fixture: an orthographic camera with a GUI layer over a
// sprite with a 2D box collider, a GUI texture and a 3D box collider, each
// logging its mouse messages, and a script that queues four cubes
// with Graphics.DrawMesh on frames 1 to 30 when VELTO_QUEUE_MESHES is set.
//
// Queued meshes are drawn in the frame they were queued for and no later:
// with the queuer on, a frame inside 1-30 draws four more than the same
// frame with it idle, and frames after 30 draw the same.
//
// Taps and moves from scenarios reach the sprite's script as the mouse
// messages, in their order: press, then release-as-button and release on the
// next frame; enter and over when the mouse comes over it, over while it
// stays, exit when it leaves.

#include "Classes/tests/ProcessRun.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ShellTests::Quoted;
using ShellTests::RunCommand;
using ShellTests::RunResult;

class FrameScriptRuns : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const RunResult built =
            RunCommand(Quoted(VELTO_DATABUILD) + " " + Quoted(VELTO_FRAME_SCRIPTS_FIXTURE) + " " + Quoted(DataFolder()));
        ASSERT_EQ(built.exitCode, 0) << built.output;
    }

    static std::string DataFolder() { return HostUIKitTests::TestFolder() + "/frame-scripts/Data"; }

    /// environment: "NAME=value " settings the scene's scripts read.
    static RunResult RunPlayer(const std::string& arguments, const std::string& environment = "")
    {
        const std::string sandbox = HostUIKitTests::TestFolder() + "/frame-scripts-sandbox";
        return RunCommand(std::string("env ") + environment +
                          "VELTO_SANDBOX_ROOT=" + Quoted(sandbox) + " " + Quoted(VELTO_PLAYER) + " -headless " +
                          arguments + " -datafolder " + Quoted(DataFolder()));
    }

    /// The draws of the last frame a run of that many loop steps presented.
    static int DrawsAfter(int frames, bool queueMeshes)
    {
        const RunResult run =
            RunPlayer("-frames " + std::to_string(frames) + " -stats", queueMeshes ? "VELTO_QUEUE_MESHES=1 " : "");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        const size_t at = run.output.find("Frame stats: draws ");
        EXPECT_NE(at, std::string::npos) << run.output;
        unsigned draws = 0;
        if (at == std::string::npos || std::sscanf(run.output.c_str() + at, "Frame stats: draws %u", &draws) != 1)
            return -1;
        return static_cast<int>(draws);
    }

    static std::string WriteScenario(const std::string& name, const std::string& text)
    {
        const std::string path = HostUIKitTests::TestFolder() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    /// The messages one object's script logged, in order, without their frames.
    static std::vector<std::string> MouseMessages(const std::string& output, const std::string& object = "Target")
    {
        std::vector<std::string> messages;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
        {
            const size_t at = line.find("mouse: ");
            if (at == std::string::npos)
                continue;
            std::istringstream words(line.substr(at + 7));
            int frame = 0;
            std::string message;
            std::string name;
            if (words >> frame >> message >> name && name == object)
                messages.push_back(message);
        }
        return messages;
    }

    /// The frame of each message MouseMessages lists, in the same order.
    static std::vector<int> MessageFrames(const std::string& output)
    {
        std::vector<int> frames;
        for (size_t at = output.find("mouse: "); at != std::string::npos; at = output.find("mouse: ", at + 1))
        {
            int frame = 0;
            if (std::sscanf(output.c_str() + at, "mouse: %d", &frame) == 1)
                frames.push_back(frame);
        }
        return frames;
    }

    /// The run of equal messages collapsed to one, "name*count" when repeated.
    static std::vector<std::string> Collapsed(const std::vector<std::string>& messages)
    {
        std::vector<std::string> runs;
        for (size_t i = 0; i < messages.size();)
        {
            size_t end = i;
            while (end < messages.size() && messages[end] == messages[i])
                ++end;
            runs.push_back(end - i == 1 ? messages[i] : messages[i] + "*" + std::to_string(end - i));
            i = end;
        }
        return runs;
    }
};

TEST_F(FrameScriptRuns, MeshesQueuedForAFrameAreDrawnInThatFrameOnly)
{
    constexpr int kQueuedPerFrame = 4;
    const int idleDuring = DrawsAfter(20, false);
    ASSERT_GT(idleDuring, 0);
    EXPECT_EQ(DrawsAfter(20, true), idleDuring + kQueuedPerFrame) << "a frame inside 1-30";
    for (int frames : {40, 80})
        EXPECT_EQ(DrawsAfter(frames, true), DrawsAfter(frames, false)) << "after " << frames << " loop steps";
}

// The screen is 375 x 667 points; the camera shows 10 units of height, so the
// sprite's 2 x 2 collider at the origin covers the points 154-221 by 300-367.
TEST_F(FrameScriptRuns, ATapOnTheSpriteIsAPressAndAClick)
{
    const RunResult run = RunPlayer("-scenario " + Quoted(WriteScenario("tap.txt", "0 activate\n"
                                                                                  "10 tap 1 187 333\n"
                                                                                  "20 terminate\n")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The press and the hover in the tap's frame, the click and the release in
    // the next; the mouse then stays where the finger left the screen.
    const std::vector<std::string> messages = Collapsed(MouseMessages(run.output));
    const std::vector<std::string> expected = {"OnMouseDown", "OnMouseEnter", "OnMouseOver", "OnMouseUpAsButton",
                                               "OnMouseUp"};
    ASSERT_EQ(messages.size(), expected.size() + 1) << run.output;
    EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 5), expected) << run.output;
    EXPECT_EQ(messages.back().rfind("OnMouseOver*", 0), 0u) << run.output;
    const std::vector<int> frames = MessageFrames(run.output);
    ASSERT_GE(frames.size(), 6u);
    EXPECT_EQ(frames[1], frames[0]);
    EXPECT_EQ(frames[2], frames[0]);
    EXPECT_EQ(frames[3], frames[0] + 1);
    EXPECT_EQ(frames[4], frames[0] + 1);
    EXPECT_EQ(frames[5], frames[0] + 1);
}

// The same tap through the camera's GUI layer onto a GUI texture (40 x 40
// pixels at 0.8 of the width, half the height) and through the 3D physics
// scene onto a unit box collider at x = -2 (points 21-87 by 300-367): each
// object alone gets the press and the click.
TEST_F(FrameScriptRuns, ATapReachesAGUIElementAndA3DColliderToo)
{
    struct Case
    {
        const char* object;
        int x;
        int y;
    };
    const Case cases[] = {{"Badge", 300, 333}, {"Crate", 54, 333}};
    for (const Case& c : cases)
    {
        const std::string scenario = "0 activate\n10 tap 1 " + std::to_string(c.x) + " " + std::to_string(c.y) +
                                     "\n20 terminate\n";
        const RunResult run = RunPlayer("-scenario " + Quoted(WriteScenario(std::string(c.object) + ".txt", scenario)));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<std::string> messages = Collapsed(MouseMessages(run.output, c.object));
        ASSERT_GE(messages.size(), 5u) << c.object << "\n" << run.output;
        EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 5),
                  (std::vector<std::string>{"OnMouseDown", "OnMouseEnter", "OnMouseOver", "OnMouseUpAsButton",
                                            "OnMouseUp"}))
            << c.object;
        for (const char* other : {"Target", "Badge", "Crate"})
            if (std::string(other) != c.object)
            {
                EXPECT_TRUE(MouseMessages(run.output, other).empty()) << other << " under a tap on " << c.object;
            }
    }
}

// A GUI button over the sprite takes the tap: the GUI used the mouse in that
// frame, so the sprite hears nothing of it.
TEST_F(FrameScriptRuns, ATapThatAGUIButtonTakesSendsNoMouseMessages)
{
    const RunResult run = RunPlayer("-scenario " + Quoted(WriteScenario("blocked.txt", "0 activate\n"
                                                                                       "10 tap 1 187 333\n"
                                                                                       "20 terminate\n")),
                                    "VELTO_GUI_BLOCKER=1 ");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Blocker clicked"), std::string::npos) << run.output;
    const std::vector<std::string> messages = MouseMessages(run.output);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "OnMouseDown"), 0) << run.output;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "OnMouseUpAsButton"), 0) << run.output;
}

TEST_F(FrameScriptRuns, MovingOverTheSpriteAndOffItEntersHoversAndExits)
{
    const RunResult run = RunPlayer("-scenario " + Quoted(WriteScenario("move.txt", "0 activate\n"
                                                                                    "10 touch-begin 1 40 100\n"
                                                                                    "14 touch-move 1 187 333\n"
                                                                                    "24 touch-move 1 340 600\n"
                                                                                    "30 touch-end 1 340 600\n"
                                                                                    "40 terminate\n")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> messages = Collapsed(MouseMessages(run.output));
    ASSERT_EQ(messages.size(), 3u) << run.output;
    EXPECT_EQ(messages[0], "OnMouseEnter");
    EXPECT_EQ(messages[1].rfind("OnMouseOver", 0), 0u) << messages[1];
    EXPECT_NE(messages[1], "OnMouseOver") << "over in every frame it stays";
    EXPECT_EQ(messages[2], "OnMouseExit");
    // The press began off the sprite: no press, drag or release reaches it.
}

TEST_F(FrameScriptRuns, APressDraggedOffTheSpriteIsReleasedThereWithoutAClick)
{
    const RunResult run = RunPlayer("-scenario " + Quoted(WriteScenario("drag.txt", "0 activate\n"
                                                                                    "10 touch-begin 1 187 333\n"
                                                                                    "16 touch-move 1 40 100\n"
                                                                                    "22 touch-end 1 40 100\n"
                                                                                    "30 terminate\n")));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> messages = Collapsed(MouseMessages(run.output));
    // Drags and hovers interleave while the finger is on the sprite: one of each a frame.
    ASSERT_GE(messages.size(), 6u) << run.output;
    EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + 3),
              (std::vector<std::string>{"OnMouseDown", "OnMouseEnter", "OnMouseOver"}))
        << run.output;
    const std::vector<std::string> tail(messages.end() - 3, messages.end());
    EXPECT_EQ(tail[0], "OnMouseExit") << run.output;
    EXPECT_EQ(tail[1].rfind("OnMouseDrag", 0), 0u) << run.output;
    EXPECT_EQ(tail[2], "OnMouseUp") << run.output;
    for (size_t i = 3; i + 3 < messages.size(); ++i)
        EXPECT_TRUE(messages[i] == "OnMouseDrag" || messages[i] == "OnMouseOver") << messages[i];
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "OnMouseUpAsButton"), 0);
}

} // namespace
