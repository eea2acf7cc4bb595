// The Game Center stand-in itself: its store file, the errors it injects,
// the ranking of its leaderboards and its scenario lines.
#include "Host/Foundation/HostFoundation.h"
#include "Host/GameKit/GameCenterService.h"
#include "Host/GameKit/GameKitAchievements.h"
#include "Host/GameKit/GameKitPlayers.h"
#include "Host/GameKit/GameKitScores.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/GameKit/GameCenterScenario.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using HostGameKit::GameCenterService;

// Gives each test a sandbox and a store path inside a temporary folder. The service and the
// sandbox root are shared by the whole process, so both are reset around each test to keep one
// test's state out of the next.
class GameKitStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered before it is replaced, so that TearDown can put it back.
        m_OldRoot = HostFoundation::GetSandboxRoot();
        HostFoundation::SetSandboxRoot(m_Temp / "sandbox");
        // Drops whatever an earlier test left in the shared service before the new store path is
        // set.
        Service().ResetForTests();
        Service().UseStoreFile(StorePath());
    }
    void TearDown() override
    {
        Service().ResetForTests();
        HostFoundation::SetSandboxRoot(m_OldRoot);
    }
    static GameCenterService& Service() { return GameCenterService::Shared(); }
    std::string StorePath() const { return m_Temp / "gc/GameCenter.json"; }
    std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    /// Signs in and waits for it.
    void SignIn()
    {
        // The result is ignored, so this also serves tests in which signing in must fail. Once the
        // wait returns the attempt is settled, and callers check IsAuthenticated themselves.
        HostGameKit::LocalPlayer::Local().Authenticate([](HostGameKit::ErrorPtr) {});
        Service().WaitForCompletions();
    }

    testsupport::TempFolder m_Temp;
    std::string m_OldRoot;
};

TEST_F(GameKitStandInTest, TheStoreIsWrittenWholeAndReadBackAfterARelaunch)
{
    // The values differ from the usual defaults, so a field lost in writing or reading shows up: a
    // negative score, a fractional percent, flags set to true. 42.5 has an exact binary form,
    // which lets the test compare it with plain equality.
    Service().Modify([](HostGameKit::GameCenterStore& store) {
        store.localPlayer.alias = "Zed";
        store.players.push_back({"G:9", "Nine", "Nine N", true, "nine.png"});
        store.scores.push_back({"hi", "G:9", -12, 1000});
        store.achievements.push_back({"a", 42.5, true, 77});
        store.descriptions.push_back({"a", "A", "got", "not", true, 5, ""});
        store.leaderboardTitles["hi"] = "High";
    });
    Service().UseStoreFile(StorePath());  // read again, as at the next launch
    const HostGameKit::GameCenterStore store = Service().Snapshot();
    EXPECT_EQ(store.localPlayer.alias, "Zed");
    ASSERT_EQ(store.players.size(), 1u);
    EXPECT_TRUE(store.players[0].isFriend);
    EXPECT_EQ(store.players[0].photo, "nine.png");
    ASSERT_EQ(store.scores.size(), 1u);
    EXPECT_EQ(store.scores[0].value, -12);
    ASSERT_EQ(store.achievements.size(), 1u);
    EXPECT_EQ(store.achievements[0].percentComplete, 42.5);
    EXPECT_TRUE(store.achievements[0].hidden);
    EXPECT_EQ(store.descriptions.at(0).maximumPoints, 5);
    EXPECT_EQ(store.leaderboardTitles.at("hi"), "High");
}

TEST_F(GameKitStandInTest, AStoreThatCannotBeReadIsReportedAndNeverWrittenOver)
{
    // The deep one once overflowed the stack in the readers' copies.
    const std::string deep = R"({"players": )" + std::string(60000, '[') + std::string(60000, ']') + "}";
    // Each text fails in its own way: broken syntax, a list where an object belongs, fields of the
    // wrong type, extreme nesting, and numbers too large for their field. For instance,
    // 18446744073709551615 is above the largest signed 64-bit value, 9223372036854775807.
    const std::string broken[] = {"{ not json", "[1, 2]", R"({"scores": [{"value": "many"}]})",
                                  R"({"leaderboardTitles": {"hi": 3}})", deep,
                                  // Lists and records of another kind were read as empty and written over.
                                  R"({"achievements": "x"})", R"({"players": [7]})", R"({"localPlayer": "me"})",
                                  // Numbers their fields cannot hold were converted out of range.
                                  R"({"achievements": [{"lastReportedDate": 1e86}]})",
                                  R"({"scores": [{"value": 18446744073709551615}]})",
                                  R"({"descriptions": [{"maximumPoints": 4294967296}]})"};
    for (const std::string& text : broken)
    {
        // Shortened because the nested text is more than 120000 characters long.
        SCOPED_TRACE(text.substr(0, 40));
        std::filesystem::create_directories(m_Temp / "gc");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the service opens it.
        std::ofstream(StorePath()) << text;
        Service().UseStoreFile(StorePath());
        testsupport::LogCapture log;
        // Changing the store is what would normally write the file, so this is the moment when the
        // unreadable content could be lost.
        Service().Modify([](HostGameKit::GameCenterStore& store) { store.scores.push_back({"hi", "G:1", 1, 1}); });
        EXPECT_EQ(ReadFile(StorePath()), text) << "the file keeps what it held";
        EXPECT_TRUE(log.Contains("Game Center stand-in: the store is not read"));
    }
}

TEST_F(GameKitStandInTest, AStoreThatIsNotARegularFileIsReportedWithoutWaitingOnIt)
{
    // A store linked to /dev/zero was read until memory ran out; a pipe no one
    // writes kept the reader waiting.
    for (const bool fifo : {false, true})
    {
        SCOPED_TRACE(fifo ? "pipe" : "link to /dev/zero");
        std::filesystem::create_directories(m_Temp / "gc");
        // The second pass finds the link of the first one still in place, and mkfifo fails on a
        // name that exists. Removing a link leaves its target alone.
        std::filesystem::remove(StorePath());
        ASSERT_EQ(fifo ? mkfifo(StorePath().c_str(), 0644) : symlink("/dev/zero", StorePath().c_str()), 0);
        Service().UseStoreFile(StorePath());
        testsupport::LogCapture log;
        Service().Modify([](HostGameKit::GameCenterStore& store) { store.scores.push_back({"hi", "G:1", 1, 1}); });
        EXPECT_TRUE(log.Contains("it is not a regular file"));
        // symlink_status looks at the entry itself instead of following it. Together the two
        // checks show that the link or pipe was not replaced by a regular file.
        EXPECT_EQ(fifo, std::filesystem::is_fifo(std::filesystem::symlink_status(StorePath())));
        EXPECT_EQ(!fifo, std::filesystem::is_symlink(std::filesystem::symlink_status(StorePath())));
    }
    std::filesystem::remove(StorePath());
}

TEST_F(GameKitStandInTest, WritesNeverFollowAPlantedLinkAndLeaveNoTemporaryFiles)
{
    // A link where the writer once put its temporary file, pointing outside the sandbox.
    std::filesystem::create_directories(m_Temp / "gc");
    const std::string outside = m_Temp / "outside.txt";
    std::ofstream(outside) << "keep";
    // A writer that opened this name would write through the link into outside.txt, which the
    // check for "keep" below would reveal.
    std::filesystem::create_symlink(outside, StorePath() + ".tmp");
    // And the temporary file of a write killed midway.
    const std::string stale = m_Temp / "gc/.GameCenter.json.a1B2c3";
    std::ofstream(stale) << "{\"half";
    Service().UseStoreFile(StorePath());
    Service().Modify([](HostGameKit::GameCenterStore& store) { store.scores.push_back({"hi", "G:1", 1, 1}); });
    EXPECT_FALSE(std::filesystem::exists(stale)) << "a killed write's file is removed when the store is read";
    EXPECT_EQ(ReadFile(outside), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(StorePath()));
    EXPECT_NE(ReadFile(StorePath()).find("\"hi\""), std::string::npos);
    // Lists the folder to catch leftovers under any name. The order of directory_iterator is
    // unspecified, hence the sort before comparing.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_Temp / "gc"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The second name is the link planted above, which the service neither follows nor removes.
    // Any further entry would be a temporary file left behind.
    EXPECT_EQ(names, (std::vector<std::string>{"GameCenter.json", "GameCenter.json.tmp"}));
}

TEST_F(GameKitStandInTest, FileNamesFromTheStoreStayInsideItsFolder)
{
    // Covers a step to the parent, an absolute path, a path that climbs out after first going down
    // (a/../../b.png amounts to ../b.png), and no name. Each is refused with an empty path, which
    // the image loaders turn into an error.
    for (const char* name : {"../outside.png", "/etc/passwd", "a/../../b.png", ""})
        EXPECT_EQ(Service().PathOfStoreFile(name), "") << name;
    // Subfolders of the store's folder are allowed.
    EXPECT_EQ(Service().PathOfStoreFile("photos/me.png"), (m_Temp / "gc") + "/photos/me.png");
}

TEST_F(GameKitStandInTest, InjectedErrorsFailTheNextOperationsOnceEachAndSignInFailsUntilCleared)
{
    SignIn();
    // Two errors for the same operation are queued, and the reports below must meet them in this
    // order.
    Service().InjectError(HostGameKit::Operation::ReportScore, 3);
    Service().InjectError(HostGameKit::Operation::ReportScore, 5);
    std::vector<int> codes;
    // Three reports against two errors: the first gets 3, the second 5, and the third succeeds and
    // is noted as 0. The callbacks write to a local vector, so the test has to wait before reading
    // it.
    for (int i = 0; i < 3; ++i)
        HostGameKit::Score("hi").Report([&codes](HostGameKit::ErrorPtr error) { codes.push_back(error ? error->code : 0); });
    Service().WaitForCompletions();
    EXPECT_EQ(codes, (std::vector<int>{3, 5, 0}));

    Service().SetAuthenticated(false);
    Service().SetAuthenticationFailure(HostGameKit::kErrorUserDenied);
    // Tried twice because, unlike an injected error, this failure is not used up by one attempt.
    // It lasts until it is set to 0 below.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SignIn();
        EXPECT_FALSE(HostGameKit::LocalPlayer::Local().IsAuthenticated());
    }
    Service().SetAuthenticationFailure(0);
    SignIn();
    EXPECT_TRUE(HostGameKit::LocalPlayer::Local().IsAuthenticated());
}

TEST_F(GameKitStandInTest, OperationsOfASignedOutPlayerFailAsNotAuthenticated)
{
    // A success would also leave 0 here, so the expected code can only come from an error that was
    // delivered.
    int code = 0;
    HostGameKit::Achievement::LoadAchievements(
        [&code](std::vector<HostGameKit::AchievementPtr>, HostGameKit::ErrorPtr error) { code = error ? error->code : 0; });
    Service().WaitForCompletions();
    EXPECT_EQ(code, HostGameKit::kErrorNotAuthenticated);
    EXPECT_EQ(HostGameKit::LocalPlayer::Local().GetAlias(), "");
}

TEST_F(GameKitStandInTest, ReportsKeepTheBestScoreAndTheHighestPercent)
{
    // A fixed clock makes the stored date predictable.
    Service().SetClock([] { return int64_t(5000); });
    SignIn();
    // 40 creates the record, 90 replaces it and 10 is ignored. Ending on a lower value shows that
    // the best score is kept and not merely the latest.
    for (int64_t value : {40, 90, 10})
    {
        HostGameKit::Score score("hi");
        score.value = value;
        score.Report([](HostGameKit::ErrorPtr) {});
    }
    for (double percent : {30.0, 80.0, 50.0, 150.0})
    {
        // A new object for each report means that the highest percent can only have been
        // remembered by the store.
        HostGameKit::Achievement achievement("a");
        achievement.percentComplete = percent;
        achievement.Report([](HostGameKit::ErrorPtr) {});
    }
    Service().WaitForCompletions();
    const HostGameKit::GameCenterStore store = Service().Snapshot();
    ASSERT_EQ(store.scores.size(), 1u);
    EXPECT_EQ(store.scores[0].value, 90);
    EXPECT_EQ(store.scores[0].date, 5000);
    ASSERT_EQ(store.achievements.size(), 1u);
    EXPECT_EQ(store.achievements[0].percentComplete, 100.0) << "percents are clamped to 100";
}

TEST_F(GameKitStandInTest, ScenarioLinesConfigureTheServiceAndBadLinesAreRefused)
{
    HostGameKit::RegisterGameCenterScenarioService();
    // One scenario line without its service name, whether it must be accepted, and the exact error
    // text, which is empty for accepted lines.
    struct Case
    {
        std::vector<std::string> words;
        bool accepted;
        std::string error;
    };
    // The lines act on the same service one after another, so order matters. auth-ok follows
    // auth-fail, release follows hold and installed follows missing, which leaves the service able
    // to finish the sign-in and the load after the loop.
    const Case cases[] = {
        {{"auth-fail", "4"}, true, ""},
        {{"auth-ok"}, true, ""},
        {{"error", "scores", "3"}, true, ""},
        {{"hold"}, true, ""},
        {{"release"}, true, ""},
        {{"sign-out"}, true, ""},
        {{"missing"}, true, ""},
        {{"installed"}, true, ""},
        {{"auth-fail", "x"}, false, "'x' is not a non-zero error code"},
        {{"auth-fail", "0"}, false, "'0' is not a non-zero error code"},
        {{"error", "teleport", "3"}, false, "unknown Game Center operation 'teleport'"},
        {{"error", "score"}, false, "usage: service gamecenter error OPERATION CODE"},
        {{"dismiss", "now"}, false, "usage: service gamecenter dismiss"},
        {{"dismiss"}, false, "no Game Center view is on screen"},
        {{"dance"}, false, "unknown Game Center verb 'dance'"},
        {{}, false, "unknown Game Center verb ''"},
    };
    for (const Case& c : cases)
    {
        // Starts empty for each line, so a message from an earlier line cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_EQ(HostScenario::FireScenarioService("gamecenter", c.words, error), c.accepted)
            << (c.words.empty() ? "" : c.words[0]);
        EXPECT_EQ(error, c.error);
    }
    // "error scores 3" is still waiting for the next load.
    SignIn();
    int code = 0;
    // LoadScores calls shared_from_this, so the leaderboard must be created through a shared_ptr
    // and not on the stack.
    auto board = std::make_shared<HostGameKit::Leaderboard>();
    board->LoadScores([&code](std::vector<HostGameKit::Score>, HostGameKit::ErrorPtr error) { code = error ? error->code : 0; });
    Service().WaitForCompletions();
    // The sign-in in between did not use up the error, because errors are kept per operation.
    EXPECT_EQ(code, 3);
}

TEST_F(GameKitStandInTest, HeldCompletionsWaitUntilReleasedAndThenRunInOrder)
{
    std::vector<int> order;
    Service().SetCompletionsHeld(true);
    Service().Complete([&order] { order.push_back(1); });
    Service().Complete([&order] { order.push_back(2); });
    // Must return although two jobs are still held; waiting for them here would never end.
    Service().WaitForCompletions();
    EXPECT_TRUE(order.empty());
    Service().SetCompletionsHeld(false);
    // Releasing does not mean that the jobs have already run, so the test waits again before it
    // reads the order.
    Service().WaitForCompletions();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}
} // namespace
