// Touches as a mouse: buttons and their keys, position and delta, and the
// GUI events of each frame start.

#include "Host/UIKit/PointerInput.h"
#include "Runtime/platform/ios/input/PointerMouse.h"
#include "Runtime/platform/ios/input/tests/TouchTableTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The type numbers used below are 0 for press, 1 for release, 2 for move and 3 for drag.
struct ExpectedEvent
{
    int type;
    int button;
};

void ExpectEventKinds(const std::vector<InputEvent>& events, const std::vector<ExpectedEvent>& expected)
{
    // Checked before the loop, which indexes both lists by the length of expected.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_EQ(events[i].button, expected[i].button) << i;
    }
}

// The mouse position carried by the extra release of button 0 that follows a lift.
constexpr float kFar = std::numeric_limits<float>::max();
} // namespace

using TouchMouse = TouchTableTest;

TEST_F(TouchMouse, FingersHoldMouseButtonsUntilTheFrameAfterTheyLift)
{
    HostUIKit::Touch* first = Down(100.0f, 100.0f);
    NextFrame();
    EXPECT_TRUE(Input().GetMouseButton(0));
    EXPECT_TRUE(Input().GetMouseButtonDown(0));
    EXPECT_FALSE(Input().GetMouseButton(1));

    // The second finger takes button 1 while button 0 stays held, and the down flag of button 0
    // has lasted its one frame.
    HostUIKit::Touch* second = Down(200.0f, 100.0f);
    NextFrame();
    EXPECT_TRUE(Input().GetMouseButton(0));
    EXPECT_FALSE(Input().GetMouseButtonDown(0));
    EXPECT_TRUE(Input().GetMouseButtonDown(1));
    EXPECT_EQ(Input().GetAxis("Fire2"), 0.0f) << "axes are the loop's to evaluate";

    Up(first);
    Up(second);
    EXPECT_TRUE(Input().GetMouseButton(0)) << "released only at the next frame start";
    NextFrame();
    EXPECT_FALSE(Input().GetMouseButton(0));
    EXPECT_FALSE(Input().GetMouseButton(1));
    EXPECT_TRUE(Input().GetMouseButtonUp(0));
    EXPECT_TRUE(Input().GetMouseButtonUp(1));
}

TEST_F(TouchMouse, ManyFingersPressOnlyTheFirstThreeMouseButtons)
{
    std::vector<HostUIKit::Touch*> fingers;
    // Six fingers are twice as many as the buttons they may press. Without the limit of three, the
    // rest would run on into the key codes that follow.
    for (int i = 0; i < 6; ++i)
        fingers.push_back(Down(10.0f * i, 50.0f));
    NextFrame();
    for (int button = 0; button < 3; ++button)
        EXPECT_TRUE(Input().GetMouseButton(button)) << button;
    // Buttons 3 and up, and the joystick keys beyond them, stay untouched.
    for (int code = kFirstMouseButtonKeyCode + 3; code < kKeyCodeCount; ++code)
        EXPECT_FALSE(Input().GetKey(code)) << code;

    for (HostUIKit::Touch* finger : fingers)
        Up(finger);
    NextFrame();
    for (int code = kFirstMouseButtonKeyCode; code < kKeyCodeCount; ++code)
        EXPECT_FALSE(Input().GetKey(code)) << code;
    // Button 2, the last one used, gets its release although more fingers than buttons lifted.
    EXPECT_TRUE(Input().GetMouseButtonUp(2));
}

TEST_F(TouchMouse, MouseFollowsTheAverageOfTheVisibleTouches)
{
    HostUIKit::Touch* first = Down(100.0f, 100.0f);
    HostUIKit::Touch* second = Down(200.0f, 300.0f);
    NextFrame();
    // One view point is two screen pixels here, so the average x is (200 + 400) / 2 = 300, which
    // is also the first delta.
    const Vector2f average = (Screen(100.0f, 100.0f) + Screen(200.0f, 300.0f)) / 2.0f;
    EXPECT_NEAR(Input().m_MousePosition.x, average.x, 1e-3f);
    EXPECT_NEAR(Input().m_MousePosition.y, average.y, 1e-3f);
    EXPECT_NEAR(Input().m_MouseDelta.x, average.x, 1e-3f) << "measured from (0, 0) at first";

    // 20 points are 40 pixels; shared between two fingers, the average moves by 20.
    MoveTo(second, 220.0f, 300.0f);
    NextFrame();
    EXPECT_NEAR(Input().m_MouseDelta.x, 20.0f, 1e-3f) << "half the move of one of two fingers";
    EXPECT_NEAR(Input().m_MouseDelta.y, 0.0f, 1e-3f);
    EXPECT_EQ(Input().m_MouseDelta.z, 0.0f);

    // With no visible touch the mouse stays where it was; the loop's frame end clears the delta.
    Up(first);
    Up(second);
    // Two frames, because the lifted touches are still visible in the first; the position is noted
    // once they are gone.
    NextFrame();
    NextFrame();
    const Vector2f last = Input().m_MousePosition;
    NextFrame();
    EXPECT_EQ(Input().m_MousePosition, last);
    EXPECT_EQ(Input().m_MouseDelta, Vector3f(0.0f, 0.0f, 0.0f));
}

TEST_F(TouchMouse, DragOfOneFingerGivesMoveThenDragThenTwoReleases)
{
    // The third argument is the tap count, which comes back as the click count of the press.
    HostUIKit::Touch* finger = Down(100.0f, 100.0f, 2);
    NextFrame();
    // First frame: moved to the finger (button 0 not sent yet), then pressed.
    ExpectEventKinds(Events(), {{2, 0}, {0, 0}});
    const InputEvent& pressed = Events()[1];
    // The finger is 100 points from the top and the left, hence 200 pixels both ways in the GUI's
    // coordinates.
    EXPECT_NEAR(pressed.mousePosition.x, 200.0f, 1e-3f);
    EXPECT_NEAR(pressed.mousePosition.y, 200.0f, 1e-3f) << "the GUI's y runs down from the top";
    EXPECT_NEAR(pressed.delta.x, Input().m_MouseDelta.x, 1e-3f);
    EXPECT_NEAR(pressed.delta.y, Input().m_MouseDelta.y, 1e-3f);
    EXPECT_EQ(pressed.pressure, 1.0f);
    EXPECT_EQ(pressed.clickCount, 2);
    EXPECT_EQ(pressed.modifiers, 0);
    EXPECT_EQ(pressed.commandName, nullptr);

    MoveTo(finger, 110.0f, 120.0f);
    NextFrame();
    ExpectEventKinds(Events(), {{3, 0}});
    EXPECT_NEAR(Events()[0].delta.x, 20.0f, 1e-3f);
    // The finger went down 20 points. The position in the event counts downwards, but the delta
    // keeps the screen's upward y and so is -40.
    EXPECT_NEAR(Events()[0].delta.y, -40.0f, 1e-3f) << "the delta is not flipped";

    NextFrame();
    EXPECT_TRUE(Events().empty()) << "a finger held still sends nothing";

    Up(finger);
    NextFrame();
    // A lift gives two releases: the first where the finger was, at x = 110 points or 220 pixels,
    // the second at kFar.
    ExpectEventKinds(Events(), {{1, 0}, {1, 0}});
    EXPECT_NEAR(Events()[0].mousePosition.x, 220.0f, 1e-3f);
    EXPECT_EQ(Events()[1].mousePosition, Vector2f(kFar, kFar));
    EXPECT_EQ(Events()[1].clickCount, 1) << "no active touch: at least 1";

    NextFrame();
    EXPECT_TRUE(Events().empty());
}

TEST_F(TouchMouse, TwoFingerDragIsADragOfButtonOne)
{
    HostUIKit::Touch* first = Down(100.0f, 100.0f);
    HostUIKit::Touch* second = Down(120.0f, 100.0f, 3);
    NextFrame();
    // Both fingers share one mouse position, so there is a single move, followed by one press for
    // each button.
    ExpectEventKinds(Events(), {{2, 0}, {0, 0}, {0, 1}});
    EXPECT_EQ(Events()[0].clickCount, 3) << "the largest tap count";

    MoveTo(first, 110.0f, 100.0f);
    MoveTo(second, 130.0f, 100.0f);
    NextFrame();
    // With two buttons held, the drag is reported once, for the higher of them.
    ExpectEventKinds(Events(), {{3, 1}});

    // Lifting one finger releases button 1 only.
    Up(second);
    MoveTo(first, 150.0f, 100.0f);
    NextFrame();
    // One finger is left, so the drag now belongs to button 0. Then comes the release of button 1,
    // and after it the extra release of button 0 at kFar.
    ExpectEventKinds(Events(), {{3, 0}, {1, 1}, {1, 0}});
    EXPECT_EQ(Events()[2].mousePosition, Vector2f(kFar, kFar));
    // The extra release exists only as a GUI event; the input manager still holds button 0 for the
    // remaining finger.
    EXPECT_TRUE(Input().GetMouseButton(0));
    EXPECT_FALSE(Input().GetMouseButton(1));
}

// The switch affects only the mouse button keys. The GUI events are the same as in the one-finger
// drag with simulation on.
TEST_F(TouchMouse, WithoutSimulationTheMouseStillMovesButNoButtonKeyChanges)
{
    Input().SetSimulateMouseWithTouches(false);
    HostUIKit::Touch* finger = Down(100.0f, 100.0f);
    NextFrame();
    EXPECT_FALSE(Input().GetAnyKey());
    ExpectEventKinds(Events(), {{2, 0}, {0, 0}});
    EXPECT_NEAR(Input().m_MousePosition.x, 200.0f, 1e-3f);

    MoveTo(finger, 150.0f, 100.0f);
    NextFrame();
    ExpectEventKinds(Events(), {{3, 0}});
    EXPECT_NEAR(Input().m_MouseDelta.x, 100.0f, 1e-3f);

    Up(finger);
    NextFrame();
    ExpectEventKinds(Events(), {{1, 0}, {1, 0}});
    EXPECT_FALSE(Input().GetAnyKey());
    EXPECT_FALSE(Input().GetKeyUp(kFirstMouseButtonKeyCode));
}

TEST_F(TouchMouse, EmptyEventsAreNotQueued)
{
    // A new event has a type the queue refuses; giving it type 0 below is enough to have it
    // accepted.
    InputEvent empty;
    GetGUIEventQueue().QueueEvent(empty);
    EXPECT_TRUE(Events().empty());
    empty.type = 0;
    empty.SetCommandName("Copy");
    GetGUIEventQueue().QueueEvent(empty);
    // The source loses its name before the check, so a queued event that still depended on it
    // would be noticed.
    empty.SetCommandName(nullptr);
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_STREQ(Events()[0].commandName, "Copy") << "the queue keeps its own copy";
}

// An attached pointer: its position wins over the touches' average, its
// buttons are the mouse buttons, and its wheel steps last one frame.
TEST_F(TouchMouse, APointerMovesPressesAndScrollsTheMouse)
{
    using HostUIKit::PointerEvent;
    using HostUIKit::PointerEventKind;
    // Builds one platform event from the given values and feeds it at once; wheel and button
    // default to 0 for the kinds that don't use them.
    const auto pointer = [](PointerEventKind kind, float x, float y, int button = 0, float wheel = 0.0f) {
        PointerEvent event;
        event.kind = kind;
        event.location = {x, y};
        event.button = button;
        event.wheel = wheel;
        FeedPointerEvent(event);
    };
    pointer(PointerEventKind::Move, 100.0f, 200.0f);
    NextFrame();
    EXPECT_EQ(Input().m_MousePosition, Screen(100.0f, 200.0f));
    // Unlike a first touch, whose delta is measured from (0, 0), a first pointer position gives no
    // delta.
    EXPECT_EQ(Input().m_MouseDelta, Vector3f(0.0f, 0.0f, 0.0f)) << "the first position moves nothing";

    pointer(PointerEventKind::ButtonDown, 110.0f, 200.0f, 1);
    EXPECT_TRUE(Input().GetMouseButtonDown(1)) << "buttons change at once";
    // The wheel events carry the location (0, 0), yet the delta below still runs from 100 to 110
    // points: a wheel event doesn't move the mouse.
    pointer(PointerEventKind::Wheel, 0.0f, 0.0f, 0, 2.0f);
    pointer(PointerEventKind::Wheel, 0.0f, 0.0f, 0, -0.5f);
    NextFrame();
    const Vector2f moved = Screen(110.0f, 200.0f) - Screen(100.0f, 200.0f);
    // Wheel steps within a frame are summed into z: 2 - 0.5 = 1.5. The button event's location did
    // move the mouse, by 10 points or 20 pixels in x.
    EXPECT_EQ(Input().m_MouseDelta, Vector3f(moved.x, moved.y, 1.5f));
    EXPECT_TRUE(Input().GetMouseButton(1));
    NextFrame();
    EXPECT_EQ(Input().m_MouseDelta, Vector3f(0.0f, 0.0f, 0.0f)) << "the wheel lasts one frame";

    pointer(PointerEventKind::ButtonUp, 110.0f, 200.0f, 1);
    // The valid buttons are 0 to 6, so 7 is the first one refused; accepted, it would set the key
    // code right after the mouse buttons.
    pointer(PointerEventKind::ButtonDown, 110.0f, 200.0f, 7);
    EXPECT_FALSE(Input().GetMouseButton(1));
    EXPECT_TRUE(Input().GetMouseButtonUp(1));
    for (int code = kFirstMouseButtonKeyCode + 2; code < kKeyCodeCount; ++code)
        EXPECT_FALSE(Input().GetKey(code)) << "no button beyond the engine's seven: " << code;
    // A pointer's position wins over touches, so its state is dropped here and can't override the
    // touches of a later test.
    ResetPointerMouse();
}
