// Application and AsyncOperation as scripts use them, on a running player
// over the three-level build ("Title", "Summit", "Valley"): level loads by
// name and index, synchronous and asynchronous, the level queries, the log
// callback, OpenURL (recorded, never run), screenshots kept inside their
// folder, the quit flag, and the operation handle's checks.
#include "Host/Foundation/HostFoundation.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestPlayer.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/player/screenshot/ScreenshotRequest.h"
#include "Runtime/bindings/platform/ScriptShellServices.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/levels/LevelLoadState.h"
#include "Runtime/player/loop/PlayerLoop.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/resources/GenericSlowGarbageCollector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Builds a private copy of the three-level player data, compiles the C# source below into an
// assembly for it, and starts one player that the tests here share. The tests call static methods
// of AppProbe through Call, CallBool and CallText, then compare the answers or the engine's own
// state. Loads take effect while frames run, so a test steps PlayerLoop itself before it looks at
// the result. The loaded level and the script statics carry over from test to test, which makes
// the order matter: the first test expects "Title", and the coroutine test needs a level other
// than "Valley" to start from.
const char* kApplicationSource = R"CS(
using System;
using System.Collections;
using System.Collections.Generic;
using VeltoEngine;
namespace VeltoTests
{
    /// Loads "Valley" in a coroutine and notes what it saw after the wait.
    public class LevelWaiter : MonoBehaviour
    {
        public static string s_Result = "";

        IEnumerator Start()
        {
            Application.DontDestroyOnLoad(gameObject);
            AsyncOperation operation = Application.LoadLevelAsync("Valley");
            s_Result = "waiting";
            yield return operation;
            s_Result = (operation.isDone ? "done" : "not done") + "," + (operation.progress == 1f ? "progress 1" : "progress below 1") +
                "," + Application.loadedLevelName;
        }

        public static string Result() { return s_Result; }
    }

    public static class AppProbe
    {
        static AsyncOperation s_Operation;
        static List<string> s_Log = new List<string>();

        public static void LoadByName(string name) { Application.LoadLevel(name); }
        public static void LoadByIndex(int index) { Application.LoadLevel(index); }
        public static string Loaded() { return Application.loadedLevelName; }
        public static bool LoadedIs(int index) { return Application.loadedLevel == index; }

        public static bool StartAsync(int index)
        {
            s_Operation = Application.LoadLevelAsync(index);
            return s_Operation != null;
        }
        public static bool StartAsyncByName(string name)
        {
            s_Operation = Application.LoadLevelAsync(name);
            return s_Operation != null;
        }
        public static bool AsyncDone() { return s_Operation.isDone; }
        public static bool AsyncProgressIsOne() { return s_Operation.progress == 1f; }

        /// The level queries of the three-level build, as one text of answers.
        public static string Queries()
        {
            return (Application.levelCount == 3) + "," + (Application.GetStreamProgressForLevel(3) == 0f) + "," +
                (Application.GetStreamProgressForLevel(2) == 1f) + "," + (Application.GetStreamProgressForLevel(-1) == 0f) + "," +
                (Application.GetStreamProgressForLevel("Nowhere") == 1f) + "," + Application.CanStreamedLevelBeLoaded("VALLEY") + "," +
                Application.CanStreamedLevelBeLoaded("Nowhere") + "," + Application.CanStreamedLevelBeLoaded(3) + "," +
                Application.isPlayer + "," + Application.isEditor + "," + Application.isWebPlayer + "," +
                (Application.platform == RuntimePlatform.IPhonePlayer) + "," + (Application.absoluteUrl == Application.absoluteURL);
        }

        public static void Listen(bool threaded)
        {
            s_Log.Clear();
            Application.LogCallback handler = (message, trace, type) => s_Log.Add(type + ":" + message);
            if (threaded)
                Application.RegisterLogCallbackThreaded(handler);
            else
                Application.RegisterLogCallback(handler);
        }
        public static void StopListening() { Application.RegisterLogCallback(null); }
        public static string Heard() { return string.Join("|", s_Log.ToArray()); }

        public static void Open(string url) { Application.OpenURL(url); }
        public static void External()
        {
            Application.ExternalEval("a()");
            Application.ExternalEval("b();");
            Application.ExternalEval("");
            Application.ExternalCall("f");
            Application.ExternalCall("g", "say \"hi\"", null, new string[] { "x", "y" });
        }
        public static void Screenshot(string name, int superSize) { Application.CaptureScreenshot(name, superSize); }
        public static void Quit() { Application.Quit(); }
        public static void CancelQuit() { Application.CancelQuit(); }

        public static string Unbound()
        {
            try { return "ok:" + new AsyncOperation().isDone; }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }
        public static bool NegativePriority()
        {
            s_Operation = Application.LoadLevelAsync(0);
            s_Operation.priority = -5;
            return s_Operation.priority == 0;
        }
    }
}
)CS";

// Kept at namespace scope because the console hook is a lambda without captures and can only reach
// variables with static storage.
int s_PriorityErrors = 0;

class ScriptApplicationTest : public ::testing::Test
{
protected:
    // Runs once for the suite, since the player is started a single time. A failed ASSERT leaves
    // only this function, so the later steps are skipped.
    static void SetUpTestSuite()
    {
        namespace fs = std::filesystem;
        // Holds the data, the managed assemblies and the sandbox, so deleting this one folder at
        // the end removes them together.
        s_Bundle = new testsupport::TempFolder();
        const std::string data = *s_Bundle / "Data";
        // The level data is copied because a Managed folder is added next to it, and the source
        // directory must stay as it was built.
        fs::copy(VELTO_THREE_LEVELS_DATA_DIR, data, fs::copy_options::recursive);
        fs::create_directories(data + "/Managed");
        fs::copy(std::string(VELTO_MANAGED_DIR) + "/VeltoEngine.dll", data + "/Managed/VeltoEngine.dll");
        HostFoundation::SetSandboxRoot(*s_Bundle / "sandbox");
        UseScriptingTestDataFolder(data);
        // The probe has to be compiled before the player starts, as the start below is given the
        // assembly by file name.
        ASSERT_TRUE(CompileTestAssembly("AppProbe.dll", {{"AppProbe.cs", kApplicationSource}}));

        s_Manager = StartTestPlayerWithScripts(s_Bundle->Path(), {"AppProbe.dll"});
        ASSERT_NE(s_Manager, nullptr);
    }
    static void TearDownTestSuite()
    {
        // The manager goes first, then the player is cleaned up, and the folder holding their data
        // is deleted last.
        DestroyObjectAndFree(s_Manager);
        PlayerCleanup(true, true);
        delete s_Bundle;
    }

    // Arguments follow the runtime's invoke convention: a value type is passed as the address of
    // its value, while a managed object such as a string is passed as the object pointer itself.
    // The vector is taken by value, so the array stays alive for the whole call.
    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        return InvokeStaticTestMethod(FindTestClass("VeltoTests", "AppProbe"), method, arguments.data());
    }
    static bool CallBool(const char* method, std::vector<void*> arguments = {})
    {
        // A C# bool comes back boxed, so it is unboxed before the comparison. A null result counts
        // as false, which keeps a failed call from being dereferenced.
        MonoObject* result = Call(method, arguments);
        return result != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(result)) != 0;
    }
    static std::string CallText(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(method, arguments)));
    }
    // Overload for probes on a class other than AppProbe. Two string literals select it because a
    // char pointer does not convert to the argument vector of the overload above.
    static std::string CallText(const char* className, const char* method)
    {
        return ScriptingStringToStdString(
            reinterpret_cast<MonoString*>(InvokeStaticTestMethod(FindTestClass("VeltoTests", className), method, nullptr)));
    }
    static MonoString* Text(const char* text) { return CreateScriptingString(text); }

    /// Runs frames until the loaded level has that name (at most a few seconds).
    static bool StepUntilLoaded(const std::string& name)
    {
        // The name is tested before each frame, so a level that is already active costs no frame
        // at all. Otherwise up to 3000 rounds with a sleep of 0.001 each bound the wait.
        for (int step = 0; step < 3000 && GetLoadedLevelName() != name; ++step)
        {
            PlayerLoop();
            // The pause gives other threads time to work between frames, so the step limit is not
            // used up in a busy loop.
            Thread::Sleep(0.001);
        }
        // Compared once more, because the loop also ends when the steps run out, and that must be
        // told apart from success.
        return GetLoadedLevelName() == name;
    }

    // Static because the test framework builds a new fixture object for each test, while the
    // bundle and the manager must outlive them.
    static testsupport::TempFolder* s_Bundle;
    static MonoManager* s_Manager;
};
testsupport::TempFolder* ScriptApplicationTest::s_Bundle = nullptr;
MonoManager* ScriptApplicationTest::s_Manager = nullptr;

TEST_F(ScriptApplicationTest, LoadLevelByNameAndByIndexCompletesAtTheNextFrame)
{
    // Guards the starting point: this holds only while no other test has changed the level before.
    ASSERT_EQ(CallText("Loaded"), "Title");
    // The lower-case spelling is deliberate input: names match regardless of case, and the loaded
    // name reads "Summit" as the build spells it.
    Call("LoadByName", {Text("summit")});
    PlayerLoop();
    EXPECT_EQ(CallText("Loaded"), "Summit") << "a synchronous load is done after one frame";
    // Indices count from zero in build order, so 2 is "Valley". The variable is needed because the
    // call takes its address.
    int two = 2;
    Call("LoadByIndex", {&two});
    PlayerLoop();
    EXPECT_EQ(CallText("Loaded"), "Valley");
    EXPECT_TRUE(CallBool("LoadedIs", {&two}));
}

TEST_F(ScriptApplicationTest, LoadLevelAsyncReachesProgressOneAndActivatesTheLevel)
{
    int one = 1;
    ASSERT_TRUE(CallBool("StartAsync", {&one}));
    ASSERT_TRUE(StepUntilLoaded("Summit"));
    // The level's name can change before the operation reports that it is done, so up to 100
    // further frames are allowed for it to finish.
    for (int step = 0; step < 100 && !CallBool("AsyncDone"); ++step)
        PlayerLoop();
    EXPECT_TRUE(CallBool("AsyncDone"));
    EXPECT_TRUE(CallBool("AsyncProgressIsOne"));
    // Starts a second load, by name and in upper case, after the first has finished. It ends on
    // "Title", which also gives the next test a level that is not "Valley".
    ASSERT_TRUE(CallBool("StartAsyncByName", {Text("TITLE")}));
    EXPECT_TRUE(StepUntilLoaded("Title"));
}

TEST_F(ScriptApplicationTest, ACoroutineAwaitingLoadLevelAsyncResumesWithTheLevelActive)
{
    // If "Valley" were active already, its name at the end would prove nothing about the load.
    ASSERT_NE(GetLoadedLevelName(), "Valley");
    // Kept across the load by the script itself, so the coroutine outlives the old level.
    GameObject* waiter = CreateGameObjectWithTransform("Waiter");
    MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
    // The script class is set before the component joins the object, so what is added is already a
    // LevelWaiter.
    behaviour->SetScriptByClass(FindTestClass("VeltoTests", "LevelWaiter"));
    waiter->AddComponentInternal(*behaviour);
    // The result goes from empty to "waiting" to the final text. The test for "done" at position 0
    // does not accept "not done", so that answer runs into the limit and then shows up in the
    // comparison below.
    for (int step = 0; step < 3000 && CallText("LevelWaiter", "Result").rfind("done", 0) != 0; ++step)
    {
        PlayerLoop();
        Thread::Sleep(0.001);
    }
    EXPECT_EQ(CallText("LevelWaiter", "Result"), "done,progress 1,Valley");
    EXPECT_EQ(GetLoadedLevelName(), "Valley");
    // DontDestroyOnLoad keeps this object through level changes, so it has to be removed by hand
    // or it would stay for the later tests.
    DestroyObjectImmediately(waiter, true);
}

TEST_F(ScriptApplicationTest, LevelsOutsideTheBuildAreReportedAndNothingLoads)
{
    // Static so that the hook, which cannot capture, can fill it; cleared first because static
    // contents survive a repeated run of the test.
    static std::vector<std::string> errors;
    errors.clear();
    SetConsoleLogHook([](const char* message, const char*, int type) {
        if (type == kLogTypeError)
            errors.push_back(message);
    }, false);
    const std::string before = GetLoadedLevelName();
    // One past the end: the three levels have the indices 0 to 2.
    int index = 3;
    EXPECT_FALSE(CallBool("StartAsync", {&index}));
    EXPECT_FALSE(CallBool("StartAsyncByName", {Text("Nowhere")}));
    int minusOne = -1;
    EXPECT_FALSE(CallBool("StartAsync", {&minusOne}));
    // One frame runs before the level is compared, so a load queued in spite of the refusal would
    // have a chance to show.
    PlayerLoop();
    // The hook is taken off before the checks, so nothing logged later reaches this list.
    SetConsoleLogHook(nullptr, false);
    EXPECT_EQ(GetLoadedLevelName(), before);
    const std::string tail = " couldn't be loaded because it has not been added to the build settings.\nTo add a "
                             "level to the build settings use the menu File->Build Settings...";
    // A load by index reports an empty name with the index it was given, and a load by name
    // reports that name with index -1. The three entries follow the order of the calls above.
    EXPECT_EQ(errors, (std::vector<std::string>{"Level '' (3)" + tail, "Level 'Nowhere' (-1)" + tail,
                                                "Level '' (-1)" + tail}));
    // Thirteen answers in the order Queries joins them. An unknown index has stream progress 0 but
    // an unknown name has 1, so the fifth answer is True although "Nowhere" cannot be loaded,
    // which the seventh shows as False.
    EXPECT_EQ(CallText("Queries"), "True,True,True,True,True,True,False,False,True,False,False,True,True");
}

TEST_F(ScriptApplicationTest, TheLogCallbackReceivesEntriesWithTheirTypesUntilUnregistered)
{
    for (bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded);
        // The call reads the argument through its address, so the flag must have the runtime's own
        // boolean type rather than C++ bool.
        MonoBoolean flag = threaded;
        // Listen empties the script's list first, so the second pass does not see the entries of
        // the first.
        Call("Listen", {&flag});
        ErrorString("first problem");
        WarningString("a warning");
        LogString("plain line");
        // Another thread's entry reaches only a threaded callback, which
        // attaches that thread to the runtime for the call.
        std::thread([] { LogString("from a worker"); }).join();
        // The worker has been joined by now, so its entry is in before the callback is removed.
        // Registering null through the plain method ends the threaded callback as well.
        Call("StopListening");
        LogString("not heard");
        EXPECT_EQ(CallText("Heard"), std::string("Error:first problem|Warning:a warning|Log:plain line") +
                                         (threaded ? "|Log:from a worker" : ""));
    }
}

TEST_F(ScriptApplicationTest, ExternalCallsAreOnlyLoggedAsTheTextTheyWouldRun)
{
    static std::vector<std::string> lines;
    lines.clear();
    // Only plain log entries are collected, so a warning or an error would not disturb the
    // comparison.
    SetConsoleLogHook([](const char* message, const char*, int type) {
        if (type == kLogTypeLog)
            lines.push_back(message);
    }, false);
    Call("External");
    SetConsoleLogHook(nullptr, false);
    // A semicolon is added only where one is missing: "a()" becomes "a();", "b();" stays as it is,
    // and empty text stays empty. Call arguments are written as script literals: quotes inside a
    // string are escaped, null stays a bare word, and a string array becomes a new Array
    // expression.
    EXPECT_EQ(lines, (std::vector<std::string>{"External Call: a();", "External Call: b();", "External Call: ",
                                               "External Call: f();",
                                               "External Call: g(\"say \\\"hi\\\"\", null, new Array(\"x\", \"y\"));"}));
}

TEST_F(ScriptApplicationTest, OpenURLIsRecordedAndNeverRun)
{
    ClearRecordedOpenURLs();
    // The text contains a command substitution that would create a file if a shell ever ran it.
    // The recorded text must match it character by character, and the file must not exist
    // afterwards.
    const char* url = "https://example.invalid/$(touch /tmp/velto-open-url-ran); echo";
    Call("Open", {Text(url)});
    ASSERT_EQ(GetRecordedOpenURLs().size(), 1u);
    EXPECT_EQ(GetRecordedOpenURLs()[0], url);
    EXPECT_FALSE(std::filesystem::exists("/tmp/velto-open-url-ran"));
    ClearRecordedOpenURLs();
}

TEST_F(ScriptApplicationTest, ScreenshotsStayInsideTheDocumentsFolderWithAClampedSize)
{
    ScreenshotRequest request;
    // Takes out requests left over from before, so that each request found below comes from this
    // test's own calls.
    while (TakeScreenshotRequest(request))
    {
    }
    SetConsoleLogHook([](const char*, const char*, int) {}, false);
    // Covers a step to the parent, an absolute path, a path that climbs out by way of a subfolder,
    // and an empty name. None of them may leave a request behind.
    for (const char* outside : {"../escape.png", "/tmp/absolute.png", "shots/../../escape.png", ""})
    {
        int size = 1;
        Call("Screenshot", {Text(outside), &size});
        EXPECT_FALSE(TakeScreenshotRequest(request)) << outside;
    }
    SetConsoleLogHook(nullptr, false);
    struct Case
    {
        // The kept size is limited to 0 through 16: 40 is cut to 16, -3 is raised to 0, and 2
        // passes unchanged.
        int asked;
        int kept;
    } cases[] = {{40, 16}, {-3, 0}, {2, 2}};
    for (const Case& c : cases)
    {
        int size = c.asked;
        Call("Screenshot", {Text("shots/frame.png"), &size});
        ASSERT_TRUE(TakeScreenshotRequest(request)) << c.asked;
        EXPECT_EQ(request.path, GetDocumentsFolder() + "/shots/frame.png");
        EXPECT_EQ(request.superSize, c.kept);
    }
}

TEST_F(ScriptApplicationTest, QuitSetsTheFlagAndCancelQuitClearsIt)
{
    // No frame runs between Quit and CancelQuit, so the flag is seen as set before the player loop
    // can act on it.
    Call("Quit");
    EXPECT_TRUE(GetInputManager().m_ShouldQuit);
    Call("CancelQuit");
    EXPECT_FALSE(GetInputManager().m_ShouldQuit);
}

TEST_F(ScriptApplicationTest, OperationHandlesCheckTheirOperationAndPriority)
{
    // An operation created by the script itself has no engine operation behind it, so reading
    // isDone throws. Unbound turns the exception into its type name and message.
    EXPECT_EQ(CallText("Unbound"), "NullReferenceException:GetRef");
    SetConsoleLogHook([](const char* message, const char*, int) {
        if (std::string_view(message) == "Priority can't be set to negative value")
            ++s_PriorityErrors;
    }, false);
    // Setting -5 logs one message and stores 0, so the priority reads back as 0. The probe needs a
    // real operation for this and therefore starts loading level 0.
    EXPECT_TRUE(CallBool("NegativePriority"));
    SetConsoleLogHook(nullptr, false);
    EXPECT_EQ(s_PriorityErrors, 1);
    // Lets the load started by the probe finish, so it is not still under way when the suite is
    // taken down.
    StepUntilLoaded("Title");
}
} // namespace

int main(int argc, char** argv)
{
    // The engine core is set up before the framework runs anything, which is why this program has
    // its own main.
    InitializeEngineCore();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
