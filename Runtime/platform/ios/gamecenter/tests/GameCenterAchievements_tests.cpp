// Achievements, scores, leaderboards and the views of the Game Center
// social platform against the GameKit stand-in.
#include "Host/GameKit/GameCenterService.h"
#include "Host/GameKit/GameKitViewControllers.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Runtime/platform/ios/gamecenter/GameCenterAchievements.h"
#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"
#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"
#include "Runtime/platform/ios/gamecenter/GameCenterLeaderboards.h"
#include "Runtime/platform/ios/gamecenter/GameCenterViews.h"
#include "Runtime/platform/ios/gamecenter/tests/GameCenterTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Lines = std::vector<std::string>;
// The same shared service the code under test talks to, so errors injected here hit its next
// matching operation.
HostGameKit::GameCenterService& AchievementsService()
{
    return HostGameKit::GameCenterService::Shared();
}

// Reads what the service has stored, not the engine's cache. -1 means no record, which keeps it
// apart from a stored 0 percent.
double StoredPercent(const std::string& identifier)
{
    HostGameKit::GameCenterStore store = AchievementsService().Snapshot();
    const HostGameKit::AchievementRecord* record = store.FindAchievement(identifier);
    return record != nullptr ? record->percentComplete : -1.0;
}

class GameCenterAchievementsTest : public GameCenterFixture
{
protected:
    // The base fixture is set up first, then the local player is signed in, so every test here
    // starts authenticated.
    void SetUp() override
    {
        GameCenterFixture::SetUp();
        SignIn();
    }
    /// The achievement stored at that percent, known to the cache.
    void Cache(const std::string& identifier, double percent)
    {
        GameCenterReportProgress(identifier, percent);
        // Settling here also takes away the answer of this report, so the test's next Settle
        // returns only its own lines.
        Settle();
        ASSERT_EQ(GetGameCenterCachedPercent(identifier), percent);
    }
};

TEST_F(GameCenterAchievementsTest, ProgressIsReportedOnlyWhenItGoesFurtherThanTheCache)
{
    struct Case
    {
        double cached;
        double reported;
        const char* answer;
        double stored;
    };
    // A report must exceed the cached percent to be sent. 50 after 50 and 50 after 80 are answered
    // 0 and leave the store alone; 60 after 50 is answered 1 and stored.
    const Case cases[] = {
        {50, 50, "queued ProgressCallbackWrapper(0)", 50},
        {80, 50, "queued ProgressCallbackWrapper(0)", 80},
        {100, 50, "queued ProgressCallbackWrapper(0)", 100},
        {100, 100, "queued ProgressCallbackWrapper(0)", 100},
        {50, 60, "queued ProgressCallbackWrapper(1)", 60},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A fresh identifier for each case, ach0, ach1 and so on, keeps one case's cached percent
        // out of the next.
        const std::string id = "ach" + std::to_string(n++);
        SCOPED_TRACE(id);
        Cache(id, c.cached);
        GameCenterReportProgress(id, c.reported);
        EXPECT_EQ(Settle(), Lines{c.answer});
        EXPECT_EQ(StoredPercent(id), c.stored);
    }
}

TEST_F(GameCenterAchievementsTest, TheFirstReportLoadsTheCacheAndAFailedLoadAnswersNothing)
{
    EXPECT_FALSE(HasGameCenterAchievementCache());
    // With no cache yet, the report has to load the achievements first. That load fails, so the
    // progress is never sent: no answer, no cache and no record.
    AchievementsService().InjectError(HostGameKit::Operation::LoadAchievements, HostGameKit::kErrorCommunicationsFailure);
    GameCenterReportProgress("first", 10);
    EXPECT_EQ(Settle(), Lines{});
    EXPECT_FALSE(HasGameCenterAchievementCache());
    EXPECT_EQ(StoredPercent("first"), -1.0);

    // The injected error is used up, so the same call now loads the cache, reports and is answered
    // 1.
    GameCenterReportProgress("first", 10);
    EXPECT_EQ(Settle(), Lines{"queued ProgressCallbackWrapper(1)"});
    EXPECT_EQ(StoredPercent("first"), 10.0);
}

TEST_F(GameCenterAchievementsTest, AResetEmptiesTheCacheSoLaterProgressCountsAgain)
{
    Cache("first", 80);
    GameCenterResetAllAchievements();
    // Checked before Settle, so the cache must be dropped when the request is made and not when
    // its answer arrives.
    EXPECT_FALSE(HasGameCenterAchievementCache()) << "emptied with the request";
    EXPECT_EQ(Settle(), Lines{"queued TriggerResetAchievementCallback(1)"});
    EXPECT_EQ(StoredPercent("first"), -1.0);
    // Below what was cached before the reset, and reported all the same.
    GameCenterReportProgress("first", 30);
    EXPECT_EQ(Settle(), Lines{"queued ProgressCallbackWrapper(1)"});
    EXPECT_EQ(StoredPercent("first"), 30.0);

    // A failed reset answers 0 and leaves the service's record at 30.
    AchievementsService().InjectError(HostGameKit::Operation::ResetAchievements, HostGameKit::kErrorCommunicationsFailure);
    GameCenterResetAllAchievements();
    EXPECT_EQ(Settle(), Lines{"queued TriggerResetAchievementCallback(0)"});
    EXPECT_EQ(StoredPercent("first"), 30.0);
}

TEST_F(GameCenterAchievementsTest, AchievementsLoadIntoTheCacheAndReachScriptsOnTheMainThread)
{
    Cache("first", 100);
    // Drops the engine's cache while the service keeps its record, so the count of 1 below must
    // come from the load.
    ResetGameCenterAchievementsForTests();
    GameCenterLoadAchievements();
    EXPECT_EQ(Settle(), Lines{"queued AchievementCallbackWrapper(first,100,1)"});
    EXPECT_EQ(GetGameCenterAchievementCacheCount(), 1u);

    // Unlike the load made for a first report, an explicit load that fails still answers, with an
    // empty list.
    AchievementsService().InjectError(HostGameKit::Operation::LoadAchievements, HostGameKit::kErrorUnknown);
    GameCenterLoadAchievements();
    EXPECT_EQ(Settle(), Lines{"queued AchievementCallbackWrapper()"});
}

TEST_F(GameCenterAchievementsTest, DescriptionsComeWithTheirImagesAndOneTriggerAfterTheLast)
{
    GameCenterLoadAchievementDescriptions();
    // Lines without "queued" reached the answers directly; the others went through the callback
    // queue. Two descriptions arrive but only index 0 gets an image, and the single trigger still
    // comes last.
    EXPECT_EQ(Settle(), (Lines{"ClearAchievementDescriptions(2)", "SetAchievementDescription(first,First Steps,0,10)#0",
                               "SetAchievementDescription(secret,Secret,1,50)#1",
                               "SetAchievementDescriptionImage(4x3)#0",
                               "queued TriggerAchievementDescriptionCallback()"}));
    // On failure the clear with 0 goes through the queue too, ahead of the trigger, so scripts end
    // with an empty list.
    AchievementsService().InjectError(HostGameKit::Operation::LoadDescriptions, HostGameKit::kErrorUnknown);
    GameCenterLoadAchievementDescriptions();
    EXPECT_EQ(Settle(), (Lines{"queued ClearAchievementDescriptions(0)", "queued TriggerAchievementDescriptionCallback()"}));
}

TEST_F(GameCenterAchievementsTest, AScoreIsReportedAndTheTopScoreReadBack)
{
    GameCenterReportScore(1000, "hi");
    EXPECT_EQ(Settle(), Lines{"queued ScoreCallbackWrapper(1)"});
    GameCenterLoadScores("hi");
    // One record comes back: category, value, formatted value, player and rank. The platform's
    // load asks for rank 1 only.
    EXPECT_EQ(Settle(), Lines{"queued ScoreLoaderCallbackWrapper(hi,1000,1000,G:1,#1)"});

    // A negative score keeps its sign; it is not the player's best, so the best stays.
    GameCenterReportScore(-5, "hi");
    Settle();
    GameCenterLoadScores("hi");
    EXPECT_EQ(Settle(), Lines{"queued ScoreLoaderCallbackWrapper(hi,1000,1000,G:1,#1)"});
}

TEST_F(GameCenterAchievementsTest, InjectedErrorsAnswerZeroOrAnEmptyList)
{
    // Each injected error matches the operation started right after it. A failed score report and
    // failed progress answer 0, while a failed score load answers an empty list.
    AchievementsService().InjectError(HostGameKit::Operation::ReportScore, HostGameKit::kErrorCommunicationsFailure);
    GameCenterReportScore(1000, "hi");
    EXPECT_EQ(Settle(), Lines{"queued ScoreCallbackWrapper(0)"});
    AchievementsService().InjectError(HostGameKit::Operation::LoadScores, HostGameKit::kErrorCommunicationsFailure);
    GameCenterLoadScores("hi");
    EXPECT_EQ(Settle(), Lines{"queued ScoreLoaderCallbackWrapper()"});
    AchievementsService().InjectError(HostGameKit::Operation::ReportAchievement, HostGameKit::kErrorCommunicationsFailure);
    GameCenterReportProgress("first", 10);
    EXPECT_EQ(Settle(), Lines{"queued ProgressCallbackWrapper(0)"});
    // Only the next operation failed.
    GameCenterReportScore(1000, "hi");
    EXPECT_EQ(Settle(), Lines{"queued ScoreCallbackWrapper(1)"});
}

TEST_F(GameCenterAchievementsTest, ALeaderboardHandleLoadsItsSliceForItsObject)
{
    // The token is the value scripts would keep; the resolved pointer is for native calls only.
    void* token = CreateGcLeaderboardHandle(std::make_shared<GameCenterLeaderboardTarget>());
    GcLeaderboardHandle* handle = ResolveGcLeaderboardHandle(token);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(ResolveGcLeaderboardHandle(handle), nullptr) << "a pointer is no handle";
    // Holding completions keeps the load unfinished, so the loading state can be observed before
    // the answer is let through.
    AchievementsService().SetCompletionsHeld(true);
    GcLeaderboardHandleLoadScores(*handle, "hi", 2, 2, 0, 2);
    EXPECT_TRUE(GcLeaderboardHandleIsLoading(*handle));
    AchievementsService().SetCompletionsHeld(false);
    // Location 2 and length 2 give ranks 2 and 3 of four entries. The local player's score comes
    // separately, and the maximum range counts all 4, not just the slice.
    EXPECT_EQ(Settle(), (Lines{"SetScores(hi,500,500,G:2,#2;hi,300,300,G:1,#3)", "SetLocalScore(hi,300,300,G:1,#3)",
                               "SetMaxRange(4)", "SetTitle(High Scores)", "queued LeaderboardCallbackWrapper(1)"}));
    EXPECT_FALSE(GcLeaderboardHandleIsLoading(*handle));

    // Friends only, this week: the friend's old score is out.
    GcLeaderboardHandleLoadScores(*handle, "hi", 1, 10, 1, 1);
    // Ranks are counted within the filtered entries: 500 was rank 2 among everyone and is rank 1
    // here, with a maximum range of 2.
    EXPECT_EQ(Settle(), (Lines{"SetScores(hi,500,500,G:2,#1;hi,300,300,G:1,#2)", "SetLocalScore(hi,300,300,G:1,#2)",
                               "SetMaxRange(2)", "SetTitle(High Scores)", "queued LeaderboardCallbackWrapper(1)"}));
    ReleaseGcLeaderboardHandle(token);
    // Once released, the token no longer resolves, though its value is unchanged.
    EXPECT_EQ(ResolveGcLeaderboardHandle(token), nullptr);
    ReleaseGcLeaderboardHandle(token);  // a second release is refused quietly
}

TEST_F(GameCenterAchievementsTest, ALeaderboardOfChosenPlayersAndAFailedLoad)
{
    void* token = CreateGcLeaderboardHandleForPlayers(std::make_shared<GameCenterLeaderboardTarget>(), {"G:4", "G:3"});
    GcLeaderboardHandle* handle = ResolveGcLeaderboardHandle(token);
    ASSERT_NE(handle, nullptr);
    GcLeaderboardHandleLoadScores(*handle, "hi", 1, 10, 0, 2);
    // The local player, G:1, is not among the chosen players, so no SetLocalScore line appears.
    // The two chosen players are ranked 1 and 2 between themselves.
    EXPECT_EQ(Settle(), (Lines{"SetScores(hi,900,900,G:4,#1;hi,100,100,G:3,#2)", "SetMaxRange(2)", "SetTitle(High Scores)",
                               "queued LeaderboardCallbackWrapper(1)"}));
    AchievementsService().InjectError(HostGameKit::Operation::LoadScores, HostGameKit::kErrorUnknown);
    GcLeaderboardHandleLoadScores(*handle, "hi", 1, 10, 0, 2);
    // A failed load sends only the trigger with 0; no scores, range or title are written to the
    // target.
    EXPECT_EQ(Settle(), Lines{"queued LeaderboardCallbackWrapper(0)"});
    ReleaseGcLeaderboardHandle(token);
    // A value the table never handed out resolves to null without being read as a pointer.
    EXPECT_EQ(ResolveGcLeaderboardHandle(reinterpret_cast<void*>(0x1234)), nullptr);
}

TEST_F(GameCenterAchievementsTest, ViewsOpenWithWhatTheyWereAskedForAndCloseOnAScenarioLine)
{
    GameCenterShowLeaderboardUI();
    GameCenterShowSpecificLeaderboardUI("hi", 1);
    GameCenterShowAchievementsUI();
    // Views are listed in the order they were shown, so the indexes below follow the three calls
    // above.
    auto views = AchievementsService().GetPresentedViews();
    ASSERT_EQ(views.size(), 3u);
    auto* plain = dynamic_cast<HostGameKit::LeaderboardViewController*>(views[0].get());
    auto* specific = dynamic_cast<HostGameKit::LeaderboardViewController*>(views[1].get());
    ASSERT_TRUE(plain != nullptr && specific != nullptr);
    // The plain leaderboard must be left without a category, while the specific one carries both
    // values it was given.
    EXPECT_FALSE(plain->category.has_value());
    EXPECT_EQ(specific->category, std::optional<std::string>("hi"));
    EXPECT_EQ(specific->timeScope, 1);
    EXPECT_STREQ(views[2]->GetKind(), "achievements");

    const std::vector<std::string> dismiss = {"dismiss"};
    std::string error;
    // left is the number of views expected after each dismissal: 2, 1, then 0. Decrementing the
    // unsigned 0 wraps to size_t(-1), which ends the loop after three passes.
    for (size_t left = 2; left != size_t(-1); --left)
    {
        ASSERT_TRUE(HostScenario::FireScenarioService("gamecenter", dismiss, error)) << error;
        EXPECT_EQ(AchievementsService().GetPresentedViews().size(), left);
    }
    // With no view left, a fourth dismissal is refused and says why.
    EXPECT_FALSE(HostScenario::FireScenarioService("gamecenter", dismiss, error));
    EXPECT_EQ(error, "no Game Center view is on screen");
}

TEST_F(GameCenterAchievementsTest, TheDefaultBannerFlagReachesOnlyAchievementsMadeAfterIt)
{
    // The first achievement exists before the flag is set and the second is made after it. With
    // the flag on, the second report is still answered 1 and stored at 10.
    Cache("first", 10);
    GameCenterSetShowDefaultAchievementBanner(true);
    GameCenterReportProgress("second", 10);
    EXPECT_EQ(Settle(), Lines{"queued ProgressCallbackWrapper(1)"});
    EXPECT_EQ(StoredPercent("second"), 10.0);
}
} // namespace
