// The web view stand-in: loads answered on the next pass from local files
// and registered pages, failures with their description, direct HTML, the
// button's touch-up-inside, and the recorded URL opening.

#include "Host/Scenario/ScenarioServices.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Host/WebView/Button.h"
#include "Host/WebView/URLOpener.h"
#include "Host/WebView/WebScenarioService.h"
#include "Host/WebView/WebView.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace HostWebView;

namespace
{
// Keeps the callbacks as text in the order they arrive. The finish entry includes the displayed
// HTML, so a test also checks that the view holds the new page before its delegate is told.
struct RecordingDelegate : WebViewDelegate
{
    void WebViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void WebViewDidFinishLoad(WebView& view) override { events.push_back("finish " + view.GetDisplayedHTML()); }
    void WebViewDidFailLoadWithError(WebView&, const std::string& description) override
    {
        events.push_back("fail " + description);
    }
    std::vector<std::string> events;
};

class WebStandInTest : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // The pages and the opened URLs live in objects shared by the whole process, so entries
        // left by an earlier test would change the answers here.
        WebPages::Shared().ResetForTests();
        URLOpener::Shared().ResetForTests();
    }
    void TearDown() override
    {
        // Cleared while the base fixture is still set up, in the reverse order of SetUp.
        WebPages::Shared().ResetForTests();
        UIKitTest::TearDown();
    }
};

TEST_F(WebStandInTest, LoadsAnswerOnTheNextPassFromFilesPagesOrWithAFailure)
{
    const std::string page = HostUIKitTests::TestFolder() + "/page.html";
    // The temporary stream closes at the end of this statement, which puts the text in the file
    // before the load reads it.
    std::ofstream(page) << "<p>local</p>";
    WebPages::Shared().SetPage("http://127.0.0.1/help", "<p>help</p>");
    WebPages::Shared().SetFailure("http://127.0.0.1/down", "A server with the specified hostname could not be found.");
    // Each case pairs a URL with the full list of callbacks it must cause. The last one, an empty
    // URL, expects none, yet its load must still be recorded.
    const struct
    {
        std::string url;
        std::vector<std::string> events;
    } cases[] = {
        {"file://" + page, {"start", "finish <p>local</p>"}},
        {"file://" + HostUIKitTests::TestFolder() + "/none.html",
         {"start", "fail The requested URL was not found on this server."}},
        {"http://127.0.0.1/help", {"start", "finish <p>help</p>"}},
        {"http://127.0.0.1/down", {"start", "fail A server with the specified hostname could not be found."}},
        {"https://example.com/", {"start", std::string("fail ") + kOfflineDescription}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        WebView view(HostUIKit::Rect{{0, 16}, {320, 432}});
        RecordingDelegate delegate;
        view.delegate = &delegate;
        view.LoadRequest(c.url);
        // LoadRequest may only queue work; a delegate called from inside it would already have an
        // entry here.
        EXPECT_TRUE(delegate.events.empty()) << c.url;
        // One pass is enough for both entries, because FinishLoad reports the start and the result
        // in the same callback.
        HostUIKit::RunLoop::Main().RunOneRefresh();
        EXPECT_EQ(delegate.events, c.events) << c.url;
        // An assertion that stops the test, since the next line reads element 0.
        ASSERT_EQ(view.GetLoads().size(), 1u);
        EXPECT_EQ(view.GetLoads()[0].url, c.url);
    }
}

TEST_F(WebStandInTest, HTMLShowsAtOnceAndCancelsAPendingRequest)
{
    WebView view(HostUIKit::Rect{});
    RecordingDelegate delegate;
    view.delegate = &delegate;
    // No page is registered for this URL, so a load that was not cancelled would show up as a
    // start and a fail entry after the refresh.
    view.LoadRequest("http://127.0.0.1/slow");
    view.LoadHTMLString("<b>now</b>", "");
    EXPECT_EQ(view.GetDisplayedHTML(), "<b>now</b>");
    HostUIKit::RunLoop::Main().RunOneRefresh();
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_EQ(view.GetDisplayedHTML(), "<b>now</b>");
}

// The delegate is declared outside the inner block and outlives the view. The callback is still
// queued when the view goes, and the expired m_Alive keeps it from reaching the destroyed object.
TEST_F(WebStandInTest, AViewDestroyedBeforeItsLoadHearsNothing)
{
    RecordingDelegate delegate;
    {
        WebView view(HostUIKit::Rect{});
        view.delegate = &delegate;
        view.LoadRequest("http://127.0.0.1/later");
    }
    HostUIKit::RunLoop::Main().RunOneRefresh();
    EXPECT_TRUE(delegate.events.empty());
}

TEST_F(WebStandInTest, ATouchEndingInsideTheButtonSendsTouchUpInside)
{
    HostUIKit::Window window(HostUIKit::Rect{{0, 0}, {320, 480}});
    window.MakeKeyAndVisible();
    // The button covers x from 0 to 320 and y from 448 to 480, the bottom strip of the window. The
    // touch points below are chosen against these edges.
    Button button(kButtonTypeRoundedRect, HostUIKit::Rect{{0, 448}, {320, 32}});
    button.SetTitle("Close", 0);
    // The title was set for state 0 only, and state 1 is expected to fall back to it.
    EXPECT_EQ(button.GetTitle(1), "Close");
    window.AddSubview(&button);
    int pressed = 0;
    button.AddTarget([&pressed](Button&) { ++pressed; }, kControlEventTouchUpInside);

    HostUIKit::TouchInjector& touches = HostUIKit::TouchInjector::Shared();
    touches.Begin(1, {100, 460});
    // The finger moves from (100, 460) to (120, 470), still within the button, so the release
    // counts as a press.
    touches.End(1, {120, 470});
    EXPECT_EQ(pressed, 1);
    touches.Begin(2, {100, 460});
    // This touch begins inside but ends at y 300, above the top edge at 448, so the count must
    // stay at 1.
    touches.End(2, {100, 300});
    EXPECT_EQ(pressed, 1) << "released outside";
}

TEST_F(WebStandInTest, OpeningAURLRecordsItAndATextThatIsNoURLOpensNothing)
{
    EXPECT_TRUE(URLOpener::Shared().Open("https://example.com/store?id=7"));
    EXPECT_FALSE(URLOpener::Shared().Open("not a url"));
    EXPECT_FALSE(URLOpener::Shared().Open(""));
    // The two refused texts leave no trace: the list holds just the first URL, with its query part
    // unchanged.
    EXPECT_EQ(URLOpener::Shared().GetOpenedURLs(), std::vector<std::string>{"https://example.com/store?id=7"});
}

TEST_F(WebStandInTest, ScenarioLinesSetPagesAndFailures)
{
    RegisterWebScenarioService();
    std::string error;
    const std::vector<std::string> page = {"page", "http://127.0.0.1/news", "<p>news</p>"};
    const std::vector<std::string> fail = {"fail", "http://127.0.0.1/old", "Gone."};
    // Two words where the handler needs three, so it must refuse the line and fill in the error.
    const std::vector<std::string> bad = {"page", "http://127.0.0.1/only-url"};
    EXPECT_TRUE(HostScenario::FireScenarioService("web", page, error)) << error;
    EXPECT_TRUE(HostScenario::FireScenarioService("web", fail, error)) << error;
    EXPECT_FALSE(HostScenario::FireScenarioService("web", bad, error));
    EXPECT_EQ(error, "wants 'page URL HTML' or 'fail URL DESCRIPTION'");

    std::string answer;
    // The handler writes to the same shared WebPages that views read, so Find shows directly what
    // a load would get.
    EXPECT_TRUE(WebPages::Shared().Find("http://127.0.0.1/news", answer));
    EXPECT_EQ(answer, "<p>news</p>");
    EXPECT_FALSE(WebPages::Shared().Find("http://127.0.0.1/old", answer));
    EXPECT_EQ(answer, "Gone.");
    // The refused line stored nothing, so this URL is as unknown as one that was never mentioned.
    EXPECT_FALSE(WebPages::Shared().Find("http://127.0.0.1/only-url", answer));
    // The registration would otherwise last beyond this test, so its handler is replaced with
    // null.
    HostScenario::RegisterScenarioService("web", nullptr);
}

} // namespace
