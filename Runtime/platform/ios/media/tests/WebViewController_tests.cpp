// The web page over the game: it pauses a running player and closing it
// gives back exactly the pause state and the status bar found at load; a
// failed page shows the escaped error text; URL opening is recorded and
// reported, never handed on.

#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Host/WebView/URLOpener.h"
#include "Host/WebView/WebView.h"
#include "Runtime/platform/ios/media/PlatformURLServices.h"
#include "Runtime/platform/ios/media/WebViewController.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/platform/ios/media/tests/ManagerInSlot.h"

#include <gtest/gtest.h>

namespace
{
// Supplies a key window of 320 x 480, the area the controller's two fixed frames reach down to,
// and starts each test with a running player and no recorded pages or opened URLs.
class WebPageTest : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        // The base class sets up first, and TearDown calls its counterpart last, so the steps
        // between run inside its environment.
        UIKitTest::SetUp();
        HostWebView::WebPages::Shared().ResetForTests();
        HostWebView::URLOpener::Shared().ResetForTests();
        window.MakeKeyAndVisible();
        SetPlayerPause(kPlayerRunning);
    }
    void TearDown() override
    {
        SetPlayerPause(kPlayerRunning);
        HostWebView::WebPages::Shared().ResetForTests();
        UIKitTest::TearDown();
    }
    static void Refresh() { HostUIKit::RunLoop::Main().RunOneRefresh(); }

    ManagerInSlot<BuildSettings> build{kBuildSettingsSlot};
    HostUIKit::Window window{HostUIKit::Rect{{0, 0}, {320, 480}}};
};

// The rows are the four combinations of pause and status bar. A player that was already paused
// must stay paused after closing, because that pause is not the page's own.
TEST_F(WebPageTest, ClosingGivesBackThePauseAndTheStatusBarFoundAtLoad)
{
    const struct
    {
        int pauseBefore;
        bool statusBarHiddenBefore;
    } cases[] = {
        {kPlayerRunning, true},
        {kPlayerRunning, false},
        {kPlayerPaused, true},
        {kPlayerPaused, false},
    };
    HostWebView::WebPages::Shared().SetPage("http://127.0.0.1/news", "<p>news</p>");
    for (const auto& c : cases)
    {
        SetPlayerPause(c.pauseBefore);
        HostUIKit::Application::Shared().statusBarHidden = c.statusBarHiddenBefore;
        // A new controller for each row, so no recorded state carries over from the row before.
        WebViewController page;
        page.load("http://127.0.0.1/news");
        EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
        EXPECT_FALSE(HostUIKit::Application::Shared().statusBarHidden);
        EXPECT_EQ(page.webView().GetSuperview(), &window);
        EXPECT_EQ(page.closeButton().GetSuperview(), &window);
        // The displayed text is read only after a run loop refresh.
        Refresh();
        EXPECT_EQ(page.webView().GetDisplayedHTML(), "<p>news</p>");

        page.action();
        EXPECT_EQ(GetPlayerPause(), c.pauseBefore) << "pause before " << c.pauseBefore;
        EXPECT_EQ(HostUIKit::Application::Shared().statusBarHidden, c.statusBarHiddenBefore);
        EXPECT_EQ(page.webView().GetSuperview(), nullptr);
        EXPECT_EQ(page.closeButton().GetSuperview(), nullptr);
        // The page no longer shows, so action() returns before it touches the status bar or the
        // pause.
        page.action();
        EXPECT_EQ(GetPlayerPause(), c.pauseBefore) << "a second close changes nothing";
    }
}

// The error text holds markup, quotes and an ampersand, and must appear as text and not as a
// script element. The request and the error page make up the two loads of the view.
TEST_F(WebPageTest, AFailedPageShowsTheEscapedErrorAndTheCloseButtonStillWorks)
{
    HostWebView::WebPages::Shared().SetFailure("http://127.0.0.1/bad", "<script>alert('x')</script> & more");
    WebViewController page;
    page.load("http://127.0.0.1/bad");
    Refresh();
    EXPECT_EQ(page.webView().GetDisplayedHTML(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>"
              "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; more</font></center></html>");
    EXPECT_EQ(page.webView().GetLoads().size(), 2u) << "the error page goes into the same view";

    // The point (160, 460) lies inside the button, which spans 448 to 480 vertically. Beginning
    // and ending the touch there runs the real path from the button's target to action().
    HostUIKit::TouchInjector::Shared().Begin(1, {160, 460});
    HostUIKit::TouchInjector::Shared().End(1, {160, 460});
    EXPECT_FALSE(page.isShowing());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

TEST_F(WebPageTest, APageWithoutAKeyWindowIsRefusedAndPausesNothing)
{
    // Takes back the key window that SetUp made, so load() returns before it records or pauses
    // anything.
    HostUIKit::Application::Shared().SetKeyWindow(nullptr);
    WebViewController page;
    LogCapture capture;
    page.load("http://127.0.0.1/news");
    EXPECT_FALSE(capture.Entries().empty());
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_FALSE(page.isShowing());
}

// Each call leaves exactly one log entry, whether the text was opened or refused.
TEST_F(WebPageTest, OpeningAURLIsRecordedAndReportedAndATextThatIsNoURLOpensNothing)
{
    {
        LogCapture capture;
        OpenURL("https://example.com/store?item=7");
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_NE(capture.Entries()[0].message.find("https://example.com/store?item=7"), std::string::npos);
    }
    // Null is treated like empty text. The cast gives the list one element type; a bare nullptr
    // would have a type of its own and the list would not compile.
    for (const char* notURL : {"not a url", "", static_cast<const char*>(nullptr)})
    {
        LogCapture capture;
        OpenURL(notURL);
        EXPECT_EQ(capture.Entries().size(), 1u) << "a warning";
    }
    // SetUp cleared the record, so the whole list can be compared: the three refused texts left
    // nothing in it.
    EXPECT_EQ(HostWebView::URLOpener::Shared().GetOpenedURLs(),
              std::vector<std::string>{"https://example.com/store?item=7"});
}
} // namespace
