// The movie stand-in: the player runs for the clip's length on the virtual
// clock and reports its end, a movie that cannot play finishes with the
// error reason, and the view controller shows and plays when presented.

#include "Host/AVFoundation/tests/VideoTestSupport.h"
#include "Host/MediaPlayer/MoviePlayerViewController.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

using namespace HostMediaPlayer;
using HostAVFoundationTests::FileURL;
using HostAVFoundationTests::TenFrameClip;

namespace
{
// Runs each test on the virtual clock, so time passes only as Refresh steps the run loop, and
// collects the finish notifications that arrive.
class MovieStandInTest : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
        // Registered without a player to filter by, so the finish of whichever player a test makes
        // lands in the same list.
        HostUIKit::NotificationCenter::Default().AddObserver(
            this, kMoviePlayerPlaybackDidFinishNotification, [this](const HostUIKit::Notification& notification) {
                finishes.push_back({HostUIKit::RunLoop::Main().GetRefreshCount(),
                                    notification.userInfo[kMoviePlayerPlaybackDidFinishReasonUserInfoKey].get<int>()});
            });
    }
    // The tests count 60 refreshes to the second: 30 of them move a playing movie by 0.5 s.
    static void Refresh(int count)
    {
        for (int i = 0; i < count; ++i)
            HostUIKit::RunLoop::Main().RunOneRefresh();
    }
    struct Finish
    {
        uint64_t refresh;
        int reason;
    };
    // In order of arrival; an empty list means that no player has reported an end.
    std::vector<Finish> finishes;
};

TEST_F(MovieStandInTest, AMovieRunsForTheFilesLengthWithPausesNotCounted)
{
    MoviePlayerController player(FileURL(TenFrameClip()));
    player.Play();
    EXPECT_EQ(player.GetPlaybackState(), kMoviePlaybackStatePlaying);
    EXPECT_NEAR(player.GetDuration(), 1.0, 0.05);
    // Half of the one-second clip.
    Refresh(30);
    player.Pause();
    EXPECT_NEAR(player.GetCurrentPlaybackTime(), 0.5, 0.02);
    // A full second of pause. The end scheduled by the first Play falls due in it and must be
    // ignored, as Pause raised the generation.
    Refresh(60);
    EXPECT_TRUE(finishes.empty()) << "a paused movie does not end";
    player.Play();
    // 30 + 28 = 58 refreshes played, about 0.97 s, so the end is still ahead.
    Refresh(28);
    EXPECT_TRUE(finishes.empty());
    // Now 62 played refreshes, about 1.03 s: just past the end. The narrow window shows that the
    // pause was not counted.
    Refresh(4);
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].reason, kMovieFinishReasonPlaybackEnded);
    EXPECT_EQ(player.GetPlaybackState(), kMoviePlaybackStateStopped);
    // Another 1.5 s, enough to show a second report if a stale callback still counted.
    Refresh(90);
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(MovieStandInTest, AStoppedMovieNeverReportsItsEnd)
{
    MoviePlayerController player(FileURL(TenFrameClip()));
    player.Play();
    Refresh(10);
    // Stopped after about 0.17 s, with the scheduled end still waiting in the run loop.
    player.Stop();
    // Runs well past the moment that end falls due.
    Refresh(90);
    EXPECT_TRUE(finishes.empty());
    EXPECT_EQ(player.GetCurrentPlaybackTime(), 0.0);
}

TEST_F(MovieStandInTest, AMovieThatCannotPlayFinishesOnTheNextPassWithTheErrorReason)
{
    // Two ways to fail: a local path with no file behind it fails in the probe, and a web address
    // yields no file path at all.
    for (const std::string& url :
         {FileURL(HostUIKitTests::TestFolder() + "/missing.mp4"), std::string("http://127.0.0.1:9/intro.mp4")})
    {
        // The fixture's list outlives each turn of the loop, so the first URL's finish must not be
        // counted for the second.
        finishes.clear();
        MoviePlayerController player(url);
        player.Play();
        EXPECT_TRUE(finishes.empty()) << "not from within Play";
        // The report is scheduled with no delay, so a single pass of the loop delivers it.
        Refresh(1);
        ASSERT_EQ(finishes.size(), 1u) << url;
        EXPECT_EQ(finishes[0].reason, kMovieFinishReasonPlaybackError) << url;
        EXPECT_FALSE(player.GetError().empty()) << url;
    }
}

TEST_F(MovieStandInTest, APlayerDestroyedBeforeItsEndPostsNothing)
{
    {
        // The inner scope ends the player while its callback is still scheduled; the callback must
        // notice this through m_Alive and not touch the player.
        MoviePlayerController player(FileURL(TenFrameClip()));
        player.Play();
    }
    Refresh(90);
    EXPECT_TRUE(finishes.empty());
}

TEST_F(MovieStandInTest, PresentingShowsTheMovieOverTheWindowAndPlaysDismissingTellsTheController)
{
    // Counts the hooks, so the test can tell one call from none or two.
    struct RecordingController : MoviePlayerViewController
    {
        using MoviePlayerViewController::MoviePlayerViewController;
        void ViewDidAppear(bool) override { ++appeared; }
        void ViewDidDisappear(bool) override { ++disappeared; }
        void TouchesBegan(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent&) override
        {
            touched += static_cast<int>(touches.size());
        }
        int appeared = 0, disappeared = 0, touched = 0;
    };
    // Declared before the movie controllers, so these views outlive them and a movie still on show
    // could leave its superview properly.
    HostUIKit::Window window(HostUIKit::Rect{{0, 0}, {320, 480}});
    HostUIKit::View gameView(window.GetBounds());
    HostUIKit::ViewController root;
    root.SetView(&gameView);
    window.SetRootViewController(&root);
    window.MakeKeyAndVisible();

    // The text is refused as a URL, which leaves the controller without a player.
    EXPECT_EQ(RecordingController("not a url").GetMoviePlayer(), nullptr);
    RecordingController movie(FileURL(TenFrameClip()));
    PresentMoviePlayerViewController(root, movie);
    EXPECT_EQ(GetPresentedMoviePlayerViewController(root), &movie);
    EXPECT_EQ(movie.appeared, 1);
    EXPECT_EQ(movie.GetMoviePlayer()->GetPlaybackState(), kMoviePlaybackStatePlaying);
    // The window, not gameView, is the parent: the movie covers everything in the window.
    EXPECT_EQ(movie.GetView()->GetSuperview(), &window);
    EXPECT_EQ(window.HitTest({100, 100}), movie.GetView()) << "the movie takes the touches";
    RecordingController second(FileURL(TenFrameClip()));
    // `root` already shows a movie, so this call returns before it links or plays anything.
    PresentMoviePlayerViewController(root, second);
    EXPECT_EQ(second.appeared, 0) << "one movie at a time";

    DismissMoviePlayerViewController(root);
    EXPECT_EQ(movie.disappeared, 1);
    EXPECT_EQ(movie.GetView()->GetSuperview(), nullptr);
    EXPECT_EQ(GetPresentedMoviePlayerViewController(root), nullptr);
    // With nothing left to dismiss, the call does nothing and the count stays at 1.
    DismissMoviePlayerViewController(root);
    EXPECT_EQ(movie.disappeared, 1);
}
} // namespace
