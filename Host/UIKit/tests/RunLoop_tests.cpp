/*
 * Checks the order and timing of the main run loop: event sources, delayed calls, layout and
 * display links within a refresh, and the clock that moves between refreshes. Most tests use the
 * virtual clock and step the loop one refresh at a time, so times are exact and nothing depends on
 * the machine's speed. Callbacks append to a log or a counter that the test compares afterwards.
 * The loop is shared by the process, while links, sources and views are locals of each test.
 */
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/DisplayLink.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace HostUIKit;

namespace
{
class UIKitRunLoop : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // Set after the base set-up; a test that needs real pacing switches back itself.
        RunLoop::Main().SetClock(RunLoop::Clock::Virtual);
    }
    RunLoop& loop = RunLoop::Main();
    std::vector<std::string> log;
};

class RecordingSource : public EventSource
{
public:
    explicit RecordingSource(std::vector<std::string>& log) : m_Log(log) {}
    void PumpEvents(uint64_t refresh) override { m_Log.push_back("pump " + std::to_string(refresh)); }

private:
    // A reference to the fixture's log, which has to outlive the source.
    std::vector<std::string>& m_Log;
};

class LayoutRecordingView : public View
{
public:
    LayoutRecordingView(std::vector<std::string>& log, const char* name)
        : View({{0, 0}, {10, 10}}), m_Log(log), m_Name(name)
    {
    }
    void LayoutSubviews() override
    {
        // Logged before the base class runs, which still does its normal resizing of flexible
        // subviews.
        m_Log.push_back(std::string("layout ") + m_Name);
        View::LayoutSubviews();
    }

private:
    std::vector<std::string>& m_Log;
    const char* m_Name;
};

TEST_F(UIKitRunLoop, DeferredCallRunsAfterTheCurrentCallbackOnTheNextPass)
{
    loop.PerformAfterDelay(
        [&] {
            log.push_back("first");
            // Queued with no delay while the loop is already running calls. It must wait for the
            // next pass; if it ran in the same one, a call that queues itself again could keep a
            // refresh from ending.
            loop.PerformAfterDelay([&] { log.push_back("deferred"); }, 0.0);
            log.push_back("first returns");
        },
        0.0);
    loop.RunOneRefresh();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first returns"}));
    loop.RunOneRefresh();
    EXPECT_EQ(log.back(), "deferred");
}

TEST_F(UIKitRunLoop, OneRefreshPumpsThenRunsCallsThenLaysOutThenFiresLinks)
{
    RecordingSource source(log);
    loop.AddEventSource(&source);
    Window window({{0, 0}, {10, 10}});
    LayoutRecordingView view(log, "view");
    window.AddSubview(&view);
    // A new view starts out marked for layout. Laying out now and clearing the log means that the
    // "layout view" entry below can only come from SetNeedsLayout.
    window.LayoutIfNeeded();
    log.clear();
    view.SetNeedsLayout();
    loop.PerformAfterDelay([&] { log.push_back("call"); }, 0.0);
    DisplayLink link([&](DisplayLink&) { log.push_back("link"); });
    link.AddToRunLoop();

    loop.RunOneRefresh();
    EXPECT_EQ(log, (std::vector<std::string>{"pump 0", "call", "layout view", "link"}));
    log.clear();
    loop.RunOneRefresh();
    // Calls and layout marks are used up by one refresh, while the source and the link take part
    // in each one.
    EXPECT_EQ(log, (std::vector<std::string>{"pump 1", "link"}));
    // The source is a local and the loop was given only its address, so it is taken out before it
    // goes away.
    loop.RemoveEventSource(&source);
}

TEST_F(UIKitRunLoop, DelayedCallsRunWhenDueInDueOrder)
{
    loop.PerformAfterDelay([&] { log.push_back("at 0.05"); }, 0.05);
    loop.PerformAfterDelay([&] { log.push_back("at 0.02"); }, 0.02);
    // A delay below zero counts as already due, so this runs in the first refresh although it was
    // queued last.
    loop.PerformAfterDelay([&] { log.push_back("now"); }, -1.0);
    loop.RunOneRefresh(); // t = 0
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    loop.RunOneRefresh(); // t = 1/60
    loop.RunOneRefresh(); // t = 2/60 > 0.02
    // The time is now about 0.033, past 0.02 but short of 0.05. The call queued second has run
    // first, so due time decides and not the order of queuing.
    EXPECT_EQ(log.back(), "at 0.02");
    loop.RunOneRefresh(); // t = 3/60 = 0.05
    // At 3/60 the clock stands right on the due time of 0.05. The extra refresh at 4/60 keeps the
    // result independent of rounding at that boundary.
    loop.RunOneRefresh();
    EXPECT_EQ(log, (std::vector<std::string>{"now", "at 0.02", "at 0.05"}));
}

TEST_F(UIKitRunLoop, DisplayLinkFiresOnEveryNthRefresh)
{
    struct Case
    {
        int interval;
        int refreshes;
        std::vector<uint64_t> firedAt;
    };
    // The first firing comes after a full interval, not at once: interval 2 skips refresh 0 and
    // fires at 1, 3 and 5, and interval 3 fires at 2 and 5 of seven refreshes. Interval 0 behaves
    // like 1.
    for (const Case& c : {Case{1, 3, {0, 1, 2}}, Case{2, 6, {1, 3, 5}}, Case{3, 7, {2, 5}}, Case{0, 2, {0, 1}}})
    {
        SCOPED_TRACE("interval " + std::to_string(c.interval));
        // Starts the refresh count at 0 again for each case. The reset also brings back the real
        // clock, so the virtual one has to be chosen anew.
        loop.ResetForTests();
        loop.SetClock(RunLoop::Clock::Virtual);
        std::vector<uint64_t> fired;
        DisplayLink link([&](DisplayLink&) { fired.push_back(loop.GetRefreshCount()); });
        link.SetFrameInterval(c.interval);
        link.AddToRunLoop();
        for (int i = 0; i < c.refreshes; ++i)
            loop.RunOneRefresh();
        EXPECT_EQ(fired, c.firedAt);
        // Refreshes are counted for the link whether or not it fired on them.
        EXPECT_EQ(link.GetRefreshesSeen(), static_cast<uint64_t>(c.refreshes));
    }
}

TEST_F(UIKitRunLoop, PausedOrInvalidatedLinksDoNotFire)
{
    int fired = 0;
    DisplayLink link([&](DisplayLink&) { ++fired; });
    link.AddToRunLoop();
    link.SetPaused(true);
    loop.RunOneRefresh();
    EXPECT_EQ(fired, 0);
    // Pausing keeps the link in the loop, so it fires again without being added a second time;
    // Invalidate below is final.
    link.SetPaused(false);
    loop.RunOneRefresh();
    EXPECT_EQ(fired, 1);
    link.Invalidate();
    loop.RunOneRefresh();
    EXPECT_EQ(fired, 1);
}

TEST_F(UIKitRunLoop, ALinkMayDestroyItselfOrAnotherInItsCallback)
{
    int secondFired = 0;
    auto second = std::make_unique<DisplayLink>([&](DisplayLink&) { ++secondFired; });
    std::unique_ptr<DisplayLink> first;
    // The callback destroys the other link, which is still due in this refresh, and then the link
    // whose callback is running. The loop must neither call the second nor touch the first
    // afterwards.
    first = std::make_unique<DisplayLink>([&](DisplayLink&) {
        second.reset();
        first.reset();
    });
    first->AddToRunLoop();
    second->AddToRunLoop();
    loop.RunOneRefresh();
    // A second refresh shows that neither link was left behind in the loop's list.
    loop.RunOneRefresh();
    EXPECT_EQ(secondFired, 0);
    EXPECT_EQ(first, nullptr);
}

TEST_F(UIKitRunLoop, VirtualClockAdvancesExactlyOneSixtiethPerRefresh)
{
    const uint64_t start = HostFoundation::AbsoluteTime();
    std::vector<double> stamps;
    DisplayLink link([&](DisplayLink& l) { stamps.push_back(l.GetTimestamp()); });
    link.AddToRunLoop();
    // A sixtieth of a second is not a whole number of nanoseconds. Adding 16666666 sixty times
    // would give 999999960, 40 short, so the total shows that the remainder is carried along.
    for (int i = 0; i < 60; ++i)
        loop.RunOneRefresh();
    // Sixty refreshes make one second to the nanosecond.
    EXPECT_EQ(HostFoundation::AbsoluteTime() - start, 1000000000ull);
    ASSERT_EQ(stamps.size(), 60u);
    // Single steps may differ by a nanosecond from rounding, hence the small tolerance here and
    // the exact check on the sum.
    for (size_t i = 1; i < stamps.size(); ++i)
        EXPECT_NEAR(stamps[i] - stamps[i - 1], 1.0 / 60.0, 1e-8);
}

// A thread waiting on the host clock (the sensors') is woken by the virtual
// clock's moves rather than polling for them.
TEST_F(UIKitRunLoop, EachVirtualRefreshTellsTheTicksListenersOnceTheClockHasMoved)
{
    const uint64_t start = HostFoundation::AbsoluteTime();
    std::vector<uint64_t> heard, alsoHeard;
    // The listener reads the clock itself, so the recorded value proves that the clock had moved
    // before the listener was told.
    const int listener = HostFoundation::AddTicksMovedListener([&] { heard.push_back(HostFoundation::AbsoluteTime()); });
    const int other = HostFoundation::AddTicksMovedListener([&] { alsoHeard.push_back(HostFoundation::AbsoluteTime()); });
    loop.RunOneRefresh();
    loop.RunOneRefresh();
    HostFoundation::RemoveTicksMovedListener(other);
    HostFoundation::RemoveTicksMovedListener(other);     // a second removal is harmless
    loop.RunOneRefresh();
    HostFoundation::RemoveTicksMovedListener(listener);
    // Nobody listens any more, so this refresh must add no entry to either list.
    loop.RunOneRefresh();
    // Multiplying before dividing drops the fraction only once: one refresh gives 16666666, two
    // give 33333333 and three give 50000000.
    auto after = [start](uint64_t refreshes) { return start + refreshes * 1000000000ull / 60; };
    EXPECT_EQ(heard, (std::vector<uint64_t>{after(1), after(2), after(3)}));
    EXPECT_EQ(alsoHeard, (std::vector<uint64_t>{after(1), after(2)}));
}

TEST_F(UIKitRunLoop, RealClockPacesRefreshesAtSixtyPerSecond)
{
    loop.SetClock(RunLoop::Clock::Real);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 7; ++i)
        loop.RunOneRefresh();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Seven refreshes have six gaps between them, and the first need not wait, so at least 0.1
    // seconds must pass. The upper limit is wide to allow for a busy machine.
    EXPECT_GE(elapsed, 6.0 / 60.0);
    EXPECT_LT(elapsed, 1.0);
}

TEST_F(UIKitRunLoop, PerformOnMainThreadFromOtherThreadsRunsOnTheNextPass)
{
    std::thread::id ranOn;
    // A plain int is enough, because the calls that change it all run in the refresh below, on
    // this thread.
    int calls = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 25; ++j)
                loop.PerformOnMainThread([&] {
                    ++calls;
                    ranOn = std::this_thread::get_id();
                });
        });
    // Joining first makes sure that all 4 x 25 calls are queued before the refresh, so one pass
    // must run exactly 100.
    for (std::thread& thread : threads)
        thread.join();
    // Queuing alone runs nothing, even after the threads have ended.
    EXPECT_EQ(calls, 0);
    loop.RunOneRefresh();
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(UIKitRunLoop, RunRefreshesUntilStopped)
{
    DisplayLink link([&](DisplayLink&) {
        // Stop does not cut the refresh short: called while the count reads 4, it lets the fifth
        // refresh finish, and the count ends at 5.
        if (loop.GetRefreshCount() == 4)
            loop.Stop();
    });
    link.AddToRunLoop();
    loop.Run();
    EXPECT_TRUE(loop.IsStopped());
    EXPECT_EQ(loop.GetRefreshCount(), 5u);
}

TEST_F(UIKitRunLoop, ResetGoesBackToTheRealClock)
{
    const uint64_t before = HostFoundation::AbsoluteTime();
    loop.RunOneRefresh();
    loop.ResetForTests();
    EXPECT_EQ(loop.GetClock(), RunLoop::Clock::Real);
    // The virtual clock has moved ahead by a refresh, and going back to the real one must not make
    // the time step back behind the earlier reading.
    EXPECT_GE(HostFoundation::AbsoluteTime(), before);
}

} // namespace
