#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <memory>
#include <string>
#include <vector>

using namespace HostUIKit;

namespace
{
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
    void Record(const char* call, const TouchSet& touches, const TouchEvent& event)
    {
        ASSERT_EQ(touches.size(), 1u);
        const Touch* touch = touches[0];
        m_Log.push_back({call, touch->view, touch->phase, touch->tapCount, touch->LocationInView(this),
                         event.allTouches.size(), touch});
    }
    std::vector<Delivery>& m_Log;
};

class UIKitTouches : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        RunLoop::Main().SetClock(RunLoop::Clock::Virtual);
        window = std::make_unique<Window>(Rect{{0, 0}, {100, 100}});
        left = std::make_unique<TouchRecordingView>(Rect{{0, 0}, {50, 100}}, log);
        right = std::make_unique<TouchRecordingView>(Rect{{50, 0}, {50, 100}}, log);
        left->multipleTouchEnabled = right->multipleTouchEnabled = true;
        window->AddSubview(left.get());
        window->AddSubview(right.get());
        window->MakeKeyAndVisible();
    }
    void Wait(int refreshes)
    {
        for (int i = 0; i < refreshes; ++i)
            RunLoop::Main().RunOneRefresh();
    }
    TouchInjector& injector = TouchInjector::Shared();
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
    for (const Delivery& d : log)
    {
        EXPECT_EQ(d.view, left.get());
        EXPECT_EQ(d.touch, log[0].touch);
    }
    EXPECT_FLOAT_EQ(log[2].location.x, 80.0f);
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
    // The right view's coordinates start at its own origin.
    injector.Begin(8, {60, 5});
    EXPECT_EQ(log.back().view, right.get());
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
    for (const Case& c : {Case{"quick and near", 6, {12, 10}, 2}, Case{"too slow", 30, {10, 10}, 1},
                          Case{"too far", 6, {30, 10}, 1}})
    {
        SCOPED_TRACE(c.name);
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
    injector.Begin(6, {200, 200}); // outside the key window
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
}

TEST_F(UIKitTouches, BeginningAFingerAgainEndsItsOldTouchFirst)
{
    injector.Begin(3, {10, 10});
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
    injector.Begin(2, {20, 10});
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(injector.GetLiveTouchCount(), 1);
}

TEST_F(UIKitTouches, TouchesGoNowhereWithoutAKeyWindowAndDieWithTheirView)
{
    injector.Begin(1, {60, 10});
    right.reset(); // destroyed while touched
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
    injector.End(1, {60, 10}); // no callback into the destroyed view
    window.reset();
    EXPECT_EQ(Application::Shared().GetKeyWindow(), nullptr);
    injector.Begin(2, {10, 10});
    EXPECT_EQ(injector.GetLiveTouchCount(), 0);
}

TEST_F(UIKitTouches, UnhandledTouchesPassToTheSuperview)
{
    View plain({{0, 0}, {20, 20}});
    left->AddSubview(&plain);
    injector.Begin(1, {5, 5});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].view, &plain);
    EXPECT_EQ(log[0].call, "began");
}

} // namespace
