// Notifications through their script API: a script schedules local
// notifications that fire on the run loop's virtual clock and reads them
// back; cancelled ones never fire; remote registration, payloads (64-bit
// numbers, nesting, the depth limit), the refusals of the bindings, and the
// native end of the unhandled-exception handler.
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UserNotifications/NotificationScheduler.h"
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/platform/ios/notifications/NotificationEntryPoints.h"
#include "Runtime/platform/ios/notifications/NotificationStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using HostUserNotifications::NotificationScheduler;

// Made once for the whole suite and destroyed with it, since compiling and loading the script
// assembly is not repeated for each test.
MonoManager* g_Manager = nullptr;

/// The shell's delegate as far as notifications go: what arrives goes to the store.
class ForwardingDelegate : public HostUIKit::ApplicationDelegate
{
public:
    // Notifications that come with the launch options go to the store here, in the same way as
    // those that arrive later.
    bool DidFinishLaunching(const nlohmann::json& options) override
    {
        VeltoHandleLaunchNotifications(options);
        return true;
    }
    void DidReceiveLocalNotification(const nlohmann::json& n) override { VeltoDidReceiveLocalNotification(n); }
    void DidReceiveRemoteNotification(const nlohmann::json& p) override { VeltoDidReceiveRemoteNotification(p); }
    void DidRegisterForRemoteNotifications(const std::string& token) override
    {
        VeltoDidRegisterForRemoteNotifications(token);
    }
    // The error code is dropped and only the text goes on, so a script sees the description of a
    // failure but not its number.
    void DidFailToRegisterForRemoteNotifications(int, const std::string& text) override
    {
        VeltoDidFailToRegisterForRemoteNotifications(text);
    }
};

// Reads the whole probe script from the path the build defines. A file that cannot be opened
// yields an empty string here, not an error.
std::string ReadSource()
{
    std::ifstream file(VELTO_NOTIFICATION_SCRIPT);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class ScriptNotificationsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The assembly has to be compiled before the manager is created, because the manager loads
        // it by name. If the compilation fails, ASSERT leaves the function and g_Manager stays
        // null.
        ASSERT_TRUE(CompileTestAssembly("NotificationProbe.dll", {{"NotificationProbe.cs", ReadSource()}}));
        g_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"NotificationProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(g_Manager); }

    void SetUp() override
    {
        // The run loop, application, scheduler and store are shared by the whole process, so each
        // is reset before a test sets up its own state. The virtual clock is chosen before the
        // launch, so the launch already runs under it.
        HostUIKit::RunLoop::Main().ResetForTests();
        HostUIKit::Application::Shared().ResetForTests();
        NotificationScheduler::Shared().ResetForTests();
        NotificationStore::Get().Reset();
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
        HostUIKit::Application::Shared().Launch(std::make_unique<ForwardingDelegate>());
        // The date follows the wall clock scripts read, from now on the virtual clock.
        const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        // The scheduler's date counts from another origin than the Unix time of system_clock; the
        // subtraction converts between the two.
        NotificationScheduler::Shared().SetCurrentDate(wall - 978307200.0);
    }
    void TearDown() override
    {
        // Releases queued for the main thread run first, while the store and the scheduler still
        // hold what the test left in them. The resets follow, with the run loop last.
        RunQueuedMainThreadReleases();
        NotificationScheduler::Shared().ResetForTests();
        NotificationStore::Get().Reset();
        HostUIKit::Application::Shared().ResetForTests();
        HostUIKit::RunLoop::Main().ResetForTests();
    }

    // Runs a static method of the probe class. An exception fails the test by the method's name
    // but does not stop it, so the caller still gets the result. Value types are passed as
    // addresses, which must stay valid during the call.
    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeStaticTestMethod(FindTestClass("VeltoTests", "NotificationProbe"), method,
                                                    arguments.data(), &exception);
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }
    // Only for probe methods that return a string, because the result is cast to MonoString
    // without a check.
    static std::string Text(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(method, std::move(arguments))));
    }
    // Advances the virtual clock by a sixtieth of a second per refresh, so a test passes 180 to
    // let three seconds go by without waiting.
    static void Refresh(int count)
    {
        for (int i = 0; i < count; ++i)
            HostUIKit::RunLoop::Main().RunOneRefresh();
    }
    // Builds a payload whose dictionaries are nested the given number of levels, the outer one
    // included. The first piece opens level one, so the loop adds one fewer: for 2 it runs once
    // and gives {"aps":...,"k":{"k":1}} with two closing braces.
    static std::string Nested(int levels)
    {
        std::string json = R"({"aps":{"alert":"deep"},"k":)";
        for (int i = 1; i < levels; ++i)
            json += R"({"k":)";
        json += "1";
        for (int i = 0; i < levels; ++i)
            json += "}";
        return json;
    }
    // A new fixture is made for each test, so the captured entries start empty and a count covers
    // that test alone.
    ScriptingConsoleCapture console;
};

TEST_F(ScriptNotificationsTest, ScheduledNotificationFiresOnTheVirtualClockAndCancelledOneNever)
{
    double seconds = 2.0;
    Call("ScheduleTwo", {&seconds});
    EXPECT_EQ(Text("Scheduled"), "kept;cancelled;");
    Refresh(60); // one second of the virtual clock
    EXPECT_EQ(Text("Received"), "count=0");
    Call("CancelOne");
    EXPECT_EQ(Text("Scheduled"), "kept;");
    // Together with the first 60 refreshes this makes four virtual seconds, well past the
    // two-second delay. The cancelled notification was due in that time too, so a count of 1 shows
    // that it was really withdrawn.
    Refresh(180);
    EXPECT_EQ(Text("Received"),
              "count=1|kept,2,UILocalNotificationDefaultSoundName,JapaneseCalendar,"
              "{big=Int64:8152436061464415727;level=Int32:3;name=String:boss;}");
    // A notification that has fired leaves the schedule and is found among the received ones
    // instead.
    EXPECT_EQ(Text("Scheduled"), "");
    EXPECT_EQ(Text("ChangeCopy"), "kept");

    // Reading does not remove; clearing does.
    EXPECT_EQ(Text("Received").substr(0, 7), "count=1");
    Call("ClearLocal");
    EXPECT_EQ(Text("Received"), "count=0");
}

TEST_F(ScriptNotificationsTest, CancelAllLeavesNothingToFire)
{
    double seconds = 1.0;
    Call("ScheduleTwo", {&seconds});
    Call("CancelAll");
    EXPECT_EQ(Text("Scheduled"), "");
    // Three virtual seconds cover the one-second delay, so a notification left behind would have
    // fired by now.
    Refresh(180);
    EXPECT_EQ(Text("Received"), "count=0");
}

TEST_F(ScriptNotificationsTest, RegistrationTokenAndErrorReachTheScript)
{
    // Registering only starts the request. Neither token nor error is there when the call returns;
    // the next refresh delivers the answer.
    EXPECT_EQ(Text("Register"), "null;null");
    Refresh(1);
    const std::string token = NotificationScheduler::MadeUpDeviceToken();
    char hex[4];
    std::string expected;
    for (size_t i = 0; i < token.size(); ++i)
    {
        // The cast keeps bytes from 0x80 up positive. A signed char of 0xFF would widen to
        // FFFFFFFF and be cut to "FFF" by the buffer, instead of giving "FF". Bytes are joined by
        // dashes, so 0A and FF read "0A-FF".
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(token[i]));
        expected += (i == 0 ? "" : "-") + std::string(hex);
    }
    EXPECT_EQ(Text("Registration"), expected + ";null;Badge, Alert");

    NotificationScheduler::Shared().SetRegistrationFailure(3010, "no push service here");
    // Registering again also clears the token of the first success, so a script does not see an
    // old token next to a new error.
    EXPECT_EQ(Text("Register"), "null;null");
    Refresh(1);
    EXPECT_EQ(Text("Registration"), "null;String:no push service here;None");
}

TEST_F(ScriptNotificationsTest, NestedRemotePayloadWithWideNumbersArrivesIntact)
{
    std::string error;
    // The id is 2^53 + 1, the first whole number a double cannot hold: on a way through double it
    // would arrive as 9007199254740992. The other two wide numbers lie at the ends of the 64-bit
    // range.
    ASSERT_TRUE(NotificationScheduler::Shared().ReceiveRemotePayload(
        nlohmann::json::parse(R"({"aps":{"alert":{"body":"hello","show-view":false},"badge":7,"sound":"s.caf"},
            "id":9007199254740993,"max":9223372036854775807,
            "match":{"players":["ann",{"score":-9223372036854775807}],"blob":{"$data":"00ff"},
                     "at":{"$date":1.5},"ratio":0.25,"won":true}})"),
        error))
        << error;
    ASSERT_TRUE(NotificationScheduler::Shared().ReceiveRemotePayload(nlohmann::json::parse(R"({"aps":{}})"), error));
    Refresh(1);
    // What stands under "aps" becomes fields of the notification, and the other keys become its
    // user info. The date of 1.5 seconds shows as the final 15000000 ticks of 100 nanoseconds. The
    // second payload has an empty "aps" and shows the defaults.
    EXPECT_EQ(Text("Remote"),
              "count=2|hello,False,7,s.caf,{id=Int64:9007199254740993;match={at=DateTime:631139040015000000:"
              "Unspecified;blob=[Byte:0,Byte:255,];players=[String:ann,{score=Int64:-9223372036854775807;},];"
              "ratio=Double:0.25;won=Boolean:True;};max=Int64:9223372036854775807;}"
              "|,True,0,,{}");
    EXPECT_EQ(console.CountEntries("nested deeper"), 0);
}

TEST_F(ScriptNotificationsTest, PayloadNestedTooDeepIsCutWithAWarning)
{
    std::string error;
    ASSERT_TRUE(NotificationScheduler::Shared().ReceiveRemotePayload(nlohmann::json::parse(Nested(32)), error));
    Refresh(1);
    // Exactly 32 levels is still allowed and passes without a warning.
    EXPECT_EQ(UnboxInt(Call("RemoteDepth")), 32);
    EXPECT_EQ(console.CountEntries("nested deeper"), 0);

    // The 33rd level and below are left out; the rest arrives.
    ASSERT_TRUE(NotificationScheduler::Shared().ReceiveRemotePayload(nlohmann::json::parse(Nested(50)), error));
    Refresh(1);
    // The 32nd dictionary of this payload holds nothing but the 33rd. With that left out the depth
    // reads 31, one less than for the payload of 32 levels, whose innermost dictionary holds a
    // number.
    EXPECT_EQ(UnboxInt(Call("RemoteDepth")), 31);
    EXPECT_EQ(console.CountEntries(
                  "Remote notification payload is nested deeper than 32 levels: the deeper values are left out."),
              1);
    // Only the first 13 characters are compared. They show that the alert text survived the cut
    // and that the earlier payload is still stored.
    EXPECT_EQ(Text("Remote").substr(0, 13), "count=2|deep,");
}

TEST_F(ScriptNotificationsTest, BindingsRefuseBadIndicesArgumentsValuesAndHandles)
{
    const std::string invalid = "VeltoException:Invalid key/value type.";
    const std::string forged = "VeltoException:This LocalNotification has no valid native notification (it was "
                               "destroyed, or its handle was not made by the engine).";
    // The probe returns one line per refused call, nine in all, so both the order of the attempts
    // and the exact texts are fixed here.
    EXPECT_EQ(Text("Refusals"), "VeltoException:Index out of bounds.\n"
                                "VeltoException:Index out of bounds.\n"
                                "NullReferenceException:(null)\n" +
                                    invalid + "\n" + invalid + "\n" + invalid +
                                    "\n"
                                    "VeltoException:The user info is nested deeper than 32 levels.\n" +
                                    forged + "\n" + forged + "\n");
}

TEST_F(ScriptNotificationsTest, UserInfoKeepsTypesAndWidthsThroughTheNativeSide)
{
    // Values must return with the type they went in with: Double 3.5 and Single 2.5 stay apart,
    // and the date keeps its quarter of a second in the last 2500000 ticks. The second line is an
    // empty user info.
    EXPECT_EQ(Text("UserInfoRoundTrip"),
              "{nested={big=Int64:-9223372036854775807;bytes=[Byte:1,Byte:2,Byte:255,];"
              "list=[Int32:1,String:two,Double:3.5,Single:2.5,Boolean:True,];"
              "when=DateTime:637253082152500000:Unspecified;};}\n{}");
}

TEST_F(ScriptNotificationsTest, GenericCollectionsConvertLikeTheirPlainCounterparts)
{
    // An empty list arrives as an empty list and is not dropped with its key.
    EXPECT_EQ(Text("GenericCollections"),
              "{bytes=[Byte:7,];empty=[];longs=[Int64:9223372036854775807,Int64:-1,];}");
}

TEST_F(ScriptNotificationsTest, DestroyedNotificationAnswersNeutrally)
{
    // Reading from the destroyed notification gives null, False, 0 and null instead of an
    // exception.
    EXPECT_EQ(Text("DestroyTwice"), "null,False,0,null");
}
TEST_F(ScriptNotificationsTest, UnhandledExceptionEndsTheProcessOnlyOnTheMainThread)
{
    EXPECT_EQ(Text("HandlerOnWorkerThread"), "alive");
    // The child runs this test alone in a fresh process: the runtime's
    // threads do not survive a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The call has to end the process, so it runs in the child and the parent only checks the exit
    // code. The child starts this test from its beginning, which means the worker-thread check
    // above runs there too.
    EXPECT_EXIT(Call("HandlerOnMainThread"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}
} // namespace

// The child process of the death test starts here as well, so it goes through the same start-up as
// the parent.
int main(int argc, char** argv)
{
    return RunScriptingTests(argc, argv);
}
