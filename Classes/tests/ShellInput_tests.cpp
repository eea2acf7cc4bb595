// The shell's input end to end: the real application delegate in this
// process, headless on the virtual clock, over a Data folder the data
// builder makes from a fixture that configures the "Horizontal" and
// "Vertical" axes, driven by a scenario of touches, hardware keys and game
// controllers. What scripts would read is taken in every player-loop step
// and checked against what the touch table and the InputManager promise.

#include "Classes/VeltoAppController.h"
#include "Classes/tests/InProcessShell.h"
#include "Classes/tests/InputStepRecorder.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The phone's portrait screen: 375 x 667 points at scale 2.
constexpr float kScreenWidth = 750.0f;
constexpr float kScreenHeight = 1334.0f;
constexpr float kPointScale = 2.0f;
// One refresh of the virtual clock.
constexpr double kRefreshSeconds = 1.0 / 60.0;

// The fixture's axes (Classes/tests/fixtures/input-axes/mainData.json).
constexpr float kKeySensitivity = 2.0f;
constexpr float kKeyGravity = 4.0f;
constexpr float kJoystickDeadZone = 0.25f;

// Refreshes of the scenario below.
constexpr uint64_t kTap = 30;
constexpr uint64_t kHoldBegin = 40;
constexpr uint64_t kHoldMoves = 56;
constexpr uint64_t kHoldEnd = 60;
constexpr uint64_t kManyFingers = 70;
constexpr uint64_t kOneFingerLifted = 76;
constexpr uint64_t kNewFinger = 80;
constexpr uint64_t kAllFingersLifted = 86;
constexpr uint64_t kRightDown = 100;
constexpr uint64_t kReversal = 130;
constexpr uint64_t kLeftUp = 140;
constexpr uint64_t kPadsConnected = 170;
constexpr uint64_t kInDeadZone = 174;
constexpr uint64_t kPadsApart = 180;
constexpr uint64_t kPadsTied = 190;
constexpr uint64_t kPadsGone = 196;
constexpr uint64_t kEnd = 200;

// Fingers 10..26 come down together at (10 + 20 i, 300); 12 lifts, 30 comes.
constexpr int kFirstOfMany = 10;
constexpr int kManyCount = 17;

std::string ManyFingersLines()
{
    std::string lines;
    for (int i = 0; i < kManyCount; ++i)
        lines += std::to_string(kManyFingers) + " touch-begin " + std::to_string(kFirstOfMany + i) + " " +
                 std::to_string(10 + 20 * i) + " 300\n";
    lines += std::to_string(kOneFingerLifted) + " touch-end 12 50 300\n";
    lines += std::to_string(kNewFinger) + " touch-begin 30 187 100\n";
    for (int i = 0; i < kManyCount; ++i)
        if (kFirstOfMany + i != 12)
            lines += std::to_string(kAllFingersLifted) + " touch-end " + std::to_string(kFirstOfMany + i) + " " +
                     std::to_string(10 + 20 * i) + " 300\n";
    lines += std::to_string(kAllFingersLifted) + " touch-end 30 187 100\n";
    return lines;
}

std::string ScenarioText()
{
    auto at = [](uint64_t refresh, const std::string& event) { return std::to_string(refresh) + " " + event + "\n"; };
    return at(0, "activate") +
           // A tap within one refresh, then one finger held with two moves in one refresh.
           at(kTap, "tap 1 100 200") + at(kHoldBegin, "touch-begin 2 50 600") +
           at(kHoldMoves, "touch-move 2 60 590") + at(kHoldMoves, "touch-move 2 70 580") +
           at(kHoldEnd, "touch-end 2 70 580") + ManyFingersLines() +
           // "right" held, then "left" instead, then nothing.
           at(kRightDown, "key-down right") + at(kReversal, "key-up right") + at(kReversal, "key-down left") +
           at(kLeftUp, "key-up left") +
           // Two extended controllers on joysticks 1 and 2.
           at(kPadsConnected, "pad-connect 0 \"Pad One\" extended") +
           at(kPadsConnected, "pad-connect 1 \"Pad Two\" extended") + at(kInDeadZone, "pad leftThumbstick.x 0 0.2") +
           at(kPadsApart, "pad leftThumbstick.x 0 -0.8") + at(kPadsApart, "pad leftThumbstick.y 0 0.5") +
           at(kPadsApart, "pad leftThumbstick.x 1 0.5") + at(kPadsTied, "pad leftThumbstick.x 0 0.5") +
           at(kPadsTied, "pad leftThumbstick.y 0 0") + at(kPadsTied, "pad leftThumbstick.x 1 -0.5") +
           at(kPadsGone, "pad-disconnect 1") + at(kPadsGone, "pad-disconnect 0") + at(kEnd, "terminate");
}

/// Key-window points to screen pixels, origin bottom left.
Vector2f Screen(float x, float y)
{
    return Vector2f(x * kPointScale, kScreenHeight - y * kPointScale);
}

/// A joystick reading through an axis of sensitivity 1 and the fixture's dead zone.
float ThroughDeadZone(float reading)
{
    if (std::fabs(reading) < kJoystickDeadZone)
        return 0.0f;
    const float magnitude = (std::fabs(reading) - kJoystickDeadZone) / (1.0f - kJoystickDeadZone);
    return reading > 0.0f ? magnitude : -magnitude;
}

class ShellInputRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string bundle = HostUIKitTests::TestFolder() + "/bundle";
        std::string output;
        ASSERT_TRUE(BuildDataFolderWithBuilder(VELTO_DATABUILD, VELTO_INPUT_AXES_FIXTURE, bundle + "/Data", output))
            << output;

        const std::string scenarioPath = HostUIKitTests::TestFolder() + "/input.txt";
        std::ofstream(scenarioPath) << ScenarioText();
        HostScenario::Scenario scenario;
        std::string error;
        ASSERT_TRUE(HostScenario::LoadScenario(scenarioPath, scenario, error)) << error;
        HostScenario::ScenarioDriver driver(std::move(scenario));

        ASSERT_TRUE(PrepareInProcessShell(bundle, HostUIKitTests::TestFolder() + "/sandbox", error)) << error;
        {
            ConsoleCapture console;
            InputStepRecorder recorder;
            RunInProcessApplication(driver);
            s_Steps = recorder.Steps();
            s_Console = console.text();
        }
        FinishInProcessShell();
        s_Refreshes = HostUIKit::RunLoop::Main().GetRefreshCount();
        ASSERT_TRUE(driver.IsFinished());
    }

    static void TearDownTestSuite() { s_Steps.clear(); }

    void SetUp() override { ASSERT_FALSE(s_Steps.empty()) << s_Console; }

    /// The index of the first loop step that ran in the refresh or after it.
    static size_t StepFrom(uint64_t refresh)
    {
        const auto found = std::find_if(s_Steps.begin(), s_Steps.end(),
                                        [refresh](const InputStep& step) { return step.refresh >= refresh; });
        EXPECT_NE(found, s_Steps.end()) << "no loop step from refresh " << refresh;
        return static_cast<size_t>(found - s_Steps.begin());
    }
    /// The step that index steps after the first one from the refresh.
    static const InputStep& Step(uint64_t refresh, size_t later = 0)
    {
        const size_t index = std::min(StepFrom(refresh) + later, s_Steps.size() - 1);
        return s_Steps[index];
    }
    /// Every step from the first at `from` up to the last before `to`.
    static std::vector<const InputStep*> StepsBetween(uint64_t from, uint64_t to)
    {
        std::vector<const InputStep*> steps;
        for (const InputStep& step : s_Steps)
            if (step.refresh >= from && step.refresh < to)
                steps.push_back(&step);
        return steps;
    }

    static std::vector<InputStep> s_Steps;
    static std::string s_Console;
    static uint64_t s_Refreshes;
};
std::vector<InputStep> ShellInputRun::s_Steps;
std::string ShellInputRun::s_Console;
uint64_t ShellInputRun::s_Refreshes = 0;

void ExpectNear(const Vector2f& actual, const Vector2f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(ShellInputRun, EveryOtherRefreshRunsOneStepOfAThirtiethOfASecondOverThePortraitScreen)
{
    EXPECT_EQ(s_Refreshes, kEnd + 1);
    EXPECT_NE(s_Console.find("-> applicationWillTerminate()"), std::string::npos) << s_Console;
    EXPECT_EQ(s_Console.find("rror"), std::string::npos) << s_Console;
    EXPECT_EQ(s_Console.find("Stale touch detected!"), std::string::npos) << s_Console;
    // Steps before the first input, so the input lands on a running game.
    ASSERT_LT(s_Steps.front().refresh + 4, kTap) << s_Console;

    const std::vector<const InputStep*> steps = StepsBetween(kTap, kEnd);
    ASSERT_FALSE(steps.empty());
    for (size_t i = 1; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i]->refresh, steps[i - 1]->refresh + 2) << i;
        EXPECT_NEAR(steps[i]->deltaTime, 2.0 * kRefreshSeconds, 1e-5) << steps[i]->refresh;
        ExpectNear(steps[i]->screenSize, Vector2f(kScreenWidth, kScreenHeight), "screen size");
    }
}

TEST_F(ShellInputRun, TapWithinOneRefreshShowsBeganThenEndedThenNothing)
{
    ASSERT_EQ(StepsBetween(0, kTap).back()->touchCount, 0);

    const InputStep& began = Step(kTap);
    ASSERT_EQ(began.touchCount, 1);
    const ScriptTouch& first = began.touches[0];
    EXPECT_EQ(first.m_FingerId, 0);
    EXPECT_EQ(first.m_Phase, kTouchPhaseBegan);
    EXPECT_EQ(first.m_TapCount, 1);
    ExpectNear(first.m_Position, Screen(100, 200), "began position");
    ExpectNear(first.m_RawPosition, Vector2f(100, 200), "raw position");
    ExpectNear(first.m_PositionDelta, Vector2f(0, 0), "began delta");
    // The end is pending, so the touch still counts as active and presses the mouse.
    EXPECT_EQ(began.activeTouchCount, 1);
    EXPECT_TRUE(began.mouseButtons[0]);
    ExpectNear(began.mousePosition, Screen(100, 200), "mouse position");

    const InputStep& ended = Step(kTap, 1);
    ASSERT_EQ(ended.touchCount, 1);
    EXPECT_EQ(ended.touches[0].m_FingerId, 0);
    EXPECT_EQ(ended.touches[0].m_Phase, kTouchPhaseEnded);
    ExpectNear(ended.touches[0].m_Position, Screen(100, 200), "ended position");
    ExpectNear(ended.touches[0].m_PositionDelta, Vector2f(0, 0), "ended delta");
    EXPECT_EQ(ended.activeTouchCount, 0);
    EXPECT_FALSE(ended.mouseButtons[0]);

    EXPECT_EQ(Step(kTap, 2).touchCount, 0);
    EXPECT_EQ(Step(kTap, 3).touchCount, 0);
}

TEST_F(ShellInputRun, HeldFingerIsStationaryWithoutMovementUntilItMovesAndLifts)
{
    const InputStep& began = Step(kHoldBegin);
    ASSERT_EQ(began.touchCount, 1);
    // The tap's slot was freed by this touch's first event: the lowest free finger number again.
    EXPECT_EQ(began.touches[0].m_FingerId, 0);
    EXPECT_EQ(began.touches[0].m_Phase, kTouchPhaseBegan);
    ExpectNear(began.touches[0].m_Position, Screen(50, 600), "began position");

    const std::vector<const InputStep*> held = StepsBetween(Step(kHoldBegin, 1).refresh, kHoldMoves);
    ASSERT_GE(held.size(), 5u);
    for (const InputStep* step : held)
    {
        ASSERT_EQ(step->touchCount, 1) << step->refresh;
        const ScriptTouch& touch = step->touches[0];
        EXPECT_EQ(touch.m_FingerId, 0) << step->refresh;
        EXPECT_EQ(touch.m_Phase, kTouchPhaseStationary) << step->refresh;
        ExpectNear(touch.m_Position, Screen(50, 600), "stationary position");
        ExpectNear(touch.m_PositionDelta, Vector2f(0, 0), "stationary delta");
        EXPECT_TRUE(step->mouseButtons[0]) << step->refresh;
        EXPECT_FALSE(step->mouseButtons[1]) << step->refresh;
    }

    // Two moves in one refresh: one Moved entry with both movements and the
    // time since the touch's previous event, its beginning.
    const InputStep& moved = Step(kHoldMoves);
    ASSERT_EQ(moved.touchCount, 1);
    EXPECT_EQ(moved.touches[0].m_Phase, kTouchPhaseMoved);
    ExpectNear(moved.touches[0].m_Position, Screen(70, 580), "moved position");
    ExpectNear(moved.touches[0].m_PositionDelta, Screen(70, 580) - Screen(50, 600), "moved delta");
    EXPECT_NEAR(moved.touches[0].m_TimeDelta, (kHoldMoves - kHoldBegin) * kRefreshSeconds, 1e-4);
    ExpectNear(moved.mousePosition, Screen(70, 580), "mouse follows the touch");

    const InputStep& ended = Step(kHoldEnd);
    ASSERT_EQ(ended.touchCount, 1);
    EXPECT_EQ(ended.touches[0].m_Phase, kTouchPhaseEnded);
    ExpectNear(ended.touches[0].m_PositionDelta, Vector2f(0, 0), "no movement at the end");
    EXPECT_FALSE(ended.mouseButtons[0]);
    EXPECT_EQ(Step(kHoldEnd, 1).touchCount, 0);
}

TEST_F(ShellInputRun, SeventeenthFingerFindsNoSlotAndALiftedFingersSlotIsTakenAgain)
{
    const InputStep& down = Step(kManyFingers);
    ASSERT_EQ(down.touchCount, TouchTable::kSlotCount);
    EXPECT_EQ(down.activeTouchCount, TouchTable::kSlotCount);
    for (int slot = 0; slot < TouchTable::kSlotCount; ++slot)
    {
        const ScriptTouch& touch = down.touches[static_cast<size_t>(slot)];
        EXPECT_EQ(touch.m_FingerId, slot);
        EXPECT_EQ(touch.m_Phase, kTouchPhaseBegan);
        ExpectNear(touch.m_Position, Screen(static_cast<float>(10 + 20 * slot), 300), "finger position");
    }
    // Three or more touches hold mouse buttons 0 to 2.
    EXPECT_TRUE(down.mouseButtons[0] && down.mouseButtons[1] && down.mouseButtons[2]);

    const InputStep& held = Step(kManyFingers, 1);
    ASSERT_EQ(held.touchCount, TouchTable::kSlotCount);
    for (const ScriptTouch& touch : held.touches)
        EXPECT_EQ(touch.m_Phase, kTouchPhaseStationary) << touch.m_FingerId;
    // The seventeenth finger, still down, is nowhere.
    for (const InputStep* step : StepsBetween(kManyFingers, kAllFingersLifted))
        for (const ScriptTouch& touch : step->touches)
            EXPECT_GT(std::fabs(touch.m_Position.x - Screen(10 + 20 * (kManyCount - 1), 300).x), 1.0f)
                << step->refresh;

    // Finger 12 holds slot 2: shown ended once, then its slot goes to the next new finger.
    const InputStep& lifted = Step(kOneFingerLifted);
    ASSERT_NE(lifted.TouchOfFinger(2), nullptr);
    EXPECT_EQ(lifted.TouchOfFinger(2)->m_Phase, kTouchPhaseEnded);
    EXPECT_EQ(lifted.activeTouchCount, TouchTable::kSlotCount - 1);
    const InputStep& gap = Step(kOneFingerLifted, 1);
    EXPECT_EQ(gap.touchCount, TouchTable::kSlotCount - 1);
    EXPECT_EQ(gap.TouchOfFinger(2), nullptr);

    const InputStep& taken = Step(kNewFinger);
    ASSERT_EQ(taken.touchCount, TouchTable::kSlotCount);
    ASSERT_NE(taken.TouchOfFinger(2), nullptr);
    EXPECT_EQ(taken.TouchOfFinger(2)->m_Phase, kTouchPhaseBegan);
    ExpectNear(taken.TouchOfFinger(2)->m_Position, Screen(187, 100), "new finger position");

    const InputStep& allUp = Step(kAllFingersLifted);
    EXPECT_EQ(allUp.touchCount, TouchTable::kSlotCount);
    EXPECT_EQ(allUp.activeTouchCount, 0);
    for (const ScriptTouch& touch : allUp.touches)
        EXPECT_EQ(touch.m_Phase, kTouchPhaseEnded) << touch.m_FingerId;
    EXPECT_FALSE(allUp.mouseButtons[0] || allUp.mouseButtons[1] || allUp.mouseButtons[2]);
    EXPECT_EQ(Step(kAllFingersLifted, 1).touchCount, 0);
}

TEST_F(ShellInputRun, HeldKeyMovesTheAxisBySensitivityPerSecondAndSnapsOnReversal)
{
    EXPECT_FLOAT_EQ(StepsBetween(0, kRightDown).back()->horizontal, 0.0f);

    const InputStep& pressed = Step(kRightDown);
    EXPECT_TRUE(pressed.rightHeld);
    EXPECT_TRUE(pressed.rightDown);
    EXPECT_FALSE(Step(kRightDown, 1).rightDown);
    EXPECT_FLOAT_EQ(pressed.horizontalRaw, 1.0f);

    // Up by sensitivity x dt every step, never past 1.
    float expected = 0.0f;
    const std::vector<const InputStep*> right = StepsBetween(kRightDown, kReversal);
    ASSERT_GE(right.size(), 15u);
    for (const InputStep* step : right)
    {
        expected = std::min(1.0f, expected + kKeySensitivity * step->deltaTime);
        EXPECT_TRUE(step->rightHeld) << step->refresh;
        EXPECT_NEAR(step->horizontal, expected, 1e-4) << step->refresh;
    }
    EXPECT_FLOAT_EQ(right.back()->horizontal, 1.0f);

    // The opposite key snaps to 0 in its first step, then moves down.
    const std::vector<const InputStep*> left = StepsBetween(kReversal, kLeftUp);
    ASSERT_GE(left.size(), 3u);
    EXPECT_FLOAT_EQ(left.front()->horizontal, 0.0f);
    EXPECT_FLOAT_EQ(left.front()->horizontalRaw, -1.0f);
    expected = 0.0f;
    for (size_t i = 1; i < left.size(); ++i)
    {
        expected -= kKeySensitivity * left[i]->deltaTime;
        EXPECT_TRUE(left[i]->leftHeld && !left[i]->rightHeld) << left[i]->refresh;
        EXPECT_NEAR(left[i]->horizontal, expected, 1e-4) << left[i]->refresh;
    }

    // Released: back by gravity x dt per step, to exactly 0 and not past it.
    bool reachedZero = false;
    for (const InputStep* step : StepsBetween(kLeftUp, kPadsConnected))
    {
        expected = std::min(0.0f, expected + kKeyGravity * step->deltaTime);
        EXPECT_NEAR(step->horizontal, expected, 1e-4) << step->refresh;
        EXPECT_LE(step->horizontal, 0.0f) << step->refresh;
        EXPECT_FLOAT_EQ(step->horizontalRaw, 0.0f) << step->refresh;
        reachedZero = reachedZero || step->horizontal == 0.0f;
    }
    EXPECT_TRUE(reachedZero);
    // No key moved the other axis.
    for (const InputStep* step : StepsBetween(kRightDown, kPadsConnected))
        EXPECT_FLOAT_EQ(step->vertical, 0.0f) << step->refresh;
}

TEST_F(ShellInputRun, ControllerSticksReachTheJoystickAxesThroughTheMergeAndTheDeadZone)
{
    const InputStep& connected = Step(kPadsConnected);
    EXPECT_FLOAT_EQ(connected.joystickAxes[0][0], 0.0f);
    EXPECT_FLOAT_EQ(connected.horizontal, 0.0f);

    // A reading inside the dead zone reaches the joystick but not the axis.
    const InputStep& small = Step(kInDeadZone);
    EXPECT_FLOAT_EQ(small.joystickAxes[1][0], 0.2f);
    EXPECT_FLOAT_EQ(small.joystickAxes[0][0], 0.2f);
    EXPECT_FLOAT_EQ(small.horizontal, 0.0f);

    struct MergeCase
    {
        uint64_t refresh;
        float joystick1;
        float joystick2;
        /// Slot 0: the reading of largest magnitude, joystick 1 on a tie.
        float merged;
    };
    const MergeCase cases[] = {{kPadsApart, -0.8f, 0.5f, -0.8f}, {kPadsTied, 0.5f, -0.5f, 0.5f}};
    for (const MergeCase& c : cases)
    {
        const InputStep& step = Step(c.refresh);
        EXPECT_FLOAT_EQ(step.joystickAxes[1][0], c.joystick1) << c.refresh;
        EXPECT_FLOAT_EQ(step.joystickAxes[2][0], c.joystick2) << c.refresh;
        EXPECT_FLOAT_EQ(step.joystickAxes[0][0], c.merged) << c.refresh;
        EXPECT_NEAR(step.horizontal, ThroughDeadZone(c.merged), 1e-5) << c.refresh;
        // The key axis of the same name rests at 0: the joystick's value wins.
        EXPECT_FLOAT_EQ(step.horizontalRaw, ThroughDeadZone(c.merged)) << c.refresh;
    }

    // The stick's up is the engine's down, and the fixture's joystick
    // "Vertical" is inverted: 0.5 up on the stick reads positive.
    const InputStep& apart = Step(kPadsApart);
    EXPECT_FLOAT_EQ(apart.joystickAxes[1][1], -0.5f);
    EXPECT_FLOAT_EQ(apart.joystickAxes[0][1], -0.5f);
    EXPECT_NEAR(apart.vertical, -ThroughDeadZone(-0.5f), 1e-5);

    // Controllers that go leave their joysticks centred.
    const InputStep& gone = Step(kPadsGone);
    for (int joystick = 0; joystick < 3; ++joystick)
        EXPECT_FLOAT_EQ(gone.joystickAxes[joystick][0], 0.0f) << joystick;
    EXPECT_FLOAT_EQ(gone.horizontal, 0.0f);
}
} // namespace
