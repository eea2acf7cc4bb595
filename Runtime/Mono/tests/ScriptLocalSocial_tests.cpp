// The in-memory social platform as scripts use it: nothing answers before
// the local user signs in; the sample set one sign-in brings, with its one
// placeholder image; achievement
// progress and scores reported and read back with their ranks; leaderboards
// it does not have; objects of another platform refused.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
MonoManager* g_Manager = nullptr;

std::string ReadSource()
{
    std::ifstream file(VELTO_LOCAL_SOCIAL_SCRIPT);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class LocalSocialPlatformTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(CompileTestAssembly("LocalSocialProbe.dll", {{"LocalSocialProbe.cs", ReadSource()}}));
        g_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"LocalSocialProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(g_Manager); }

    void SetUp() override { Call("Install"); }
    // Textures live until destroyed, as in a game: the images of the
    // platform (and the profiles) this test's scripts made go with it.
    void TearDown() override
    {
        std::vector<Object*> textures;
        Object::FindObjectsOfClass(ClassID(Texture2D), &textures, false);
        for (Object* texture : textures)
            DestroyObjectAndFree(texture);
    }

    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeStaticTestMethod(FindTestClass("VeltoTests", "LocalSocialProbe"), method,
                                                    arguments.data(), &exception);
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }
    static std::string Text(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(method, std::move(arguments))));
    }
    static void SignIn() { ASSERT_EQ(Text("Authenticate").substr(0, 10), "True,True,"); }
    ScriptingConsoleCapture console;
};

TEST_F(LocalSocialPlatformTest, NothingAnswersBeforeTheLocalUserSignsIn)
{
    EXPECT_EQ(Text("BeforeAuthentication"), "|False|False");
    // Every refused request says why; the loading query asks the user too.
    EXPECT_EQ(console.CountEntries("The local user is not authenticated"), 9);
    EXPECT_EQ(Text("Authenticate"), "True,True,False,1000,Velto Rider,False,True");
}

// The sign-in's placeholder: 32 x 32, white where x AND y is above 0 and
// gray elsewhere, one texture for the local user, the friends and the
// achievements; a player made without arguments has a 32 x 32 image, one of
// a name, an id and a friend flag a 0 x 0 image and the offline state.
TEST_F(LocalSocialPlatformTest, TheSampleSetSharesOnePlaceholderImage)
{
    SignIn();
    std::string lattice;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            lattice += (x & y) > 0 ? 'W' : 'G';
    EXPECT_EQ(Text("Images"), "32x32:" + lattice + "|True|32x32|0x0,Offline,True,1010");
}

TEST_F(LocalSocialPlatformTest, OneSignInBringsTheSampleSet)
{
    SignIn();
    EXPECT_EQ(Text("SampleData"),
              "friends loaded True;"
              "1001:True:Online 1002:True:Online 1003:True:Online;"
              // Users of the id first, then friends of it, in the order of the ids.
              "1004:False:Offline 1001:True:Online 1005:False:Offline;"
              "3 descriptions, 45 points;"
              "0 achievements;"
              "300#1@1001 255#2@1002 55#3@1003 10#4@1004");
    // Signing in again adds the whole set once more: nothing clears the lists.
    SignIn();
    EXPECT_EQ(Text("SampleData"),
              "friends loaded True;"
              "1001:True:Online 1002:True:Online 1003:True:Online 1001:True:Online 1002:True:Online 1003:True:Online;"
              "1004:False:Offline 1004:False:Offline 1001:True:Online 1001:True:Online 1005:False:Offline "
              "1005:False:Offline;"
              "6 descriptions, 90 points;"
              "0 achievements;"
              "300#1@1001 255#2@1002 55#3@1003 10#4@1004");
    EXPECT_EQ(console.CountErrors(), 0);
}

TEST_F(LocalSocialPlatformTest, ProgressRaisesTheFirstAchievementNotAboveItOrAddsADescribedOne)
{
    SignIn();
    struct Step
    {
        const char* id;
        double progress;
    } steps[] = {
        {"summit", 50.0},  // added from its description
        {"summit", 40.0},  // the first is higher: skipped, a second one is added
        {"summit", 45.0},  // the first is higher, the second is raised
        {"gold", 99.9},
        {"gold", 100.0},   // completes it
        {"nothing", 10.0}, // neither achieved nor described
    };
    MonoArray* ids = mono_array_new(mono_domain_get(), mono_get_string_class(), std::size(steps));
    MonoArray* progress = mono_array_new(mono_domain_get(), mono_get_double_class(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        mono_array_setref(ids, i, CreateScriptingString(steps[i].id));
        mono_array_set(progress, double, i, steps[i].progress);
    }
    EXPECT_EQ(Text("Progress", {ids, progress}),
              "True:summit=50;"
              "True:summit=50 summit=40;"
              "True:summit=50 summit=45;"
              "True:summit=50 summit=45 gold=99.9;"
              "True:summit=50 summit=45 gold=100!;"
              "False:summit=50 summit=45 gold=100!");
    EXPECT_EQ(console.CountEntries("There is no achievement of that ID."), 1);
}

TEST_F(LocalSocialPlatformTest, AReportedScoreIsRankedOnTheNextLoadAndFoundAsTheLocalUsers)
{
    SignIn();
    long long value = 500;
    // The array keeps its order (the new score last); only the ranks follow the values.
    EXPECT_EQ(Text("ReportAndLoad", {&value}),
              "True,True,Mountain times,5,False|300#2@1001 255#3@1002 55#4@1003 10#5@1004 500#1@1000|500@1000#1");
    value = 100;
    EXPECT_EQ(Text("ReportAndLoad", {&value}),
              "True,True,Mountain times,6,False|300#2@1001 255#3@1002 55#5@1003 10#6@1004 500#1@1000 100#4@1000|"
              "500@1000#1");
}

TEST_F(LocalSocialPlatformTest, ALeaderboardItDoesNotHaveIsReportedAndAnsweredEmpty)
{
    SignIn();
    EXPECT_EQ(Text("MissingBoard"), "False,0,True,0");
    EXPECT_EQ(console.CountEntries("There is no leaderboard of that ID."), 2);
}

TEST_F(LocalSocialPlatformTest, ObjectsOfAnotherPlatformAreRefused)
{
    EXPECT_EQ(Text("ForeignObjects").substr(0, 21), "InvalidCastException,");
    SignIn();
    EXPECT_EQ(Text("ForeignObjects"), "InvalidCastException,InvalidCastException,InvalidCastException");
    EXPECT_EQ(Text("Creations"), "Achievement,Leaderboard");
    EXPECT_EQ(console.CountEntries("has no achievements view"), 1);
    EXPECT_EQ(console.CountEntries("has no leaderboard view"), 1);
}
} // namespace
