// The full-screen movie in the real shell, run in this process on the
// virtual clock over a Data folder with a one-second movie in Data/Raw: a
// stand-in for the scripts asks for movies at fixed refreshes, a scenario
// taps, resigns and activates, and every player-loop step is recorded with
// the engine's frame count. The frame count must stand still while a movie
// plays and go on as soon as it ends, is cancelled or cannot play.

#include "Classes/Velto/FullScreenMovie.h"
#include "Classes/VeltoAppController.h"
#include "Classes/tests/InProcessShell.h"
#include "Host/AVFoundation/tests/TestVideoWriter.h"
#include "Host/MediaPlayer/MoviePlayerViewController.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/TimeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace
{
// Refreshes of the run (60 a second; the loop steps every other one).
constexpr uint64_t kMovieEndsByItself = 20;
constexpr uint64_t kCancellableMovie = 120;
constexpr uint64_t kSecondRequest = 125;
constexpr uint64_t kCancelTap = 135;
constexpr uint64_t kMissingMovie = 170;
constexpr uint64_t kMovieBeforeResign = 210;
constexpr uint64_t kResign = 220;
constexpr uint64_t kActivate = 226;
constexpr uint64_t kStoppedBeforeStart = 250;
constexpr uint64_t kRefusedRequests = 270;
constexpr uint64_t kEnd = 300;

const ColorRGBA32 kBlack(0, 0, 0, 255);

struct Refresh
{
    bool moviePlaying = false;
    bool presented = false;
    int pause = 0;
    std::string contentURL;
};

struct Step
{
    uint64_t refresh;
    int frameCount;
};

std::vector<Step> g_Steps;
void (*g_PreviousSceneEnd)() = nullptr;

void RecordStep()
{
    const TimeManager* time = GetTimeManagerPtr();
    g_Steps.push_back({HostUIKit::RunLoop::Main().GetRefreshCount(), time != nullptr ? time->GetFrameCount() : -1});
    RunHook(g_PreviousSceneEnd);
}

/// What scripts would ask for, at fixed refreshes; and what each refresh saw.
class ScriptStandIn : public HostUIKit::EventSource
{
public:
    void PumpEvents(uint64_t refresh) override
    {
        Refresh seen;
        seen.moviePlaying = MoviePlayerContext::isPlaying();
        seen.pause = GetPlayerPause();
        if (VeltoAppController* app = GetAppController(); app != nullptr && app->rootViewController() != nullptr)
            if (HostMediaPlayer::MoviePlayerViewController* movie =
                    HostMediaPlayer::GetPresentedMoviePlayerViewController(*app->rootViewController()))
            {
                seen.presented = true;
                seen.contentURL = movie->GetMoviePlayer()->GetContentURL();
            }
        refreshes[refresh] = seen;

        switch (refresh)
        {
            case kMovieEndsByItself: PlayMovie("intro.mp4", kBlack, 3, 1); break;
            case kCancellableMovie: PlayMovie("intro.mp4", kBlack, 2, 0); break;
            case kSecondRequest: PlayMovie("/Data/Raw/other.mp4", kBlack, 0, 0); break;
            case kMissingMovie: PlayMovie("missing.mp4", kBlack, 0, 1); break;
            case kMovieBeforeResign: PlayMovie("intro.mp4", kBlack, 1, 2); break;
            case kStoppedBeforeStart:
                // The application resigns in the same pass, before the movie could show.
                PlayMovie("intro.mp4", kBlack, 0, 0);
                StopMovie();
                break;
            case kRefusedRequests:
                PlayMovie("../../outside.mp4", kBlack, 0, 0);
                PlayMovie("intro.mp4", kBlack, 4, 0);
                PlayMovie("intro.mp4", kBlack, 0, -1);
                refusedPlaying = MoviePlayerContext::isPlaying();
                break;
            default: break;
        }
    }
    std::map<uint64_t, Refresh> refreshes;
    bool refusedPlaying = true;
};

std::string ScenarioText()
{
    auto at = [](uint64_t refresh, const std::string& event) { return std::to_string(refresh) + " " + event + "\n"; };
    return at(0, "activate") + at(kCancelTap, "tap 1 100 200") + at(kResign, "resign") + at(kActivate, "activate") +
           at(kEnd, "terminate");
}

class FullScreenMovieRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string bundle = HostUIKitTests::TestFolder() + "/bundle";
        std::string output;
        ASSERT_TRUE(BuildDataFolderWithBuilder(VELTO_DATABUILD, VELTO_INPUT_AXES_FIXTURE, bundle + "/Data", output))
            << output;
        std::filesystem::create_directories(bundle + "/Data/Raw");
        HostAVFoundationTests::TestVideo video;
        video.frameColours = HostAVFoundationTests::CyclingColours(10);
        ASSERT_TRUE(HostAVFoundationTests::WriteTestVideo(bundle + "/Data/Raw/intro.mp4", video, output)) << output;

        const std::string scenarioPath = HostUIKitTests::TestFolder() + "/movies.txt";
        std::ofstream(scenarioPath) << ScenarioText();
        HostScenario::Scenario scenario;
        std::string error;
        ASSERT_TRUE(HostScenario::LoadScenario(scenarioPath, scenario, error)) << error;
        HostScenario::ScenarioDriver driver(std::move(scenario));

        ASSERT_TRUE(PrepareInProcessShell(bundle, HostUIKitTests::TestFolder() + "/sandbox", error)) << error;
        s_Script = new ScriptStandIn();
        {
            ConsoleCapture console;
            PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
            g_PreviousSceneEnd = hooks.sceneEndFrame;
            hooks.sceneEndFrame = &RecordStep;
            driver.AddToRunLoop();
            HostUIKit::RunLoop::Main().AddEventSource(s_Script);
            char program[] = "player";
            char* arguments[] = {program, nullptr};
            HostUIKit::ApplicationMain(1, arguments, [] { return std::make_unique<VeltoAppController>(); });
            HostUIKit::RunLoop::Main().RemoveEventSource(s_Script);
            driver.RemoveFromRunLoop();
            if (hooks.sceneEndFrame == &RecordStep)
                hooks.sceneEndFrame = g_PreviousSceneEnd;
            s_Console = console.text();
        }
        FinishInProcessShell();
        ASSERT_TRUE(driver.IsFinished());
    }
    static void TearDownTestSuite()
    {
        delete s_Script;
        s_Script = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(g_Steps.empty()) << s_Console; }

    static std::vector<Step> StepsBetween(uint64_t from, uint64_t to)
    {
        std::vector<Step> steps;
        for (const Step& step : g_Steps)
            if (step.refresh >= from && step.refresh < to)
                steps.push_back(step);
        return steps;
    }
    /// The first refresh from `from` on that ran a loop step.
    static uint64_t FirstStepFrom(uint64_t from)
    {
        for (const Step& step : g_Steps)
            if (step.refresh >= from)
                return step.refresh;
        return UINT64_MAX;
    }
    static const Refresh& At(uint64_t refresh) { return s_Script->refreshes[refresh]; }

    static ScriptStandIn* s_Script;
    static std::string s_Console;
};
ScriptStandIn* FullScreenMovieRun::s_Script = nullptr;
std::string FullScreenMovieRun::s_Console;

TEST_F(FullScreenMovieRun, TheFrameCountStandsStillForTheMoviesLengthAndGoesOnAfterIt)
{
    ASSERT_LT(FirstStepFrom(0), kMovieEndsByItself) << s_Console;
    const std::vector<Step> before = StepsBetween(0, kMovieEndsByItself + 1);
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(At(kMovieEndsByItself + 2).presented);
    EXPECT_EQ(At(kMovieEndsByItself + 2).pause, kPlayerPaused);
    EXPECT_EQ(At(kMovieEndsByItself + 30).contentURL.substr(0, 7), "file://");
    const std::string& url = At(kMovieEndsByItself + 30).contentURL;
    EXPECT_NE(url.find("/bundle/Data/Raw/intro.mp4"), std::string::npos) << url;

    // One second of movie: 60 refreshes without a loop step.
    EXPECT_TRUE(StepsBetween(kMovieEndsByItself + 1, kMovieEndsByItself + 60).empty());
    const uint64_t resumed = FirstStepFrom(kMovieEndsByItself + 1);
    EXPECT_LE(resumed, kMovieEndsByItself + 66);
    const std::vector<Step> after = StepsBetween(resumed, resumed + 1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].frameCount, before.back().frameCount + 1) << "no frames counted while the movie played";
    EXPECT_FALSE(At(resumed + 1).moviePlaying);
    EXPECT_FALSE(At(resumed + 1).presented);
}

TEST_F(FullScreenMovieRun, ATouchCancelsTheMovieOfControlModeTwoAndASecondRequestIsIgnored)
{
    EXPECT_TRUE(At(kSecondRequest + 2).moviePlaying);
    EXPECT_NE(At(kSecondRequest + 2).contentURL.find("intro.mp4"), std::string::npos)
        << "the request while a movie plays changed nothing";
    EXPECT_TRUE(StepsBetween(kCancellableMovie + 1, kCancelTap).empty());
    EXPECT_FALSE(At(kCancelTap + 1).moviePlaying);
    EXPECT_LE(FirstStepFrom(kCancelTap), kCancelTap + 3);
}

TEST_F(FullScreenMovieRun, AMovieThatCannotPlayOrNeverShowsDoesNotLeaveTheEnginePaused)
{
    for (const uint64_t request : {kMissingMovie, kStoppedBeforeStart})
    {
        EXPECT_LE(FirstStepFrom(request + 1), request + 6) << "request at " << request;
        EXPECT_FALSE(At(request + 4).moviePlaying) << "request at " << request;
        EXPECT_FALSE(At(request + 4).presented) << "request at " << request;
        EXPECT_EQ(At(request + 4).pause, kPlayerRunning) << "request at " << request;
    }
    EXPECT_NE(s_Console.find("The movie could not be played"), std::string::npos) << s_Console;
}

TEST_F(FullScreenMovieRun, ResigningActiveStopsTheMovieAndActivationResumesTheGame)
{
    EXPECT_TRUE(At(kResign - 1).moviePlaying);
    EXPECT_TRUE(StepsBetween(kMovieBeforeResign + 1, kResign).empty());
    EXPECT_FALSE(At(kResign + 1).moviePlaying);
    EXPECT_FALSE(At(kResign + 1).presented);
    EXPECT_EQ(At(kResign + 2).pause, kPlayerPaused) << "the application's own pause stays";
    EXPECT_LE(FirstStepFrom(kActivate), kActivate + 3);
}

TEST_F(FullScreenMovieRun, RequestsOutsideTheBundleOrTheModesAreRefused)
{
    EXPECT_FALSE(s_Script->refusedPlaying);
    EXPECT_EQ(At(kRefusedRequests + 2).pause, kPlayerRunning);
    EXPECT_FALSE(StepsBetween(kRefusedRequests + 1, kRefusedRequests + 6).empty());
    EXPECT_NE(s_Console.find("leaves the application bundle"), std::string::npos) << s_Console;
    EXPECT_NE(s_Console.find("is not between 0 and 3"), std::string::npos);
}
} // namespace
