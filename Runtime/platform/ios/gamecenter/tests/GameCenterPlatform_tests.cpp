// The Game Center social platform against the GameKit stand-in: how answers
// reach scripts (at once or one per loop pass), sign-in and identity,
// friends and users with photos, and the failures of each.
#include "Host/GameKit/GameCenterService.h"
#include "Host/UIKit/Image.h"
#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"
#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"
#include "Runtime/platform/ios/gamecenter/GameCenterPlayers.h"
#include "Runtime/platform/ios/gamecenter/tests/GameCenterTestSupport.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Lines = std::vector<std::string>;
HostGameKit::GameCenterService& Service()
{
    return HostGameKit::GameCenterService::Shared();
}

class GameCenterPlatformTest : public GameCenterFixture
{
};

TEST_F(GameCenterPlatformTest, QueuedAnswersReachScriptsOnePerLoopPassInOrder)
{
    QueueGameCenterCallback("ScoreCallbackWrapper", 1);
    // Joining at once fixes the order: this answer is in the queue before the next one is added,
    // although it comes from another thread.
    std::thread([] { QueueGameCenterCallback("ProgressCallbackWrapper", 0); }).join();
    QueueGameCenterCallback("TriggerUsersCallbackWrapper", kGameCenterNoArgument);
    Lines delivered;
    // Three answers and four passes: the spare pass shows that running the hook on an empty queue
    // delivers nothing.
    for (int pass = 0; pass < 4; ++pass)
    {
        RunHook(GetPlayerSubsystemHooks().processGameCenterCallbacks);
        Lines lines = m_Answers.Take();
        ASSERT_LE(lines.size(), 1u) << "at most one answer per pass";
        delivered.insert(delivered.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(delivered, (Lines{"ScoreCallbackWrapper(1)", "ProgressCallbackWrapper(0)", "TriggerUsersCallbackWrapper()"}));
}

/// Answers that queue more while being delivered: the queue's lock is not held then.
class RequeueingAnswers final : public GameCenterScriptAnswers
{
public:
    void CallWithInt(const char*, int value) override
    {
        // Started with 0, this queues 1, 2 and 3 in turn. The call with 3 queues nothing, so the
        // chain ends after four calls.
        if (value < 3)
            QueueGameCenterCallback("Again", value + 1);
        ++calls;
    }
    int calls = 0;
};

TEST_F(GameCenterPlatformTest, AnAnswerMayQueueAnotherWithoutWaitingOnTheQueue)
{
    RequeueingAnswers answers;
    // This handler takes the place of the fixture's recorder and lives on the test's stack.
    // TearDown sets the pointer back to null.
    SetGameCenterScriptAnswers(&answers);
    QueueGameCenterCallback("Again", 0);
    // Six passes are two more than the four answers need, so the empty queue checked below also
    // shows that the chain has stopped.
    for (int pass = 0; pass < 6; ++pass)
        ProcessGameCenterCallbacks();
    EXPECT_EQ(answers.calls, 4);
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u);
}

TEST_F(GameCenterPlatformTest, SignInAnswersOnTheNextPassWithThePlayersIdentityAndPhoto)
{
    GameCenterContext& context = GetGameCenterContext();
    ASSERT_TRUE(context.supported);
    EXPECT_FALSE(GameCenterIsAuthenticated(context));
    EXPECT_EQ(GameCenterUserName(context), "");
    GameCenterAuthenticate(context);
    EXPECT_EQ(m_Answers.Take(), Lines{}) << "nothing reaches scripts before the loop";
    // Settle marks a line with "queued" when a loop pass delivered it, so the prefix proves that
    // the first sign-in went through the queue.
    EXPECT_EQ(Settle(), Lines{"queued AuthenticateCallbackWrapper(1)"});
    EXPECT_TRUE(GameCenterIsAuthenticated(context));
    EXPECT_EQ(GameCenterUserName(context), "Ace");
    EXPECT_EQ(GameCenterUserID(context), "G:1");
    EXPECT_FALSE(GameCenterUnderage(context));
    // The local player has no photo: the default user image stands in.
    ASSERT_NE(GameCenterUserImage(context), nullptr);
    EXPECT_TRUE(GameCenterUserImage(context)->isDefaultUserImage);

    GameCenterAuthenticate(context);
    // Take is used without Settle here: no loop pass runs, so the line can only come from the call
    // itself.
    EXPECT_EQ(m_Answers.Take(), Lines{"AuthenticateCallbackWrapper(1)"}) << "signed in already: at once";
}

TEST_F(GameCenterPlatformTest, SignInFailuresAndAMissingGameKitAnswerZero)
{
    Service().SetAuthenticationFailure(HostGameKit::kErrorUserDenied);
    GameCenterAuthenticate(GetGameCenterContext());
    EXPECT_EQ(Settle(), Lines{"queued AuthenticateCallbackWrapper(0)"});
    EXPECT_FALSE(GameCenterIsAuthenticated(GetGameCenterContext()));

    // The context is reset and GameKit removed before the context is fetched again. That fetch
    // then reports supported as false, which the calls below rely on.
    ResetGameCenterContextForTests();
    Service().SetGameKitInstalled(false);
    GameCenterContext& missing = GetGameCenterContext();
    EXPECT_FALSE(missing.supported);
    GameCenterAuthenticate(missing);
    EXPECT_EQ(m_Answers.Take(), Lines{"AuthenticateCallbackWrapper(0)"});
    GameCenterLoadFriends(missing);
    EXPECT_EQ(m_Answers.Take(), Lines{"FriendsCallbackWrapper(0)"});
}

TEST_F(GameCenterPlatformTest, BeforeSystemFiveSignInSetsTheDefaultImageAndPlayersGetNoPhotos)
{
    // The device is set before SignIn so that the whole sign-in runs under system 4.3.
    UseDevice("iPhone", "4.3");
    SignIn();
    EXPECT_TRUE(GameCenterUserImage(GetGameCenterContext())->isDefaultUserImage);
    GameCenterLoadUsers({"G:2"});
    // The default image is already part of the SetUser record, so no separate image line comes
    // between it and the trigger. The 1 after "G:2" is the friend flag.
    EXPECT_EQ(Settle(), (Lines{"ClearUsers(1)", "SetUser(Bea,G:2,1,default 76x76)#0", "queued TriggerUsersCallbackWrapper()"}));
}

TEST_F(GameCenterPlatformTest, FriendsComeWithTheirPhotosAndTheTriggerFollowsTheLastPhoto)
{
    SignIn();
    GameCenterLoadFriends(GetGameCenterContext());
    const Lines lines = Settle();
    // The size is asserted, not just expected, because the checks below index up to lines[5].
    ASSERT_EQ(lines.size(), 6u);
    // The 2 is the number of friends: "G:4" is in the store too but is not a friend. The number
    // after each # is the friend's index, which ties a later SetFriendImage to its record.
    EXPECT_EQ(lines[0], "ClearFriends(2)");
    EXPECT_EQ(lines[1], "SetFriends(Bea,G:2,1,no image)#0");
    EXPECT_EQ(lines[2], "SetFriends(Cy,G:3,1,no image)#1");
    // The photos finish in their own order; a player without one gets the default image.
    EXPECT_EQ((Lines{lines[3], lines[4]}), (Lines{"SetFriendImage(4x3)#0", "SetFriendImage(default 76x76)#1"}));
    EXPECT_EQ(lines[5], "queued TriggerFriendsCallbackWrapper(1)");
}

TEST_F(GameCenterPlatformTest, OverlappingUserRequestsEachGetTheirOwnTrigger)
{
    SignIn();
    GameCenterLoadUsers({"G:2", "G:3"});
    GameCenterLoadUsers({"G:4"});
    int triggers = 0;
    // The comparison adds 1 for a trigger and 0 for any other line, so the records of the two
    // requests may interleave without changing the count.
    for (const std::string& line : Settle())
        triggers += line == "queued TriggerUsersCallbackWrapper()";
    EXPECT_EQ(triggers, 2);
}

TEST_F(GameCenterPlatformTest, UserRequestsThatFindNobodyOrFailAnswerOnlyWhatTheyMust)
{
    SignIn();
    // No player "G:99" is in the store. The empty result still clears the list and queues the
    // trigger, so a script waiting for it gets its answer.
    GameCenterLoadUsers({"G:99"});
    EXPECT_EQ(Settle(), (Lines{"ClearUsers(0)", "queued TriggerUsersCallbackWrapper()"}));
    Service().InjectError(HostGameKit::Operation::LoadPlayers, HostGameKit::kErrorCommunicationsFailure);
    GameCenterLoadUsers({"G:2"});
    // A failed load gives no ClearUsers line, unlike the empty result above, but the trigger still
    // comes.
    EXPECT_EQ(Settle(), Lines{"queued TriggerUsersCallbackWrapper()"});
    Service().InjectError(HostGameKit::Operation::LoadFriends, HostGameKit::kErrorCommunicationsFailure);
    GameCenterLoadFriends(GetGameCenterContext());
    // The trigger carries 1 even though the load failed. The 0 answer, FriendsCallbackWrapper(0),
    // is what a call without a signed-in player gets.
    EXPECT_EQ(Settle(), Lines{"queued TriggerFriendsCallbackWrapper(1)"});
}

TEST_F(GameCenterPlatformTest, FriendsBeforeSignInAnswerZeroAtOnce)
{
    GameCenterLoadFriends(GetGameCenterContext());
    EXPECT_EQ(m_Answers.Take(), Lines{"FriendsCallbackWrapper(0)"});
}

TEST_F(GameCenterPlatformTest, APhotoThatFailsToDownloadBecomesTheDefaultImage)
{
    struct Case
    {
        bool withImage;
        int code;
        std::string expected;
    };
    // Five by two pixels at four bytes each make a buffer of 40 bytes.
    HostUIKit::Image photo(5, 2, 1.0f, std::vector<uint8_t>(5 * 2 * 4, 0));
    // An error without an image gives the default picture, and an image wins even when an error
    // comes with it. Neither image nor error gives a 0x0 texture that is not marked as the default
    // but is still not null.
    const Case cases[] = {{false, 3, "default 76x76"}, {true, 1, "5x2"}, {false, 0, "0x0"}};
    for (const Case& c : cases)
    {
        // Code 0 stands for no error: the pointer stays null and error.get() passes null on.
        HostGameKit::ErrorPtr error = c.code != 0 ? HostGameKit::MakeError(c.code) : nullptr;
        GameCenterImagePtr image = TextureForDownloadedPhoto(c.withImage ? &photo : nullptr, error.get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(std::string(image->isDefaultUserImage ? "default " : "") + std::to_string(image->width) + "x" +
                      std::to_string(image->height),
                  c.expected);
    }
}
} // namespace
