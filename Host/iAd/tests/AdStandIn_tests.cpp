// The iAd stand-in alone: when ads arrive, how failures and the phone idiom
// answer, and what the user's taps and closings do, by call and by scenario line.
#include "Host/Foundation/DeviceProfile.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/ViewController.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Host/iAd/AdNetwork.h"
#include "Host/iAd/BannerView.h"
#include "Host/iAd/InterstitialAd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using HostIAd::AdNetwork;

/// What the delegates heard, with the number of the refresh (from 0) each came in.
struct Heard : HostIAd::BannerViewDelegate, HostIAd::InterstitialAdDelegate
{
    // Kept in the order heard, across all ads that share this delegate. Tests compare the whole
    // list, so an extra or missing event fails them too.
    std::vector<std::string> events;
    // What BannerViewActionShouldBegin answers; false plays a delegate that refuses the tap.
    bool allowAction = true;

    // The refresh count is read while the event is delivered and goes up only after the refresh's
    // callbacks: an event in the very first refresh is noted as "@0", one caused by a scenario
    // line after that refresh as "@1".
    void Note(const std::string& what)
    {
        events.push_back(what + "@" + std::to_string(HostUIKit::RunLoop::Main().GetRefreshCount()));
    }
    bool BannerViewActionShouldBegin(HostIAd::BannerView&, bool leaves) override
    {
        // Noted before the answer is given, so a refused tap leaves its "begin" in the list as
        // well.
        Note(leaves ? "begin-leave" : "begin");
        return allowAction;
    }
    void BannerViewActionDidFinish(HostIAd::BannerView&) override { Note("finish"); }
    void BannerViewDidLoadAd(HostIAd::BannerView&) override { Note("banner-loaded"); }
    void BannerViewDidFailToReceiveAd(HostIAd::BannerView&, const HostIAd::AdError& error) override
    {
        Note("banner-failed " + std::to_string(error.code));
    }
    void InterstitialAdDidLoad(HostIAd::InterstitialAd&) override { Note("interstitial-loaded"); }
    void InterstitialAdDidFail(HostIAd::InterstitialAd&, const HostIAd::AdError& error) override
    {
        Note("interstitial-failed " + std::to_string(error.code));
    }
    void InterstitialAdDidUnload(HostIAd::InterstitialAd&) override { Note("unloaded"); }
    void InterstitialAdActionDidFinish(HostIAd::InterstitialAd&) override { Note("closed"); }
};

// Starts each test from a reset ad network with its scenario service registered and a virtual
// clock. The tests move time on with Refreshes, which lets them name exact refresh numbers.
class AdStandIn : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the ad network is reset while the
        // base's set-up is in place.
        UIKitTest::SetUp();
        AdNetwork::Shared().ResetForTests();
        AdNetwork::Shared().RegisterScenarioService();
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
    }
    void TearDown() override
    {
        HostScenario::RegisterScenarioService("ads", nullptr);
        AdNetwork::Shared().ResetForTests();
        UIKitTest::TearDown();
    }

    static void Refreshes(int count)
    {
        for (int i = 0; i < count; ++i)
            HostUIKit::RunLoop::Main().RunOneRefresh();
    }
    // Fires one line of the "ads" service, already split into words, and answers whether it was
    // accepted. A caller that wants the reason for a refusal passes error.
    static bool Line(const std::vector<std::string>& words, std::string* error = nullptr)
    {
        std::string ignored;
        return HostScenario::FireScenarioService("ads", words, error != nullptr ? *error : ignored);
    }
    // Replaces the whole profile, not just the idiom: a system version set earlier gives way to
    // 8.1.
    static void UsePad(bool pad)
    {
        HostFoundation::DeviceProfile profile;
        profile.model = pad ? "iPad4,1" : "iPhone7,2";
        profile.idiom = pad ? HostFoundation::DeviceIdiom::Pad : HostFoundation::DeviceIdiom::Phone;
        profile.systemVersion = "8.1";
        HostFoundation::SetDeviceProfile(profile);
    }

    // Lives in the fixture, so it outlasts the ads made in the test bodies, which hold only a
    // pointer to it.
    Heard m_Heard;
};

TEST_F(AdStandIn, AdsArriveTheConfiguredNumberOfRefreshesAfterTheRequestAndFailuresRetry)
{
    UsePad(true);
    ASSERT_TRUE(Line({"load-after", "5"}));
    HostIAd::BannerView banner;
    banner.delegate = &m_Heard;
    // One short of the five configured. The fifth refresh has the number 4, hence
    // "banner-loaded@4" below.
    Refreshes(4);
    EXPECT_FALSE(banner.IsBannerLoaded());
    Refreshes(1);
    EXPECT_TRUE(banner.IsBannerLoaded());

    // A failed interstitial; a banner whose first answer fails asks again.
    ASSERT_TRUE(Line({"fail-next", "1"}));
    // Refreshes 0 to 4 have run, so this request is answered in refresh 9. The number after
    // fail-next is the error code that the delegate gets.
    HostIAd::InterstitialAd failing;
    failing.delegate = &m_Heard;
    Refreshes(5);
    EXPECT_FALSE(failing.IsLoaded());
    ASSERT_TRUE(Line({"fail-next", "2"}));
    HostIAd::BannerView retrying(HostIAd::kBannerAdTypeMediumRectangle);
    retrying.delegate = &m_Heard;
    // Twice the load time: the first answer, in refresh 14, fails with code 2; the banner asks
    // again by itself and loads in refresh 19.
    Refreshes(10);
    EXPECT_TRUE(retrying.IsBannerLoaded());
    EXPECT_EQ(m_Heard.events, (std::vector<std::string>{"banner-loaded@4", "interstitial-failed 1@9",
                                                        "banner-failed 2@14", "banner-loaded@19"}));
}

TEST_F(AdStandIn, AnAdWhoseObjectIsGoneBeforeItsAnswerHearsNothing)
{
    AdNetwork::Shared().SetLoadRefreshes(2);
    {
        // Its answer is due in the second refresh, but it is destroyed after the first.
        HostIAd::BannerView banner;
        banner.delegate = &m_Heard;
        Refreshes(1);
    }
    // Runs past the refresh in which the answer was due, so an empty list means that it was
    // dropped and is not just late.
    Refreshes(3);
    EXPECT_TRUE(m_Heard.events.empty());
}

TEST_F(AdStandIn, InterstitialsLoadOnlyOnATabletAndShowOnlyWhenLoaded)
{
    HostUIKit::ViewController controller;
    AdNetwork::Shared().SetLoadRefreshes(1);
    // The idiom is set before the ad is made, since making the ad sends the request.
    UsePad(false);
    HostIAd::InterstitialAd onPhone;
    onPhone.delegate = &m_Heard;
    EXPECT_FALSE(onPhone.PresentFromViewController(controller));
    Refreshes(1);
    EXPECT_FALSE(onPhone.IsLoaded());

    UsePad(true);
    HostIAd::InterstitialAd onPad;
    onPad.delegate = &m_Heard;
    Refreshes(1);
    ASSERT_TRUE(onPad.IsLoaded());
    EXPECT_TRUE(onPad.PresentFromViewController(controller));
    // A second presentation is refused while the first one shows.
    EXPECT_FALSE(onPad.PresentFromViewController(controller));
    ASSERT_TRUE(Line({"dismiss"}));
    EXPECT_FALSE(onPad.IsPresented());
    // Closing takes the ad away as well, so the unload line that follows finds none.
    EXPECT_FALSE(onPad.IsLoaded());
    std::string error;
    EXPECT_FALSE(Line({"unload"}, &error));
    EXPECT_EQ(error, "no loaded interstitial");
    // Code 3 is the phone's refusal. Two refreshes have run when the tablet's ad is closed, hence
    // "closed@2"; no "unloaded" comes with it.
    EXPECT_EQ(m_Heard.events, (std::vector<std::string>{"interstitial-failed 3@0", "interstitial-loaded@1", "closed@2"}));
}

TEST_F(AdStandIn, ATapRunsTheBannerActionUntilDismissedAndOnlyBannersOnScreenTakeTaps)
{
    AdNetwork::Shared().SetLoadRefreshes(1);
    HostUIKit::View parent(HostUIKit::Rect{{0, 0}, {320, 480}});
    HostIAd::BannerView banner;
    banner.delegate = &m_Heard;
    std::string error;
    // The banner has not loaded yet. A tap needs one that is both loaded and on screen.
    EXPECT_FALSE(Line({"banner-click"}, &error));
    EXPECT_EQ(error, "no loaded banner on screen");
    Refreshes(1);
    // Loaded but in no parent, then below the parent's bottom edge.
    EXPECT_FALSE(Line({"banner-click"}));
    parent.AddSubview(&banner);
    // The parent is 480 high, so a frame that starts at y 480 lies wholly outside it; at y 430 the
    // banner, 50 high, just fits.
    banner.SetFrame(HostUIKit::Rect{{0, 480}, {320, 50}});
    EXPECT_FALSE(Line({"banner-click"}));

    banner.SetFrame(HostUIKit::Rect{{0, 430}, {320, 50}});
    m_Heard.allowAction = false;
    EXPECT_FALSE(Line({"banner-click"}, &error));
    EXPECT_EQ(error, "the banner's delegate refused the tap");
    m_Heard.allowAction = true;
    ASSERT_TRUE(Line({"banner-click"}));
    EXPECT_TRUE(banner.IsBannerViewActionInProgress());
    ASSERT_TRUE(Line({"dismiss"}));
    // The first dismiss ended the action, so nothing is left to close.
    EXPECT_FALSE(Line({"dismiss"}));
    // A tap that leaves is over at once: no action is in progress afterwards and no "finish" is
    // heard.
    ASSERT_TRUE(Line({"banner-click", "leave"}));
    EXPECT_FALSE(banner.IsBannerViewActionInProgress());
    // The two plain "begin" entries are the refused tap and the accepted one. The taps turned down
    // for want of a banner on screen never reached the delegate.
    EXPECT_EQ(m_Heard.events, (std::vector<std::string>{"banner-loaded@0", "begin@1", "begin@1", "finish@1",
                                                        "begin-leave@1"}));
    banner.RemoveFromSuperview();
}

TEST_F(AdStandIn, MalformedLinesAreRefusedWithTheirReason)
{
    struct Case
    {
        // Must hold at least one word, because the failure message below prints the first.
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"load-after"}, "load-after wants one whole number not below 0"},
        {{"load-after", "-1"}, "load-after wants one whole number not below 0"},
        {{"fail-next", "x"}, "fail-next wants one whole number not below 0"},
        {{"banner-click", "stay"}, "banner-click wants nothing or 'leave'"},
        {{"dismiss", "now"}, "unknown ads verb 'dismiss' (load-after, fail-next, banner-click, dismiss, unload)"},
        {{"fly"}, "unknown ads verb 'fly' (load-after, fail-next, banner-click, dismiss, unload)"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Line(c.words, &error)) << c.words[0];
        EXPECT_EQ(error, c.error);
    }
    // Zero is accepted but kept as 1, so an answer comes one refresh after the request at the
    // earliest.
    ASSERT_TRUE(Line({"load-after", "0"}));
    EXPECT_EQ(AdNetwork::Shared().GetLoadRefreshes(), 1u);
}

TEST_F(AdStandIn, TheBannerTypeAndSizeFollowTheSystemAndTheIdiom)
{
    HostFoundation::DeviceProfile profile;
    profile.systemVersion = "5.1.1";
    HostFoundation::SetDeviceProfile(profile);
    EXPECT_FALSE(HostIAd::BannerView::AnswersAdType());
    profile.systemVersion = "6.0";
    HostFoundation::SetDeviceProfile(profile);
    EXPECT_TRUE(HostIAd::BannerView::AnswersAdType());

    const HostUIKit::Size parent{768, 1024};
    // The medium rectangle keeps its own size, while the plain banner below takes the parent's
    // full width of 768.
    EXPECT_EQ(HostIAd::BannerView(HostIAd::kBannerAdTypeMediumRectangle).SizeThatFits(parent),
              (HostUIKit::Size{300, 250}));
    // An unknown type falls back to the plain banner.
    EXPECT_EQ(HostIAd::BannerView(7).GetAdType(), HostIAd::kBannerAdTypeBanner);
    EXPECT_EQ(HostIAd::BannerView().SizeThatFits(parent), (HostUIKit::Size{768, 50}));
    UsePad(true);
    // On the tablet the width stays the same, but the height is 66 instead of 50.
    EXPECT_EQ(HostIAd::BannerView().SizeThatFits(parent), (HostUIKit::Size{768, 66}));
}
} // namespace
