// The social platform as scripts use it, on a running player over the
// GameKit stand-in: sign-in, a score and an achievement submitted and read
// back, a leaderboard, the failures the stand-in injects, the views closed
// by scenario lines, the reset, and the game's own plug-in answering a
// named game object. Answers reach scripts on the frames after the request,
// one per frame, in order.
#include "Host/Foundation/HostFoundation.h"
#include "Host/GameKit/GameCenterScenario.h"
#include "Host/GameKit/GameCenterService.h"
#include "Host/GameKit/GameKitViewControllers.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UIKit/RunLoop.h"
#include "Libraries/GameCenter.h"
#include "Libraries/GameCenterEntryPoints.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/RegisterMono.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gamecenter/GameCenterAchievements.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/resources/GenericSlowGarbageCollector.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* kSocialSource = R"CS(
using System;
using System.Collections.Generic;
using VeltoEngine;
using VeltoEngine.SocialPlatforms;
using VeltoEngine.SocialPlatforms.GameCenter;
namespace VeltoTests
{
    /// On the game object "Social": notes the plug-in's messages with their frame.
    public class SocialProbe : MonoBehaviour
    {
        void IsAuthenticated(string message) { SocialDriver.Note("IsAuthenticated[" + message + "]"); }
        void SetVariables(string message) { SocialDriver.Note("SetVariables[" + message + "]"); }
        void ScoreSubmitted(string message) { SocialDriver.Note("ScoreSubmitted[" + message + "]"); }
        void AchievementSubmitted(string message) { SocialDriver.Note("AchievementSubmitted[" + message + "]"); }
        void AchievementReset(string message) { SocialDriver.Note("AchievementReset[" + message + "]"); }
    }

    public static class SocialDriver
    {
        static List<string> s_Notes = new List<string>();

        public static void Note(string text) { s_Notes.Add(Time.frameCount + ":" + text); }
        public static string Notes()
        {
            string all = string.Join("|", s_Notes.ToArray());
            s_Notes.Clear();
            return all;
        }

        public static void SignIn()
        {
            SocialAccess.LocalUser.Authenticate(ok => Note("auth " + ok + " " + SocialAccess.LocalUser.authenticated + " " +
                SocialAccess.LocalUser.userName + " " + SocialAccess.LocalUser.id));
        }

        public static void Submit(long score, double progress)
        {
            SocialAccess.ReportScore(score, "hi", ok => Note("score " + ok));
            SocialAccess.ReportProgress("first", progress, ok => Note("progress " + ok));
        }

        public static void ReadBack()
        {
            SocialAccess.LoadScores("hi", scores =>
            {
                string text = "";
                foreach (IScore s in scores)
                    text += s.leaderboardID + ":" + s.value + ":" + s.userID + ":" + s.rank;
                Note("scores " + text);
            });
            SocialAccess.LoadAchievements(achievements =>
            {
                string text = "";
                foreach (IAchievement a in achievements)
                    text += a.id + ":" + a.percentCompleted + ":" + a.completed;
                Note("achievements " + text);
            });
        }

        static ILeaderboard s_Board;
        public static void LoadBoard()
        {
            s_Board = SocialAccess.CreateLeaderboard();
            s_Board.id = "hi";
            s_Board.range = new VeltoEngine.SocialPlatforms.Range(1, 2);
            s_Board.LoadScores(ok =>
            {
                string text = "board " + ok + " " + s_Board.title + " " + s_Board.maxRange + " local " + s_Board.localUserScore.value;
                foreach (IScore s in s_Board.scores)
                    text += " " + s.userID + "=" + s.value;
                Note(text + " loading " + s_Board.loading);
            });
        }

        public static void Reset() { GameCenterPlatform.ResetAllAchievements(ok => Note("reset " + ok)); }

        static string Names(IUserProfile[] users)
        {
            string text = "";
            foreach (IUserProfile u in users)
                text += " " + u.userName + "/" + u.id + "/" + u.isFriend + "/" + (u.image == null ? "no image" : "image");
            return text;
        }

        /// Friends, other players and descriptions: their records are made on the completion thread.
        public static void LoadPeople()
        {
            ILocalUser local = SocialAccess.LocalUser;
            local.LoadFriends(ok => Note("friends " + ok + Names(local.friends)));
            SocialAccess.LoadUsers(new string[] { "G:2", "G:9", "G:1" }, users => Note("users" + Names(users)));
            SocialAccess.LoadAchievementDescriptions(descriptions =>
            {
                string text = "descriptions";
                foreach (IAchievementDescription d in descriptions)
                    text += " " + d.id + "/" + d.title + "/" + d.achievedDescription + "/" + d.hidden + "/" + d.points;
                Note(text);
            });
        }
        /// The local player's picture as scripts see it: null unless it is a Texture2D.
        public static Texture2D UserImage() { return SocialAccess.LocalUser.image as Texture2D; }

        public static void ShowViews() { SocialAccess.ShowAchievementsUI(); SocialAccess.ShowLeaderboardUI(); }

        class OtherPlatform : GameCenterPlatform
        {
        }

        /// The selector's rules, as one line of answers.
        public static string Selector()
        {
            ISocialService first = SocialAccess.Platform;
            bool same = first == PlatformSelector.Instance && first is GameCenterPlatform;
            ISocialService other = new OtherPlatform();
            SocialAccess.Platform = other;
            bool replaced = SocialAccess.Platform == other && PlatformSelector.Instance == other;
            PlatformSelector.Instance = null;
            ISocialService fresh = SocialAccess.Platform;
            bool remade = fresh != null && fresh != other && fresh != first && fresh is GameCenterPlatform;
            return same + "," + replaced + "," + remade;
        }
    }
}
)CS";

HostGameKit::GameCenterService& Service()
{
    return HostGameKit::GameCenterService::Shared();
}

// The static members are built once in SetUpTestSuite, because the engine and the scripting
// runtime start once per process here. Script statics therefore carry over from test to test, and
// a test that leaves requests unanswered would hand their notes to the next one.
class GameCenterScriptTest : public ::testing::Test
{
protected:
    // The order matters: data folder and compiled assembly first, then the runtime, bindings and
    // class registrations, then the engine and its first level. Only after that can the scripting
    // manager be swapped, and only with the new manager loaded can the SocialProbe class be found
    // for the game object.
    static void SetUpTestSuite()
    {
        namespace fs = std::filesystem;
        // The level data is copied because the managed assembly is added beneath it; the source
        // folder stays as it was. The pointer is static, so TearDownTestSuite has to delete it.
        s_Bundle = new testsupport::TempFolder();
        const std::string data = *s_Bundle / "Data";
        fs::copy(VELTO_THREE_LEVELS_DATA_DIR, data, fs::copy_options::recursive);
        fs::create_directories(data + "/Managed");
        fs::copy(std::string(VELTO_MANAGED_DIR) + "/VeltoEngine.dll", data + "/Managed/VeltoEngine.dll");
        // Set before the engine loads, so that the sandbox lies inside the temporary folder from
        // the start.
        HostFoundation::SetSandboxRoot(*s_Bundle / "sandbox");
        UseScriptingTestDataFolder(data);
        // A fatal assertion returns from this function, so when the script source does not compile
        // the engine is not started at all.
        ASSERT_TRUE(CompileTestAssembly("SocialProbe.dll", {{"SocialProbe.cs", kSocialSource}}));

        // A failed start becomes a test failure instead of ending the process. The hook returns,
        // so the code that called it carries on afterwards.
        GetEngineEntryHooks().exitProcess = [](int) { ADD_FAILURE() << "the player gave up starting"; };
        InitializeMono();
        InitializeBindings();
        // Photos become Texture2D objects; players' default images are made by scripts.
        InitializeTextures();
        InitializeRenderBindings();
        // Makes the name "gamecenter" known to FireScenarioService, which the tests use to inject
        // errors, hold answers and dismiss views.
        HostGameKit::RegisterGameCenterScenarioService();
        VeltoLoadEngine(s_Bundle->Path().c_str());
        ASSERT_TRUE(PlayerInitEngineGraphics());
        VeltoLoadFirstLevel();
        // The build's main data has no scripting manager: one with the test's assembly takes its place.
        MonoManager* empty = GetMonoManagerPtr();
        // The slot is emptied before the old manager is destroyed, so that at no time does it
        // point at a freed object.
        SetManagerInSlot(kMonoManagerSlot, nullptr);
        DestroyObjectAndFree(empty);
        s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"SocialProbe.dll"}));
        // Marks the manager as one the slow garbage collector keeps. The flag is ORed in so that
        // hide flags already set survive.
        s_Manager->SetHideFlags(s_Manager->GetHideFlags() | GenericSlowGarbageCollector::kKeepHideFlag);

        // The name has to equal the one passed to authenticateLocalUser in the plug-in test, since
        // the plug-in finds its receiver by it. The script class is set on the behaviour before it
        // joins the object.
        s_Social = CreateGameObjectWithTransform("Social");
        MonoBehaviour* probe = ProduceObject<MonoBehaviour>();
        probe->SetScriptByClass(FindTestClass("VeltoTests", "SocialProbe"));
        s_Social->AddComponentInternal(*probe);
    }
    // Undoes the start from the outside in: the service's state, then the object whose script
    // class came from the manager, then the manager, then the player. The folder goes last,
    // because the player ran from it.
    static void TearDownTestSuite()
    {
        Service().ResetForTests();
        DestroyObjectImmediately(s_Social, true);
        DestroyObjectAndFree(s_Manager);
        PlayerCleanup(true, true);
        CleanupTextures();
        delete s_Bundle;
    }

    // Gives each test the same small server: a local player without scores, one friend with 500
    // points on the board "hi", and two achievement descriptions.
    void SetUp() override
    {
        GameCenter::ResetForTests();
        Service().ResetForTests();
        const std::string store = *s_Bundle / "store/GameCenter.json";
        // The tests share one store path, so a file left by the test before has to go before the
        // service is pointed at it. Removing a file that does not exist is no error, which covers
        // the first test.
        std::filesystem::remove(store);
        Service().UseStoreFile(store);
        Service().Modify([](HostGameKit::GameCenterStore& s) {
            // The fourth value of a player comes back to scripts as isFriend: False for Ace and
            // True for Bea in the test that loads people.
            s.localPlayer = {"G:1", "Ace", "Ace Player", false, ""};
            s.players = {{"G:2", "Bea", "Bea B", true, ""}};
            // The 500 lies between the scores the tests submit: 1234 overtakes it and takes rank
            // 1, while a score of 1 leaves Bea's entry on top.
            s.scores = {{"hi", "G:2", 500, 1699990000}};
            s.leaderboardTitles = {{"hi", "High Scores"}};
            s.descriptions = {{"first", "First", "Done", "Not yet", false, 10, ""},
                              {"secret", "Secret", "", "Hidden", true, 50, ""}};
        });
        // Reading the notes also clears them, so the result is dropped here on purpose: notes from
        // the test before must not show up in this one.
        Notes();
    }

    // Value arguments are passed as pointers to the values, as the Mono embedding interface
    // expects. The C++ type must therefore have the width of the C# parameter, long long for long
    // and double for double, and the variable must live until the call returns.
    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        return InvokeStaticTestMethod(FindTestClass("VeltoTests", "SocialDriver"), method, arguments.data());
    }
    // Returns the notes joined by '|' and empties the script's list, so a second call without new
    // notes gives an empty string.
    static std::string Notes()
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call("Notes")));
    }

    /// Frames as the player runs them, each after the stand-in's answers of
    /// the one before have come in; what the scripts noted, frame by frame
    /// counted from the first of these frames.
    static std::vector<std::string> RunFrames(int frames)
    {
        std::vector<std::string> noted;
        for (int frame = 0; frame < frames; ++frame)
        {
            // The order of these steps decides the frame numbers. Completions are awaited first,
            // the run loop then has its turn, and PlayerLoop runs the scripts last. With the
            // player stepped first, an answer would be counted one frame later than the tests
            // expect.
            Service().WaitForCompletions();
            HostUIKit::RunLoop::Main().RunOneRefresh();
            PlayerLoop();
            // Read after every single frame, because the script's own frame numbers do not start
            // at zero for a test. All notes found here get the same index.
            const std::string notes = Notes();
            // Drop the frame number the script wrote; keep ours.
            size_t at = 0;
            // In frame 0 the text "57:ScoreSubmitted[hi_]|57:AchievementSubmitted[first_]" gives
            // "0:ScoreSubmitted[hi_]" and "0:AchievementSubmitted[first_]". A frame without notes
            // gives an empty text and skips the loop. A note must not contain '|' itself.
            while (at < notes.size())
            {
                size_t end = notes.find('|', at);
                if (end == std::string::npos)
                    end = notes.size();
                const std::string note = notes.substr(at, end - at);
                // Cuts at the first colon, the one Note wrote after the frame number. Later colons
                // belong to the note, as in "scores hi:1234:G:1:1".
                noted.push_back(std::to_string(frame) + ":" + note.substr(note.find(':') + 1));
                // After the last note this lands one past the end of the text, which stops the
                // loop.
                at = end + 1;
            }
        }
        return noted;
    }

    // Signs in and uses up the answer, so that frame 0 of the next RunFrames belongs to the test's
    // own request. The two further frames must stay silent for the comparison to hold.
    static void SignIn()
    {
        Call("SignIn");
        ASSERT_EQ(RunFrames(3), std::vector<std::string>{"0:auth True True Ace G:1"});
    }

    static testsupport::TempFolder* s_Bundle;
    static MonoManager* s_Manager;
    static GameObject* s_Social;
};
testsupport::TempFolder* GameCenterScriptTest::s_Bundle = nullptr;
MonoManager* GameCenterScriptTest::s_Manager = nullptr;
GameObject* GameCenterScriptTest::s_Social = nullptr;

using Noted = std::vector<std::string>;

TEST_F(GameCenterScriptTest, ASignedInPlayerSubmitsAScoreAndAnAchievementAndReadsThemBack)
{
    SignIn();
    long long score = 1234;
    double progress = 60.0;
    Call("Submit", {&score, &progress});
    // Both requests are made in one call, yet their answers take a frame each, in the order of the
    // requests. The spare frames show that nothing is answered twice.
    EXPECT_EQ(RunFrames(4), (Noted{"0:score True", "1:progress True"}));
    Call("ReadBack");
    // LoadScores hands over the best entry of the board: 1234 beats the stored 500, so Ace has
    // rank 1. At 60 percent the achievement is not completed yet.
    EXPECT_EQ(RunFrames(4), (Noted{"0:scores hi:1234:G:1:1", "1:achievements first:60:False"}));
    Call("LoadBoard");
    // The range starts at rank 1 and covers two entries, so both players appear, best first, and
    // maxRange is 2. The loading flag is already down when the callback runs.
    EXPECT_EQ(RunFrames(3), (Noted{"0:board True High Scores 2 local 1234 G:1=1234 G:2=500 loading False"}));
}

TEST_F(GameCenterScriptTest, TheLocalPlayersPhotoReachesScriptsAsATexture2DOfItsPNG)
{
    // rgba8.png, written by Python's zlib alone: 5 x 3, pixel (x, row from the
    // top) = (40x + 10, 60row + 5, (7x + 31row) mod 256, 255 - 20x - row).
    const std::string store = *s_Bundle / "store";
    // Nothing may have written to the store folder yet, so it is made here. The photo is named
    // relative to it, beside the JSON file.
    std::filesystem::create_directories(store);
    std::filesystem::copy_file(std::string(VELTO_TEXTURE_FIXTURES) + "/rgba8.png", store + "/ace.png",
                               std::filesystem::copy_options::overwrite_existing);
    // Set before the sign-in, which is the step that brings the player's picture to the scripts.
    Service().Modify([](HostGameKit::GameCenterStore& s) { s.localPlayer.photo = "ace.png"; });
    SignIn();
    Texture2D* photo = ScriptingObjectToObject<Texture2D>(Call("UserImage"));
    ASSERT_NE(photo, nullptr) << "the script's image is a Texture2D";
    // The size checks are fatal because the loop below reads pixels at fixed coordinates.
    ASSERT_EQ(photo->GetDataWidth(), 5);
    ASSERT_EQ(photo->GetDataHeight(), 3);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x)
        {
            // Texture rows count from the bottom and PNG rows from the top, hence 2 - row. For x =
            // 4 and row = 2 the pixel is read at (4, 0) and should be 170, 125, 90, 173. The
            // values differ by column, row and channel, so a flipped image or swapped channels
            // would show.
            const ColorRGBAf got = photo->GetPixel(0, x, 2 - row);
            const int want[4] = {x * 40 + 10, row * 60 + 5, (x * 7 + row * 31) % 256, 255 - x * 20 - row};
            const float channels[4] = {got.r, got.g, got.b, got.a};
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(channels[c] * 255, want[c], 0.01) << x << "," << row << " channel " << c;
        }
}

TEST_F(GameCenterScriptTest, FriendsPlayersAndDescriptionsArriveWhole)
{
    SignIn();
    Call("LoadPeople");
    std::vector<std::string> noted = RunFrames(8);
    // Compares from the colon on, leaving out the frame number, so the order becomes descriptions,
    // friends, users whichever answer came first.
    std::sort(noted.begin(), noted.end(), [](const std::string& a, const std::string& b) {
        return a.substr(a.find(':')) < b.substr(b.find(':'));
    });
    // Each answer comes on a frame of its own; which of the three completes first is the server's business.
    ASSERT_EQ(noted.size(), 3u);
    EXPECT_EQ(noted[0].substr(noted[0].find(':')), ":descriptions first/First/Done/False/10 secret/Secret//True/50");
    // Players without a photo file get the default user image.
    EXPECT_EQ(noted[1].substr(noted[1].find(':')), ":friends True Bea/G:2/True/image");
    // G:9 is not in the store and is left out without a gap. The others keep the order of the
    // request, and the local player can be looked up like anyone else.
    EXPECT_EQ(noted[2].substr(noted[2].find(':')), ":users Bea/G:2/True/image Ace/G:1/False/image");
    EXPECT_NE(noted[0].substr(0, noted[0].find(':')), noted[1].substr(0, noted[1].find(':')));
}

TEST_F(GameCenterScriptTest, AFailedSignInAnswersFalseAndLeavesTheUserSignedOut)
{
    std::string error;
    ASSERT_TRUE(HostScenario::FireScenarioService("gamecenter", std::vector<std::string>{"auth-fail", "4"}, error)) << error;
    Call("SignIn");
    // The text ends in two blanks, the separators before the name and the id: both are empty when
    // the sign-in fails.
    EXPECT_EQ(RunFrames(3), (Noted{"0:auth False False  "}));
}

TEST_F(GameCenterScriptTest, AnInjectedSubmitErrorAnswersFalseAndTheNextSubmitSucceeds)
{
    SignIn();
    std::string error;
    ASSERT_TRUE(HostScenario::FireScenarioService("gamecenter", std::vector<std::string>{"error", "score", "3"}, error))
        << error;
    long long score = 10;
    double progress = 20.0;
    Call("Submit", {&score, &progress});
    // The injected error hits the score alone. The achievement sent in the same call goes through,
    // which makes 20 percent the reported progress that the second half relies on.
    EXPECT_EQ(RunFrames(4), (Noted{"0:score False", "1:progress True"}));
    // The server is slow: the refusal, decided here, queues before the score's answer.
    ASSERT_TRUE(HostScenario::FireScenarioService("gamecenter", std::vector<std::string>{"hold"}, error)) << error;
    Call("Submit", {&score, &progress});
    // Released before RunFrames, since each frame there begins by waiting for completions.
    ASSERT_TRUE(HostScenario::FireScenarioService("gamecenter", std::vector<std::string>{"release"}, error)) << error;
    EXPECT_EQ(RunFrames(4), (Noted{"0:progress False", "1:score True"}))
        << "20 percent is reported already: refused at once, before the score's answer";
}

TEST_F(GameCenterScriptTest, TheViewsCloseOnScenarioLines)
{
    SignIn();
    Call("ShowViews");
    // Both views stay open at once, listed from the bottom up: achievements were shown first, so
    // they are at index 0 with the leaderboard above them.
    ASSERT_EQ(Service().GetPresentedViews().size(), 2u);
    std::string error;
    const std::vector<std::string> dismiss = {"dismiss"};
    ASSERT_TRUE(HostScenario::FireScenarioService("gamecenter", dismiss, error)) << error;
    ASSERT_EQ(Service().GetPresentedViews().size(), 1u);
    EXPECT_STREQ(Service().GetPresentedViews()[0]->GetKind(), "achievements") << "the top view closes first";
    ASSERT_TRUE(HostScenario::FireScenarioService("gamecenter", dismiss, error)) << error;
    EXPECT_TRUE(Service().GetPresentedViews().empty());
}

TEST_F(GameCenterScriptTest, AfterAResetLowerProgressIsReportedAgain)
{
    SignIn();
    long long score = 1;
    double high = 80.0;
    Call("Submit", {&score, &high});
    // Lets the answers of this submit arrive and drops them; otherwise they would be counted among
    // the frames of the reset.
    RunFrames(4);
    Call("Reset");
    EXPECT_EQ(RunFrames(3), (Noted{"0:reset True"}));
    // The cache holds the progress already reported. If the 80 were still in it, the 30 below
    // would be refused, as repeated progress is in the submit error test.
    EXPECT_FALSE(HasGameCenterAchievementCache());
    double low = 30.0;
    Call("Submit", {&score, &low});
    EXPECT_EQ(RunFrames(4), (Noted{"0:score True", "1:progress True"}));
    Call("ReadBack");
    // Ace's score of 1 stays below Bea's 500, so the best entry is hers. The achievement reads 30,
    // not 80, so the server's side was reset as well.
    EXPECT_EQ(RunFrames(4), (Noted{"0:scores hi:500:G:2:1", "1:achievements first:30:False"}));
}

// The three answers are: the default is one shared GameCenterPlatform, a replacement is seen
// through both SocialAccess and PlatformSelector, and clearing the instance brings a new default.
// The test leaves that new platform in place and does not put the first one back.
TEST_F(GameCenterScriptTest, ThePlatformSelectorMakesOneDefaultAndTakesReplacements)
{
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call("Selector"))), "True,True,True");
}

TEST_F(GameCenterScriptTest, TheGamesPluginAnswersTheNamedGameObjectOnTheNextFrames)
{
    // Holding the completions keeps the sign-in unfinished while the score is submitted, so the
    // refusal does not depend on timing.
    Service().SetCompletionsHeld(true);
    authenticateLocalUser("Social");
    submitScore(5, "hi");
    Service().SetCompletionsHeld(false);
    // Plug-in messages are not spread over frames like the answers of SocialAccess: all three
    // arrive in frame 0. The refusal comes first, because it did not have to wait for the server.
    EXPECT_EQ(RunFrames(2), (Noted{"0:ScoreSubmitted[hi_User Not Authenticated]", "0:IsAuthenticated[]",
                                   "0:SetVariables[Ace_Ace Player_G:1]"}))
        << "a score before the sign-in has finished is refused at once";
    submitScore(-7, "hi");
    submitAchievement(50, "first", true);
    // The text after the underscore is the error, so nothing there means success. The negative
    // score is accepted like any other.
    EXPECT_EQ(RunFrames(3), (Noted{"0:ScoreSubmitted[hi_]", "0:AchievementSubmitted[first_]"}));
    submitAchievement(50, "first", true);
    resetAchievements();
    // Here the plug-in differs from the script platform: repeated progress sends no message at
    // all, where ReportProgress would answer False.
    EXPECT_EQ(RunFrames(3), (Noted{"0:AchievementReset[]"})) << "50 again reports nothing";
    authenticateLocalUser("Social");
    EXPECT_EQ(RunFrames(2), (Noted{"0:IsAuthenticated[]", "0:SetVariables[Ace_Ace Player_G:1]"}))
        << "signed in already: the receiver hears it, so a second binding authenticates";
}
} // namespace

int main(int argc, char** argv)
{
    // The player starts the engine and its runtime itself, once, for the suite.
    InitializeEngineCore();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
