// The touch table: slots, phases per frame window, movement and time sums,
// the full table, stale touches and the registered views.

#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/platform/ios/input/tests/TouchTableTestSupport.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <gtest/gtest.h>

namespace
{
// Compares with a tolerance because the scaling from points to pixels rounds in float.
void ExpectVector(const Vector2f& actual, const Vector2f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// At file scope so that a lambda without captures can count in it. It outlives a single test, so
// the test that uses it sets it to zero first.
int g_ControllerPolls = 0;
} // namespace

using TouchTableFrames = TouchTableTest;

// Both events arrive before the first frame starts. The table must spread them over two frames, or
// a script that looks once per frame would miss either the start or the end of the tap.
TEST_F(TouchTableFrames, TapWithinOneFrameWindowIsBeganThenEndedThenGone)
{
    HostUIKit::Touch* finger = Down(100.0f, 200.0f, 2);
    Up(finger);
    EXPECT_EQ(TouchTable::GetTouchCount(), 0) << "nothing is visible before the frame starts";

    NextFrame();
    ASSERT_EQ(TouchTable::GetTouchCount(), 1);
    ScriptTouch touch = Visible(0);
    EXPECT_EQ(touch.m_FingerId, 0);
    EXPECT_EQ(touch.m_Phase, kTouchPhaseBegan);
    ExpectVector(touch.m_Position, Screen(100.0f, 200.0f));
    ExpectVector(touch.m_RawPosition, Vector2f(100.0f, 200.0f));
    ExpectVector(touch.m_PositionDelta, Vector2f(0.0f, 0.0f));
    EXPECT_EQ(touch.m_TapCount, 2);

    NextFrame();
    ASSERT_EQ(TouchTable::GetTouchCount(), 1);
    touch = Visible(0);
    EXPECT_EQ(touch.m_Phase, kTouchPhaseEnded);
    ExpectVector(touch.m_PositionDelta, Vector2f(0.0f, 0.0f));
    // An ended touch is still visible for this frame but no longer counts as active.
    EXPECT_EQ(TouchTable::GetActiveTouchCount(), 0);

    NextFrame();
    EXPECT_EQ(TouchTable::GetTouchCount(), 0);
    // The slot lets go of its touch at the next touch event.
    HostUIKit::Touch* next = Down(10.0f, 10.0f);
    EXPECT_EQ(TouchTable::GetSlot(0)->m_PlatformTouch, next);
}

TEST_F(TouchTableFrames, HeldFingerIsStationaryWithoutMovementEveryFrame)
{
    HostUIKit::Touch* finger = Down(50.0f, 60.0f);
    MoveTo(finger, 70.0f, 60.0f);
    NextFrame();
    EXPECT_EQ(Visible(0).m_Phase, kTouchPhaseBegan);
    // The move of 20 points fell in the window of the Began, so the delta must show although the
    // phase is not Moved.
    EXPECT_NE(Visible(0).m_PositionDelta.x, 0.0f);
    const float timeDelta = Visible(0).m_TimeDelta;

    for (int frame = 0; frame < 3; ++frame)
    {
        NextFrame();
        ASSERT_EQ(TouchTable::GetTouchCount(), 1);
        const ScriptTouch touch = Visible(0);
        EXPECT_EQ(touch.m_Phase, kTouchPhaseStationary);
        // The movement belongs to a single window: without new events the delta falls back to
        // zero, while the position stays where the last event left it.
        ExpectVector(touch.m_PositionDelta, Vector2f(0.0f, 0.0f));
        ExpectVector(touch.m_Position, Screen(70.0f, 60.0f));
        EXPECT_EQ(touch.m_TimeDelta, timeDelta) << "the time delta stays with the last event";
    }
    EXPECT_EQ(TouchTable::GetActiveTouchCount(), 1);
}

TEST_F(TouchTableFrames, MovesOfOneWindowAreSummed)
{
    HostUIKit::Touch* finger = Down(100.0f, 100.0f);
    NextFrame();
    // The Down lies in an earlier window and adds nothing here. The two moves sum to 30 points
    // right and 5 up, which is (60, 10) in pixels because screen y grows upwards, and their times
    // to 0.010 + 0.015 = 0.025 seconds.
    MoveTo(finger, 110.0f, 90.0f, 0.010);
    MoveTo(finger, 130.0f, 95.0f, 0.015);
    NextFrame();
    ASSERT_EQ(TouchTable::GetTouchCount(), 1);
    const ScriptTouch touch = Visible(0);
    EXPECT_EQ(touch.m_Phase, kTouchPhaseMoved);
    ExpectVector(touch.m_PositionDelta, Screen(130.0f, 95.0f) - Screen(100.0f, 100.0f));
    EXPECT_NEAR(touch.m_TimeDelta, 0.025f, 1e-5f);
    ExpectVector(touch.m_Position, Screen(130.0f, 95.0f));
}

TEST_F(TouchTableFrames, PhaseOfAWindowFollowsItsEvents)
{
    // Began then Moved in one window shows Began.
    HostUIKit::Touch* first = Down(10.0f, 10.0f);
    MoveTo(first, 20.0f, 10.0f);
    HostUIKit::Touch* second = Down(200.0f, 300.0f);
    NextFrame();
    EXPECT_EQ(Visible(0).m_Phase, kTouchPhaseBegan);
    ExpectVector(Visible(0).m_Position, Screen(20.0f, 10.0f));

    // Stationary then Moved in one window shows Moved.
    Hold(second);
    MoveTo(second, 210.0f, 300.0f);
    // Stationary alone shows Stationary.
    Hold(first);
    NextFrame();
    EXPECT_EQ(Visible(0).m_Phase, kTouchPhaseStationary);
    EXPECT_EQ(Visible(1).m_Phase, kTouchPhaseMoved);

    // A move then an end in one window shows the end at once.
    MoveTo(second, 220.0f, 300.0f);
    // Unlike in the tap test, the Began was already shown in an earlier frame, so the end has
    // nothing to wait for.
    Up(second);
    NextFrame();
    EXPECT_EQ(Visible(1).m_Phase, kTouchPhaseEnded);
}

TEST_F(TouchTableFrames, TouchTimeDeltaIsMeasuredBetweenPlatformTimeStamps)
{
    // Time stamps count from the device's boot: days of uptime must not cost
    // the deltas their milliseconds.
    m_Clock = 400000.0;
    HostUIKit::Touch* finger = Down(10.0f, 10.0f);
    NextFrame();
    MoveTo(finger, 12.0f, 10.0f, 0.004);
    NextFrame();
    // A float near 400000 moves in steps of 0.03125, so 0.004 survives only if the stamps are
    // subtracted as doubles and narrowed afterwards.
    EXPECT_NEAR(Visible(0).m_TimeDelta, 0.004f, 1e-5f);

    // A time stamp running backwards adds nothing.
    finger->phase = HostUIKit::kTouchMoved;
    // Set by hand and fed directly, because Step would stamp the touch from the forward-running
    // clock. The stamp lies about a second before the last one, and the result must be 0, not a
    // negative time.
    finger->timestamp = 399999.0;
    Feed({finger});
    NextFrame();
    EXPECT_EQ(Visible(0).m_TimeDelta, 0.0f);
}

TEST_F(TouchTableFrames, SeventeenthFingerIsIgnoredUntilASlotFrees)
{
    std::vector<HostUIKit::Touch*> fingers;
    for (int i = 0; i < 17; ++i)
        fingers.push_back(Down(10.0f + i, 20.0f));
    NextFrame();
    EXPECT_EQ(TouchTable::GetTouchCount(), 16);
    EXPECT_EQ(TouchTable::GetActiveTouchCount(), 16);
    // Fingers take the slots in the order they land, so the seventeenth is the one left without a
    // slot.
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ(TouchTable::GetSlot(slot)->m_PlatformTouch, fingers[slot]) << slot;
    ScriptTouch outside{};
    EXPECT_FALSE(TouchTable::GetTouch(16, outside));

    // Two slots are given up, so that the newcomer below has a choice between 5 and 9.
    Up(fingers[5]);
    Up(fingers[9]);
    NextFrame();
    EXPECT_EQ(TouchTable::GetActiveTouchCount(), 14);
    HostUIKit::Touch* newcomer = Down(300.0f, 400.0f);
    NextFrame();
    EXPECT_EQ(TouchTable::GetSlot(5)->m_PlatformTouch, newcomer) << "the lowest free finger number";
    // The callback that brought the newcomer also made slot 9 let go of its ended touch.
    EXPECT_EQ(TouchTable::GetSlot(9)->m_PlatformTouch, nullptr);
    // Index and slot agree here because slots 0 to 4 are all still held by visible fingers.
    EXPECT_EQ(Visible(5).m_FingerId, 5);
    EXPECT_EQ(Visible(5).m_Phase, kTouchPhaseBegan);
}

TEST_F(TouchTableFrames, StaleTouchIsCancelledWithItsMessage)
{
    HostUIKit::Touch* lost = Down(10.0f, 10.0f);
    HostUIKit::Touch* kept = Down(50.0f, 50.0f);
    NextFrame();

    LogCapture capture;
    // The platform stops reporting the first finger without an end.
    lost->phase = HostUIKit::kTouchMoved;
    kept->phase = HostUIKit::kTouchMoved;
    // Bypasses the fixture's Feed, whose list of fingers on the screen would still contain the
    // lost one. A touch held by a slot but absent from the second set is what counts as stale.
    TouchTable::FeedTouches({kept}, {kept});
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "Stale touch detected!");
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    // Read from the slot, since the cancel happens within the callback and no new frame has
    // started yet.
    EXPECT_EQ(TouchTable::GetSlot(0)->m_Phase, kTouchPhaseCancelled);
    EXPECT_EQ(TouchTable::GetActiveTouchCount(), 1);

    // Reported once: the cancelled slot is no longer checked.
    TouchTable::FeedTouches({kept}, {kept});
    EXPECT_EQ(capture.Entries().size(), 1u);
    NextFrame();
    // The frame before this has shown the cancel. As with an ended touch, one more callback is fed
    // before the slot is expected to be empty.
    TouchTable::FeedTouches({kept}, {kept});
    EXPECT_EQ(TouchTable::GetSlot(0)->m_PlatformTouch, nullptr) << "the cancelled slot frees";
}

TEST_F(TouchTableFrames, ScreenPositionsHaveTheirOriginAtTheBottomLeft)
{
    struct Case
    {
        float x, y;
        float screenX, screenY;
    };
    // The top left of the view lands at the full screen height, the bottom right at y = 0, and the
    // centre stays the centre.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, kScreenHeight},
        {kViewWidth, kViewHeight, kScreenWidth, 0.0f},
        {187.5f, 333.5f, 375.0f, 667.0f},
    };
    for (const Case& c : cases)
        ExpectVector(ViewPointToScreen(c.x, c.y, &m_MainView), Vector2f(c.screenX, c.screenY));

    // Without a screen manager the main view's drawable size stands in.
    GetPlayerSubsystemHooks().getScreenSize = nullptr;
    // The drawable size is 375 x 667 points times the scale of 2, so the expected pixels equal
    // those of the hook. The hook needs no restoring, as the fixture's destructor clears it as
    // well.
    ExpectVector(ViewPointToScreen(kViewWidth, 0.0f, &m_MainView), Vector2f(kScreenWidth, kScreenHeight));
    // A view of no size gives no position rather than a division by zero.
    HostUIKit::View empty(HostUIKit::Rect{});
    ExpectVector(ViewPointToScreen(5.0f, 5.0f, &empty), Vector2f(0.0f, 0.0f));
    ExpectVector(ViewPointToScreen(5.0f, 5.0f, nullptr), Vector2f(0.0f, 0.0f));
}

TEST_F(TouchTableFrames, RegisteredViewsAreIgnoredOrMeasuredInTheMainView)
{
    // The banner fills the bottom 50 points of the view (617 + 50 = 667), so window y 642 lies 25
    // points down in it, exactly half its height.
    HostUIKit::View banner(HostUIKit::Rect{{0.0f, 617.0f}, {kViewWidth, 50.0f}});
    HostUIKit::View overlay(HostUIKit::Rect{{0.0f, 0.0f}, {100.0f, 100.0f}});
    m_MainView.AddSubview(&banner);
    m_MainView.AddSubview(&overlay);

    TouchTable::RegisterView(&overlay, kTouchViewIgnored);
    HostUIKit::Touch* ignored = Down(20.0f, 20.0f, 1, &overlay);
    HostUIKit::Touch* onBanner = Down(100.0f, 642.0f, 1, &banner);

    // Unregistered, the banner's touches are measured in the banner itself.
    NextFrame();
    ASSERT_EQ(TouchTable::GetTouchCount(), 1);
    EXPECT_EQ(TouchTable::GetSlot(0)->m_PlatformTouch, onBanner);
    ExpectVector(Visible(0).m_RawPosition, Vector2f(100.0f, 25.0f));
    // Scaled by the banner's own size: x is 100 / 375 * 750 = 200, and y is (1 - 25 / 50) of the
    // screen height.
    ExpectVector(Visible(0).m_Position, Vector2f(200.0f, 0.5f * kScreenHeight));

    // Registered while the finger is already down; the new measure shows with the finger's next
    // event.
    TouchTable::RegisterView(&banner, kTouchViewMeasuredInMainView);
    MoveTo(onBanner, 100.0f, 642.0f);
    NextFrame();
    ExpectVector(Visible(0).m_RawPosition, Vector2f(100.0f, 642.0f));
    ExpectVector(Visible(0).m_Position, Screen(100.0f, 642.0f));

    // Any other kind only removes the registration.
    TouchTable::RegisterView(&overlay, 7);
    // The finger had no slot, since its Began was ignored. Once the registration is gone, a mere
    // move is enough to give it the next free one.
    MoveTo(ignored, 30.0f, 30.0f);
    NextFrame();
    EXPECT_EQ(TouchTable::GetTouchCount(), 2);
    EXPECT_EQ(TouchTable::GetSlot(1)->m_PlatformTouch, ignored);

    // The two views are locals while the main view belongs to the fixture, so they must leave the
    // table and the main view before this scope ends. The overlay's registration went with the
    // call for kind 7.
    TouchTable::UnregisterView(&banner);
    banner.RemoveFromSuperview();
    overlay.RemoveFromSuperview();
}

TEST_F(TouchTableFrames, InitAndResetStartTheSlotsOver)
{
    EXPECT_EQ(TouchTable::GetFrameCounter(), 1u);
    NextFrame();
    EXPECT_EQ(TouchTable::GetFrameCounter(), 2u);
    Down(10.0f, 10.0f);
    NextFrame();
    ASSERT_EQ(TouchTable::GetTouchCount(), 1);

    TouchTable::Reset();
    // Init leaves the counter at 1 and the two frames bring it to 3; Reset clears the slots only.
    EXPECT_EQ(TouchTable::GetFrameCounter(), 3u) << "the counter keeps its value";
    EXPECT_EQ(TouchTable::GetTouchCount(), 0);
    for (int slot = 0; slot < TouchTable::kSlotCount; ++slot)
    {
        const TouchSlot* entry = TouchTable::GetSlot(slot);
        EXPECT_EQ(entry->m_FingerId, slot);
        EXPECT_EQ(entry->m_PlatformTouch, nullptr);
        // Cancelled is also the resting phase of an empty slot, so the phase alone does not tell a
        // lost touch from a slot never used.
        EXPECT_EQ(entry->m_Phase, kTouchPhaseCancelled);
    }
    // Slots run from 0 to 15; outside that range there is no entry to point at.
    EXPECT_EQ(TouchTable::GetSlot(16), nullptr);
    EXPECT_EQ(TouchTable::GetSlot(-1), nullptr);
}

TEST_F(TouchTableFrames, GetTouchOutsideTheVisibleCountGivesAZeroRecord)
{
    Down(10.0f, 10.0f);
    NextFrame();
    for (int index : {-1, 1, 16, 1000})
    {
        ScriptTouch touch;
        // Filled with other values first, so the zeros below prove that a failed call writes the
        // record instead of leaving it alone. With one finger down, index 1 is already outside.
        touch.m_FingerId = 99;
        touch.m_Position = Vector2f(5.0f, 5.0f);
        EXPECT_FALSE(TouchTable::GetTouch(index, touch)) << index;
        EXPECT_EQ(touch.m_FingerId, 0);
        EXPECT_EQ(touch.m_Position, Vector2f(0.0f, 0.0f));
    }
}

TEST_F(TouchTableFrames, MultipleTouchSwitchIsTheMainViews)
{
    SetMultiTouchEnabled(true);
    EXPECT_TRUE(m_MainView.multipleTouchEnabled);
    EXPECT_TRUE(GetMultiTouchEnabled());
    SetMultiTouchEnabled(false);
    EXPECT_FALSE(GetMultiTouchEnabled());
    TouchTable::SetMainView(nullptr);
    SetMultiTouchEnabled(true);
    // With no main view there is nowhere to store the switch: turning it on has no effect, and the
    // former main view keeps the false set before.
    EXPECT_FALSE(GetMultiTouchEnabled());
    EXPECT_FALSE(m_MainView.multipleTouchEnabled);
}

TEST_F(TouchTableFrames, EveryFrameStartPollsTheGameControllers)
{
    g_ControllerPolls = 0;
    NextFrame();
    EXPECT_EQ(g_ControllerPolls, 0) << "nothing to poll by default";
    TouchTable::SetGameControllerPoll([] { ++g_ControllerPolls; });
    NextFrame();
    NextFrame();
    // Only the two frames started after the poll was set are counted.
    EXPECT_EQ(g_ControllerPolls, 2);
}
