/*
 * Drives the shared touch injector with finger numbers and window points and checks which view
 * gets which callback. The fixture puts two recording views side by side in a key window, and both
 * append to one log that the tests read after each injected step. Callbacks run inside the
 * injector's calls, so the log can be checked right after them without running the loop. Time
 * matters only for tap counting, where the tests advance a virtual clock by whole refreshes. The
 * last test uses a view that records without allocating, so that heap calls can be counted.
 */
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"

#include <memory>
#include <string>
#include <vector>

using namespace HostUIKit;

namespace
{
// One callback as the view saw it, copied out at once because the touch itself changes with later
// steps. The view and touch pointers are only compared by the tests, never followed.
struct Delivery
{
    std::string call;
    const View* view;
    TouchPhase phase;
    int tapCount;
    Point location; // in the receiving view
    size_t allTouches;
    const Touch* touch;
};

class TouchRecordingView : public View
{
public:
    TouchRecordingView(const Rect& frame, std::vector<Delivery>& log) : View(frame), m_Log(log) {}
    void TouchesBegan(const TouchSet& t, const TouchEvent& e) override { Record("began", t, e); }
    void TouchesMoved(const TouchSet& t, const TouchEvent& e) override { Record("moved", t, e); }
    void TouchesEnded(const TouchSet& t, const TouchEvent& e) override { Record("ended", t, e); }
    void TouchesCancelled(const TouchSet& t, const TouchEvent& e) override { Record("cancelled", t, e); }

private:
    // The logged view is the one the touch belongs to, which differs from this when a subview
    // passed the touch up. The location is always in this view's coordinates. A failed ASSERT_EQ
    // leaves only this method, so the callback is then missing from the log.
    void Record(const char* call, const TouchSet& touches, const TouchEvent& event)
    {
        ASSERT_EQ(touches.size(), 1u);
        const Touch* touch = touches[0];
        m_Log.push_back({call, touch->view, touch->phase, touch->tapCount, touch->LocationInView(this),
                         event.allTouches.size(), touch});
    }
    // A reference to the fixture's log, which must outlive the view.
    std::vector<Delivery>& m_Log;
};

class UIKitTouches : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        // The base resets the shared objects first, so the clock and key window set below are not
        // undone by it.
        UIKitTest::SetUp();
        RunLoop::Main().SetClock(RunLoop::Clock::Virtual);
        window = std::make_unique<Window>(Rect{{0, 0}, {100, 100}});
        // The left view covers x from 0 to 50 and the right one from 50 to 100.
        left = std::make_unique<TouchRecordingView>(Rect{{0, 0}, {50, 100}}, log);
        right = std::make_unique<TouchRecordingView>(Rect{{50, 0}, {50, 100}}, log);
        left->multipleTouchEnabled = right->multipleTouchEnabled = true;
        window->AddSubview(left.get());
        window->AddSubview(right.get());
        window->MakeKeyAndVisible();
    }
    // Lets virtual time pass. Six refreshes are 6/60 = 0.1 s.
    void Wait(int refreshes)
    {
        for (int i = 0; i < refreshes; ++i)
            RunLoop::Main().RunOneRefresh();
    }
    TouchInjector& injector = TouchInjector::Shared();
    // Declared before the views, so it is destroyed after them and their references to it stay
    // valid.
    std::vector<Delivery> log;
    std::unique_ptr<Window> window;
    std::unique_ptr<TouchRecordingView> left;
    std::unique_ptr<TouchRecordingView> right;
};

TEST_F(UIKitTouches, TouchStaysWithTheViewItBeganInWithOneIdentity)
{
    injector.Begin(7, {10, 20});
    injector.Move(7, {70, 30}); // into the right view's area
    injector.End(7, {80, 40});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].call, "began");
    EXPECT_EQ(log[1].call, "moved");
    EXPECT_EQ(log[2].call, "ended");
    // The view is fixed when the touch begins, and one Touch object serves the whole life of the
    // finger, so its address can be used as an identity.
    for (const Delivery& d : log)
    {
        EXPECT_EQ(d.view, left.get());
        EXPECT_EQ(d.touch, log[0].touch);
    }
    // The left view starts at x = 0, so the window's 80 stays 80, although the view is only 50
    // wide.
    EXPECT_FLOAT_EQ(log[2].location.x, 80.0f);
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
    // The right view's coordinates start at its own origin.
    injector.Begin(8, {60, 5});
    EXPECT_EQ(log.back().view, right.get());
    // Window x 60 less the view's origin 50 is 10.
    EXPECT_FLOAT_EQ(log.back().location.x, 10.0f);
}

TEST_F(UIKitTouches, AllTouchesHoldsEveryLiveFinger)
{
    injector.Begin(1, {10, 10});
    injector.Begin(2, {60, 10});
    injector.Move(1, {12, 12});
    injector.End(2, {60, 10});
    injector.End(1, {12, 12});
    std::vector<size_t> counts;
    // The five deliveries are begin 1, begin 2, move 1, end 2 and end 1. Finger 2 still counts in
    // its own end, giving 2, and is gone by the end of finger 1, giving 1.
    for (const Delivery& d : log)
        counts.push_back(d.allTouches);
    // An ending touch is still in its own callback's allTouches.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 2, 2, 1}));
}

TEST_F(UIKitTouches, TapCountGrowsOnlyForQuickNearRepeats)
{
    struct Case
    {
        const char* name;
        int waitRefreshes; // 1/60 s each
        Point second;
        int expected;
    };
    // The second tap counts as a repeat after 0.1 s and 2 points away, but starts again at one
    // after 0.5 s, or when it is 20 points away.
    for (const Case& c : {Case{"quick and near", 6, {12, 10}, 2}, Case{"too slow", 30, {10, 10}, 1},
                          Case{"too far", 6, {30, 10}, 1}})
    {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's last tap, which could otherwise count as the first of this
        // one.
        injector.ResetForTests();
        log.clear();
        injector.Begin(-1, {10, 10});
        injector.End(-1, {10, 10});
        Wait(c.waitRefreshes);
        injector.Begin(-1, c.second);
        EXPECT_EQ(log.back().tapCount, c.expected);
        injector.End(-1, c.second);
    }
    // A third quick tap counts three.
    injector.ResetForTests();
    for (int tap = 1; tap <= 3; ++tap)
    {
        injector.Begin(-1, {10, 10});
        EXPECT_EQ(log.back().tapCount, tap);
        injector.End(-1, {10, 10});
        Wait(3);
    }
}

TEST_F(UIKitTouches, UnknownFingersAndTouchesOutsideAreIgnored)
{
    injector.Move(5, {1, 1});
    injector.End(5, {1, 1});
    injector.Cancel(5);
    // The window is 100 x 100, so no view is hit and the finger does not become live.
    injector.Begin(6, {200, 200}); // outside the key window
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
}

TEST_F(UIKitTouches, BeginningAFingerAgainEndsItsOldTouchFirst)
{
    injector.Begin(3, {10, 10});
    // No End came for finger 3. The injector delivers one itself before the new began, so
    // callbacks stay paired and one touch remains live.
    injector.Begin(3, {20, 20});
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].call, "ended");
    EXPECT_EQ(log[2].call, "began");
    EXPECT_EQ(injector.GetLiveTouchCount(), 1);
}

TEST_F(UIKitTouches, CancelAllCancelsEveryLiveTouch)
{
    injector.Begin(1, {10, 10});
    injector.Begin(2, {60, 10});
    // Drops the two began entries, so only the cancellations are counted.
    log.clear();
    injector.CancelAll();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].call, "cancelled");
    EXPECT_EQ(log[1].call, "cancelled");
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
}

TEST_F(UIKitTouches, SingleTouchViewRefusesASecondFinger)
{
    left->multipleTouchEnabled = false;
    injector.Begin(1, {10, 10});
    // The refused finger gets no callback and is not kept as live either.
    injector.Begin(2, {20, 10});
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(injector.GetLiveTouchCount(), 1);
}

TEST_F(UIKitTouches, TouchesGoNowhereWithoutAKeyWindowAndDieWithTheirView)
{
    injector.Begin(1, {60, 10});
    // Destroying the view drops its touch, so the later End finds no live finger 1.
    right.reset(); // destroyed while touched
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
    injector.End(1, {60, 10}); // no callback into the destroyed view
    // The left view still exists, but with its window gone there is no key window to search, and
    // Begin starts nothing.
    window.reset();
    EXPECT_EQ(Application::Shared().GetKeyWindow(), nullptr);
    injector.Begin(2, {10, 10});
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
}

TEST_F(UIKitTouches, UnhandledTouchesPassToTheSuperview)
{
    View plain({{0, 0}, {20, 20}});
    // A plain View does not handle touches itself, so the left view records the call, while the
    // touch still names the plain view it hit.
    left->AddSubview(&plain);
    injector.Begin(1, {5, 5});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].view, &plain);
    EXPECT_EQ(log[0].call, "began");
}

} // namespace

namespace
{
// Keeps what each callback saw without a heap call of its own; its first
// began starts a second finger from inside the callback.
class NestingView : public View
{
public:
    using View::View;
    void TouchesBegan(const TouchSet& t, const TouchEvent& e) override
    {
        const Touch* outer = t[0];
        if (nestOnce)
        {
            // Cleared before the nested Begin, because finger 2 also lands in this view and enters
            // this method again.
            nestOnce = false;
            TouchInjector::Shared().Begin(2, {60, 10});
            // Finger 2 is live by now, yet the outer event must still list one touch, as it did
            // when its delivery began.
            outerAfterNested = t[0] == outer && t.size() == 1 && e.allTouches.size() == 1;
        }
        ++calls;
    }
    void TouchesEnded(const TouchSet&, const TouchEvent&) override { ++calls; }
    bool nestOnce = false;
    bool outerAfterNested = false;
    int calls = 0;
};

// A tap's callbacks reuse the ended touch's entry and the delivery's set and
// event (a scenario taps on every screen); a delivery started by a callback
// has its own, so the outer callback's set still holds its touch.
TEST_F(UIKitTouches, TapsTakeNoHeapCallOnceWarmAndANestedDeliveryLeavesTheOuterSet)
{
    NestingView view(Rect{{0, 0}, {100, 100}});
    view.multipleTouchEnabled = true;
    // Added last and covering the whole window, so this view takes each touch instead of the left
    // and right ones.
    window->AddSubview(&view);
    view.nestOnce = true;
    injector.Begin(1, {10, 10});
    EXPECT_TRUE(view.outerAfterNested);
    injector.End(2, {60, 10});
    injector.End(1, {10, 10});
    // Two begans, one nested in the other, and two endeds make 4.
    EXPECT_EQ(view.calls, 4);

    if (heapcalls::kHooked)
    {
        // As the player: new and delete reach the C heap through the engine's allocators.
        GetMemoryManager().AttachThread(0);
        // The taps above have warmed the injector up. The checks stay outside the lambda, so that
        // only the taps are measured. Three taps add 3 x 2 callbacks to the earlier 4, which makes
        // 10.
        const long calls = heapcalls::CallsDuring([&] {
            for (int tap = 0; tap < 3; ++tap)
            {
                injector.Begin(1, {20, 20});
                injector.End(1, {20, 20});
            }
        });
        EXPECT_EQ(calls, 0) << "heap calls of three taps";
        EXPECT_EQ(view.calls, 10);
    }
    // The fixture's window outlives this local view, so the link is cut here.
    view.RemoveFromSuperview();
}
} // namespace
