// The game's Game Center plug-in through its entry points, against the
// GameKit stand-in: which messages reach the named object, with what text,
// and which requests answer nothing.
#include "Host/Foundation/HostFoundation.h"
#include "Host/GameKit/GameCenterService.h"
#include "Host/GameKit/GameKitViewControllers.h"
#include "Host/UIKit/RunLoop.h"
#include "Libraries/GameCenter.h"
#include "Libraries/GameCenterEntryPoints.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{
using Messages = std::vector<std::string>;

// Guards g_Sent in Record and Take, so a message may be recorded on another thread than the
// test's.
std::mutex g_Lock;
Messages g_Sent;

// Flattens a message to one text such as "GC.ScoreSubmitted(hi_)", so a single comparison covers
// receiver, method, argument and order.
void Record(const char* objectName, const char* methodName, const char* message)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Sent.push_back(std::string(objectName) + "." + methodName + "(" + message + ")");
}

HostGameKit::GameCenterService& Service()
{
    return HostGameKit::GameCenterService::Shared();
}

// Gives each test a sandbox and a Game Center store in its own temporary folder, a known player
// and Record as the message sink. Tests act through the entry points, let pending work finish with
// Settle and compare the messages it returns.
class GameCenterPluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sandbox root outlives the test, so the old one is kept for TearDown to put back.
        m_OldRoot = HostFoundation::GetSandboxRoot();
        HostFoundation::SetSandboxRoot(m_Temp / "sandbox");
        Service().ResetForTests();
        Service().UseStoreFile(m_Temp / "gc/GameCenter.json");
        Service().Modify([](HostGameKit::GameCenterStore& store) {
            store.localPlayer = {"G:7", "Kit", "Kit Kat", false, ""};
        });
        GameCenter::ResetForTests();
        GameCenter::SetMessageSink(&Record);
        // Drops whatever was recorded so far, so a test's first comparison sees only its own
        // messages.
        Take();
    }
    void TearDown() override
    {
        // Finishes late work while Record and the temporary sandbox are still in place; otherwise
        // it could spill into the next test.
        Settle();
        GameCenter::ResetForTests();
        GameCenter::SetMessageSink(nullptr);
        Service().ResetForTests();
        HostFoundation::SetSandboxRoot(m_OldRoot);
    }
    /// Completions, then the main queue's hand-overs, until nothing is left.
    static Messages Settle()
    {
        // A completion can queue a hand-over for the main loop, and a hand-over can start another
        // request, so one round may not finish a chain. The rounds are fixed at four, which bounds
        // the wait.
        for (int pass = 0; pass < 4; ++pass)
        {
            Service().WaitForCompletions();
            HostUIKit::RunLoop::Main().RunOneRefresh();
        }
        return Take();
    }
    static Messages Take()
    {
        // Swapping under the lock empties the list, so each call returns just the messages since
        // the one before.
        std::lock_guard<std::mutex> lock(g_Lock);
        Messages sent;
        sent.swap(g_Sent);
        return sent;
    }
    // Throws away the sign-in's own messages and leaves "GC" as the named receiver.
    void SignIn()
    {
        authenticateLocalUser("GC");
        Settle();
    }

    testsupport::TempFolder m_Temp;
    std::string m_OldRoot;
};

TEST_F(GameCenterPluginTest, SignInAnswersTheNamedObjectAndASecondRequestIsAnsweredSignedIn)
{
    authenticateLocalUser("GC");
    // SetVariables carries three of the player's texts from SetUp, joined by underscores: Kit, Kit
    // Kat and G:7.
    EXPECT_EQ(Settle(), (Messages{"GC.IsAuthenticated()", "GC.SetVariables(Kit_Kit Kat_G:7)"}));
    EXPECT_TRUE(GameCenter::ShareGameCenter().IsUserAuthenticated()) << "set by the sign-in notification";
    authenticateLocalUser("Other");
    EXPECT_EQ(Settle(), (Messages{"Other.IsAuthenticated()", "Other.SetVariables(Kit_Kit Kat_G:7)"}))
        << "a second receiver hears that the player is signed in";
    submitScore(1, "hi");
    EXPECT_EQ(Settle(), Messages{"Other.ScoreSubmitted(hi_)"}) << "the last request names the object";
}

TEST_F(GameCenterPluginTest, AFailedSignInStillSendsTheVariablesOfTheLastSuccess)
{
    Service().SetAuthenticationFailure(HostGameKit::kErrorUserDenied);
    authenticateLocalUser("GC");
    // With no earlier success the three texts are empty and only the two underscores remain. After
    // the successful sign-in below, the same kind of failure carries Kit's values.
    EXPECT_EQ(Settle(), (Messages{"GC.IsAuthenticated(The player has declined Game Center.)", "GC.SetVariables(__)"}));
    Service().SetAuthenticationFailure(0);
    SignIn();
    Service().SetAuthenticated(false);
    // Lets the sign-out notification arrive before the flag is checked.
    Settle();
    EXPECT_FALSE(GameCenter::ShareGameCenter().IsUserAuthenticated()) << "signed out by the notification";
    Service().SetAuthenticationFailure(HostGameKit::kErrorCancelled);
    authenticateLocalUser("GC");
    EXPECT_EQ(Settle(), (Messages{"GC.IsAuthenticated(The requested operation has been cancelled.)",
                                  "GC.SetVariables(Kit_Kit Kat_G:7)"}));
}

TEST_F(GameCenterPluginTest, RequestsBeforeSignInGetTheirNotAuthenticatedTextsAsTheyStand)
{
    // Holding completions keeps the sign-in unfinished, so the three requests below meet a player
    // who is not signed in yet.
    Service().SetCompletionsHeld(true);
    authenticateLocalUser("GC");  // names the object; the sign-in is still running
    submitScore(3, "hi");
    submitAchievement(10, "a", false);
    resetAchievements();
    // Take instead of Settle shows that the refusals are sent within the calls themselves. The
    // comparison is exact, down to the small "not" in the achievement's text.
    EXPECT_EQ(Take(), (Messages{"GC.ScoreSubmitted(hi_User Not Authenticated)",
                                "GC.AchievementSubmitted(a_User not Authenticated)",
                                "GC.AchievementReset(User Not Authenticated)"}));
    Service().SetCompletionsHeld(false);
    EXPECT_EQ(Settle(), (Messages{"GC.IsAuthenticated()", "GC.SetVariables(Kit_Kit Kat_G:7)"}));
}

TEST_F(GameCenterPluginTest, WithoutGameCenterSignInAnswersUnavailable)
{
    Service().SetGameKitInstalled(false);
    // Comes after GameKit is taken away, so that the plug-in starts over with the kit already
    // missing.
    GameCenter::ResetForTests();
    authenticateLocalUser("GC");
    EXPECT_EQ(Take(), Messages{"GC.GameCenterAvailable(false)"});
    submitScore(3, "hi");
    EXPECT_EQ(Take(), Messages{"GC.ScoreSubmitted(hi_User Not Authenticated)"});
}

TEST_F(GameCenterPluginTest, AchievementsReportOnlyProgressBeyondTheCache)
{
    SignIn();
    struct Step
    {
        int percent;
        Messages expected;
    };
    // The order matters, since each step meets the cache left by those before it: 50 is reported,
    // a second 50 and 40 are not beyond it, 60 and 100 are, and a repeated 100 is silent.
    const Step steps[] = {
        {50, {"GC.AchievementSubmitted(a_)"}},
        {50, {}},
        {40, {}},
        {60, {"GC.AchievementSubmitted(a_)"}},
        {100, {"GC.AchievementSubmitted(a_)"}},
        {100, {}},
    };
    for (const Step& step : steps)
    {
        submitAchievement(step.percent, "a", true);
        EXPECT_EQ(Settle(), step.expected) << step.percent;
    }
    EXPECT_EQ(Service().Snapshot().FindAchievement("a")->percentComplete, 100.0);
}

TEST_F(GameCenterPluginTest, AFailedReportIsReportedAgainByTheNextSubmission)
{
    SignIn();
    GameCenterManager* manager = GameCenter::ShareGameCenter().GetManager();
    const std::string failure = "GC.AchievementSubmitted(a_The requested operation could not be completed due to an "
                                "error communicating with the server.)";
    // A new entry that failed, then an entry at 40 whose step to 100 failed.
    const struct
    {
        // Traced: 100 fails and leaves no entry (-1), 40 is stored, 100 fails and the cache stays
        // at 40, 100 succeeds, and the last 100 is not sent at all.
        int percent;
        bool fails;
        double cachedAfter;
    } steps[] = {{100, true, -1.0}, {40, false, 40.0}, {100, true, 40.0}, {100, false, 100.0}, {100, false, 100.0}};
    for (const auto& step : steps)
    {
        // Injected anew for each failing step, because one injected error spoils only one report:
        // the 40 after the first failure goes through.
        if (step.fails)
            Service().InjectError(HostGameKit::Operation::ReportAchievement, HostGameKit::kErrorCommunicationsFailure);
        // Has to be read before the submission, which may change the cached value.
        const bool reported = manager->GetCachedPercent("a") < step.percent;
        submitAchievement(step.percent, "a", true);
        Messages expected;
        if (reported)
            expected.push_back(step.fails ? failure : "GC.AchievementSubmitted(a_)");
        EXPECT_EQ(Settle(), expected) << step.percent;
        EXPECT_EQ(manager->GetCachedPercent("a"), step.cachedAfter) << step.percent;
    }
    EXPECT_EQ(Service().Snapshot().FindAchievement("a")->percentComplete, 100.0);
}

TEST_F(GameCenterPluginTest, TheFirstSubmissionLoadsTheCacheAndAResetClearsIt)
{
    SignIn();
    // The submission needs the cache first, so the failed load surfaces as the submission's own
    // error and leaves no cache behind. The next submission then loads again and succeeds.
    Service().InjectError(HostGameKit::Operation::LoadAchievements, HostGameKit::kErrorCommunicationsFailure);
    submitAchievement(50, "a", false);
    const std::string failure = "GC.AchievementSubmitted(a_The requested operation could not be completed due to an "
                                "error communicating with the server.)";
    EXPECT_EQ(Settle(), Messages{failure});
    GameCenterManager* manager = GameCenter::ShareGameCenter().GetManager();
    EXPECT_FALSE(manager->HasEarnedAchievementCache());

    submitAchievement(50, "a", false);
    EXPECT_EQ(Settle(), Messages{"GC.AchievementSubmitted(a_)"});
    EXPECT_EQ(manager->GetCachedPercent("a"), 50.0);
    resetAchievements();
    // Checked before Settle: the cache is gone as soon as the call returns, not when the service
    // answers.
    EXPECT_FALSE(manager->HasEarnedAchievementCache());
    EXPECT_EQ(Settle(), Messages{"GC.AchievementReset()"});
    // A cache still holding 50 would swallow this 20, so the message proves that the reset took
    // effect.
    submitAchievement(20, "a", false);
    EXPECT_EQ(Settle(), Messages{"GC.AchievementSubmitted(a_)"}) << "the reset forgot the 50";
}

TEST_F(GameCenterPluginTest, ScoresKeepTheirSignAndReportErrorsInTheirText)
{
    SignIn();
    submitScore(-20, "low");
    EXPECT_EQ(Settle(), Messages{"GC.ScoreSubmitted(low_)"});
    // The stored value is checked too, since the message text does not carry the score.
    EXPECT_EQ(Service().Snapshot().scores.at(0).value, -20);
    Service().InjectError(HostGameKit::Operation::ReportScore, HostGameKit::kErrorUnknown);
    submitScore(5, "low");
    EXPECT_EQ(Settle(), Messages{"GC.ScoreSubmitted(low_The requested operation could not be completed.)"});
}

TEST_F(GameCenterPluginTest, TheViewsOpenOverTheRootControllerAndCloseWhenDone)
{
    showLeaderboard(nullptr);
    showLeaderboard("hi");
    showAchievements();
    auto views = Service().GetPresentedViews();
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(views.size(), 3u);
    // The views come in the order they were opened. The cast gives null for any other kind of
    // view, which the assertion below catches.
    auto* plain = dynamic_cast<HostGameKit::LeaderboardViewController*>(views[0].get());
    auto* named = dynamic_cast<HostGameKit::LeaderboardViewController*>(views[1].get());
    ASSERT_TRUE(plain != nullptr && named != nullptr);
    EXPECT_FALSE(plain->category.has_value()) << "a null ID opens the default leaderboard";
    EXPECT_EQ(named->category, std::optional<std::string>("hi"));
    EXPECT_EQ(named->timeScope, 1) << "the week";
    // Closes one view per call until the service reports that there was none left to finish.
    while (Service().FinishTopView())
        ;
    EXPECT_TRUE(Service().GetPresentedViews().empty());
}
} // namespace

namespace
{
TEST_F(GameCenterPluginTest, TheManagersOtherRequestsAnswerTheirOwnMessagesOrMissedMethod)
{
    authenticateLocalUser("GC");
    Settle();
    GameCenterManager& manager = *GameCenter::ShareGameCenter().GetManager();
    // Called on the manager directly, past the entry points; the answer still goes to the object
    // that the sign-in named.
    manager.ReloadHighScoresForCategory("hi");
    EXPECT_EQ(Settle(), Messages{"GC.ReloadScoresCompleted(hi_)"});
    Service().SetAuthenticated(false);
    Settle();
    // Asked directly after a sign-out, the manager answers with ProcessGC, not with the
    // IsAuthenticated and SetVariables pair of the entry point.
    manager.AuthenticateLocalUser();
    EXPECT_EQ(Settle(), Messages{"GC.ProcessGC()"});

    // A delegate that implements nothing: every answer is logged as missed.
    GameCenterManagerDelegate silent;
    // Declared after its delegate, so it is destroyed first and its pointer never outlives the
    // target.
    GameCenterManager bare;
    bare.delegate = &silent;
    testsupport::LogCapture log;
    bare.MapPlayerIDToPlayer("G:7");
    bare.ReportScore(1, "hi");
    Settle();
    // Counts only entries that match the whole text, so other log lines do not matter: two
    // requests, two missed answers.
    int missed = 0;
    for (const auto& entry : log.Entries())
        missed += entry.message == "Missed Method";
    EXPECT_EQ(missed, 2);
}
} // namespace
