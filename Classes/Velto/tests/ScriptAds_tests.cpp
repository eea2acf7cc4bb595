// Ads and movies as a script sees them in the real shell, run in this
// process on the virtual clock on a tablet, over a scene the data builder
// makes with one script (fixtures/ad-scene/AdSceneProbe.cs). The script
// makes a banner and an interstitial and shows the interstitial when it has
// loaded; the scenario's "ads" lines close it, tap the banner and close the
// banner's action; the script plays a movie when it hears the click, and a
// second one, cancelled by a tap, some frames later. Every player-loop step
// is recorded with the frame count, which must stand still exactly while an
// ad or a movie is on screen.

#include "Classes/VeltoAppController.h"
#include "Classes/tests/InProcessShell.h"
#include "Classes/tests/ProcessRun.h"
#include "Host/AVFoundation/tests/TestVideoWriter.h"
#include "Host/Foundation/DeviceProfile.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"
#include "Host/iAd/AdNetwork.h"
#include "Runtime/core/memory/tests/ConsoleCapture.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/TimeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Refreshes of the scenario (60 a second; the loop steps every other one).
constexpr uint64_t kLoadDelay = 40;
constexpr uint64_t kInterstitialClosed = 100;
constexpr uint64_t kBannerTap = 130;
constexpr uint64_t kBannerActionClosed = 150;
constexpr uint64_t kCancelTap = 330;
constexpr uint64_t kEnd = 400;
// The first movie lasts one second, the second four.
constexpr uint64_t kFirstMovieRefreshes = 60;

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

using ShellTests::Quoted;

std::string ScenarioText()
{
    auto at = [](uint64_t refresh, const std::string& event) { return std::to_string(refresh) + " " + event + "\n"; };
    return at(0, "activate") + at(0, "service ads load-after " + std::to_string(kLoadDelay)) +
           at(kInterstitialClosed, "service ads dismiss") + at(kBannerTap, "service ads banner-click") +
           at(kBannerActionClosed, "service ads dismiss") + at(kCancelTap, "tap 1 100 200") + at(kEnd, "terminate");
}

class ScriptAdsRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string bundle = HostUIKitTests::TestFolder() + "/bundle";
        const std::string data = bundle + "/Data";
        std::filesystem::create_directories(data + "/Managed");
        std::filesystem::create_directories(data + "/Raw");
        std::filesystem::copy_file(std::string(VELTO_MANAGED_DIR) + "/VeltoEngine.dll", data + "/Managed/VeltoEngine.dll",
                                   std::filesystem::copy_options::overwrite_existing);
        // The scene's script objects are laid out by their class: the assembly comes first.
        const ShellTests::RunResult compiled =
            ShellTests::RunCommand(Quoted(VELTO_MCS) + " -nologo -target:library -out:" +
                                   Quoted(data + "/Managed/Assembly-CSharp.dll") + " -r:" +
                                   Quoted(data + "/Managed/VeltoEngine.dll") + " " +
                                   Quoted(std::string(VELTO_AD_SCENE_FIXTURE) + "/AdSceneProbe.cs"));
        ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
        std::string output;
        ASSERT_TRUE(BuildDataFolderWithBuilder(VELTO_DATABUILD, VELTO_AD_SCENE_FIXTURE, data, output)) << output;
        HostAVFoundationTests::TestVideo clip;
        clip.frameColours = HostAVFoundationTests::CyclingColours(10);
        ASSERT_TRUE(HostAVFoundationTests::WriteTestVideo(data + "/Raw/clip.mp4", clip, output)) << output;
        clip.frameColours = HostAVFoundationTests::CyclingColours(40);
        ASSERT_TRUE(HostAVFoundationTests::WriteTestVideo(data + "/Raw/long.mp4", clip, output)) << output;

        const std::string scenarioPath = HostUIKitTests::TestFolder() + "/ads.txt";
        std::ofstream(scenarioPath) << ScenarioText();
        HostScenario::Scenario scenario;
        std::string error;
        ASSERT_TRUE(HostScenario::LoadScenario(scenarioPath, scenario, error)) << error;
        HostScenario::ScenarioDriver driver(std::move(scenario));
        HostIAd::AdNetwork::Shared().RegisterScenarioService();

        // A tablet: interstitials exist only there.
        HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
        profile.model = "iPad4,1";
        profile.idiom = HostFoundation::DeviceIdiom::Pad;
        profile.screenWidthPoints = 768.0f;
        profile.screenHeightPoints = 1024.0f;
        HostFoundation::SetDeviceProfile(profile);

        ASSERT_TRUE(PrepareInProcessShell(bundle, HostUIKitTests::TestFolder() + "/sandbox", error)) << error;
        {
            ConsoleCapture console;
            PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
            g_PreviousSceneEnd = hooks.sceneEndFrame;
            hooks.sceneEndFrame = &RecordStep;
            driver.AddToRunLoop();
            char program[] = "player";
            char* arguments[] = {program, nullptr};
            HostUIKit::ApplicationMain(1, arguments, [] { return std::make_unique<VeltoAppController>(); });
            driver.RemoveFromRunLoop();
            if (hooks.sceneEndFrame == &RecordStep)
                hooks.sceneEndFrame = g_PreviousSceneEnd;
            s_Console = console.text();
        }
        FinishInProcessShell();
        ASSERT_TRUE(driver.IsFinished());
        ReadScriptLog();
    }

    /// "AdScene: <what> at frame <n>" lines of the script, in order.
    static void ReadScriptLog()
    {
        const std::regex line("AdScene: ([^\n]*) at frame ([0-9]+)");
        for (std::sregex_iterator it(s_Console.begin(), s_Console.end(), line), end; it != end; ++it)
        {
            s_Heard.push_back((*it)[1]);
            s_HeardAtFrame[(*it)[1]] = std::stoi((*it)[2]);
        }
    }

    void SetUp() override { ASSERT_FALSE(g_Steps.empty()) << s_Console; }

    /// The refresh of the loop step that counted the frame; 0 when none did.
    static uint64_t RefreshOfFrame(int frame)
    {
        for (const Step& step : g_Steps)
            if (step.frameCount == frame)
                return step.refresh;
        ADD_FAILURE() << "no step counted frame " << frame;
        return 0;
    }
    static uint64_t RefreshHeard(const std::string& what)
    {
        const auto found = s_HeardAtFrame.find(what);
        if (found == s_HeardAtFrame.end())
        {
            ADD_FAILURE() << "the script never logged '" << what << "'\n" << s_Console;
            return 0;
        }
        return RefreshOfFrame(found->second);
    }
    static std::vector<Step> StepsBetween(uint64_t from, uint64_t to)
    {
        std::vector<Step> steps;
        for (const Step& step : g_Steps)
            if (step.refresh >= from && step.refresh < to)
                steps.push_back(step);
        return steps;
    }
    static const Step* FirstStepFrom(uint64_t from)
    {
        for (const Step& step : g_Steps)
            if (step.refresh >= from)
                return &step;
        return nullptr;
    }
    static const Step* LastStepBefore(uint64_t before)
    {
        const Step* last = nullptr;
        for (const Step& step : g_Steps)
            if (step.refresh < before)
                last = &step;
        return last;
    }
    /// No step from `from` up to `until`, then the next frame within a few refreshes.
    static void ExpectHaltedUntil(uint64_t from, uint64_t until, const char* what)
    {
        EXPECT_TRUE(StepsBetween(from, until).empty()) << what << ": frames ran while it was on screen";
        const Step* before = LastStepBefore(from);
        const Step* after = FirstStepFrom(until);
        ASSERT_NE(before, nullptr) << what;
        ASSERT_NE(after, nullptr) << what;
        EXPECT_LE(after->refresh, until + 3) << what << ": the game did not go on";
        EXPECT_EQ(after->frameCount, before->frameCount + 1) << what;
    }

    static std::string s_Console;
    static std::vector<std::string> s_Heard;
    static std::map<std::string, int> s_HeardAtFrame;
};
std::string ScriptAdsRun::s_Console;
std::vector<std::string> ScriptAdsRun::s_Heard;
std::map<std::string, int> ScriptAdsRun::s_HeardAtFrame;

TEST_F(ScriptAdsRun, TheAdsLoadOnTheConfiguredRefreshAndTheScriptHearsItOnce)
{
    const std::vector<std::string> expected = {"created, interstitials available", "banner loaded, visible True",
                                               "interstitial loaded", "banner clicked", "second movie"};
    EXPECT_EQ(s_Heard, expected) << s_Console;
    const uint64_t created = RefreshHeard("created, interstitials available");
    const uint64_t loaded = RefreshHeard("banner loaded, visible True");
    // Made in one step, answered kLoadDelay refreshes later, heard in the next step.
    EXPECT_GE(loaded, created + kLoadDelay);
    EXPECT_LE(loaded, created + kLoadDelay + 2);
    EXPECT_EQ(s_HeardAtFrame["interstitial loaded"], s_HeardAtFrame["banner loaded, visible True"]);
    EXPECT_EQ(s_Console.find("rror"), std::string::npos) << s_Console;
}

TEST_F(ScriptAdsRun, TheInterstitialAndTheBannerActionHaltTheGameUntilClosed)
{
    const uint64_t shown = RefreshHeard("interstitial loaded");
    ExpectHaltedUntil(shown + 1, kInterstitialClosed, "the interstitial");
    ExpectHaltedUntil(kBannerTap, kBannerActionClosed, "the banner's action");
    // The click reaches the script in the first step after the action closed.
    const uint64_t clicked = RefreshHeard("banner clicked");
    EXPECT_GE(clicked, kBannerActionClosed);
    EXPECT_LE(clicked, kBannerActionClosed + 3);
}

TEST_F(ScriptAdsRun, AScriptsMovieHaltsTheFrameCountUntilItEndsOrATouchCancelsIt)
{
    const uint64_t firstMovie = RefreshHeard("banner clicked");
    EXPECT_TRUE(StepsBetween(firstMovie + 1, firstMovie + kFirstMovieRefreshes).empty());
    const Step* resumed = FirstStepFrom(firstMovie + 1);
    ASSERT_NE(resumed, nullptr);
    EXPECT_LE(resumed->refresh, firstMovie + kFirstMovieRefreshes + 8);

    const uint64_t secondMovie = RefreshHeard("second movie");
    EXPECT_EQ(s_HeardAtFrame["second movie"], s_HeardAtFrame["banner clicked"] + 10);
    ASSERT_LT(secondMovie, kCancelTap) << "the second movie must start before the tap";
    ExpectHaltedUntil(secondMovie + 1, kCancelTap, "the cancelled movie");
}
} // namespace
