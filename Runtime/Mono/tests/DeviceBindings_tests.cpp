// The device and ad bindings as scripts use them, over the shell's keyboard,
// ad banners and interstitials (the iAd stand-in) and device services, with
// an application delegate whose game view and root controller the test
// owns. The application events reach the scripts through the dispatch the
// player loop runs, called here once per refresh.
#include "Classes/RegisterAotModules.h"
#include "Classes/ShellVersionFlags.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/VeltoView.h"
#include "Classes/UI/tests/ShellUITestSupport.h"
#include "Classes/Velto/AdFunctions.h"
#include "Classes/Velto/ApplicationEvents.h"
#include "Classes/Velto/DeviceServicesInstall.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/VeltoAppController.h"
#include "Host/Foundation/HostObject.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/ViewController.h"
#include "Host/UIKit/Window.h"
#include "Host/iAd/AdNetwork.h"
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoNativeSymbols.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/platform/ScriptDeviceServices.h"
#include "Runtime/core/utilities/HandleTable.h"
#include "Runtime/bindings/platform/ScriptKeyboardRecords.h"
#include "Runtime/bindings/platform/ScriptShellServices.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/platform/ios/input/LocationStore.h"
#include "Runtime/platform/ios/screen/ScreenManagerIPhone.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/loop/PlayerStartup.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/PlayerSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Shared by all tests of the suite. The probe assembly is compiled and loaded once, in
// SetUpTestSuite, so what the scripts keep in statics lasts from one test to the next unless
// TearDown drops it.
MonoManager* g_Manager = nullptr;

std::string ReadProbeSource()
{
    // The directory is a macro set by the build. If the file cannot be opened the function returns
    // an empty string, and the mistake shows up later, when the probe classes are looked up.
    std::ifstream in(std::string(VELTO_DEVICE_SCRIPTS_DIR) + "/DeviceProbe.cs");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The delegate with a game view and a root controller the test owns; it neither loads nor starts the engine.
class OwnedViewsAppController : public VeltoAppController
{
public:
    // Reports success without doing anything. Together with the two empty overrides below, this
    // keeps the application's life-cycle events from starting or pausing the engine.
    bool DidFinishLaunching(const nlohmann::json&) override { return true; }
    void DidBecomeActive() override {}
    void WillResignActive() override {}
    // The window and the view stay the fixture's property, and the delegate gets plain pointers to
    // them. The root controller is made here and belongs to the delegate. One view serves as both
    // game view and root view.
    void Use(HostUIKit::Window* window, VeltoView* view)
    {
        _window = window;
        _veltoView = view;
        _rootView = view;
        _rootController = std::make_unique<HostUIKit::ViewController>();
        _rootController->SetView(view);
    }
};

/// What a script's movie request reached.
struct MovieRequest
{
    std::string path;
    ColorRGBA32 colour{0, 0, 0, 0};
    // Starts at -1, which no request in these tests passes, so a mode that was not filled in
    // stands out.
    int controlMode = -1;
    int scalingMode = -1;
};
// Global because the movie hook is a plain function with no context argument. The test that uses
// it clears it first.
std::vector<MovieRequest> g_Movies;

/// The screen scripts convert banner fractions with: the pad's 1536 x 2048 pixels.
void PadScreenSize(int& width, int& height)
{
    width = 1536;
    height = 2048;
}

// Stands in for the movie player and answers true, which the script sees as the result of its
// request.
bool RecordMovie(const std::string& path, const ColorRGBA32& colour, int controlMode, int scalingMode)
{
    g_Movies.push_back({path, colour, controlMode, scalingMode});
    return true;
}

class DeviceBindings : public ShellUIFixture
{
protected:
    static void SetUpTestSuite()
    {
        // A failed compile leaves this function early, so no manager is created.
        ASSERT_TRUE(CompileTestAssembly("DeviceProbe.dll", {{"DeviceProbe.cs", ReadProbeSource()}}));
        g_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"DeviceProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(g_Manager); }

    // The order matters: screen and window first, then the delegate that refers to them, then the
    // shell services, and the pause state last. Everything global that is replaced here is saved
    // first, so TearDown can put it back.
    void SetUp() override
    {
        ShellUIFixture::SetUp();
        // A pad of 768 x 1024 points at scale 2, that is 1536 x 2048 pixels. The display surface
        // below and PadScreenSize repeat the pixel size, and the banner tests depend on the three
        // agreeing.
        UseDevice(true, 768.0f, 1024.0f, 2.0f);
        const HostUIKit::Screen& screen = HostUIKit::Screen::MainScreen();
        m_Window = std::make_unique<HostUIKit::Window>(screen.GetBounds());
        m_MainView = std::make_unique<VeltoView>(screen.GetBounds(), screen.GetScale());
        HostUIKit::Application::Shared().Launch(std::make_unique<OwnedViewsAppController>());
        // The cast holds because the line above has just launched this class as the delegate.
        static_cast<OwnedViewsAppController*>(GetAppController())->Use(m_Window.get(), m_MainView.get());
        m_Window->SetRootViewController(GetAppController()->rootViewController());
        m_Window->MakeKeyAndVisible();
        DisplayConnection* mainDisplay = DisplayManager::Instance().mainDisplay();
        mainDisplay->surface.targetW = 1536;
        mainDisplay->surface.targetH = 2048;

        // A copy, not a reference. The two install calls below overwrite the live tables, and
        // TearDown writes the copies back.
        m_SavedShell = GetScriptShellServices();
        m_SavedDevice = GetScriptDeviceServices();
        InstallAdShellServices();
        InstallDeviceShellServices();
        HostIAd::AdNetwork::Shared().ResetForTests();
        // An ad load completes on the third refresh after it is asked for. The tests count on this
        // when they call Refresh(2) and then Refresh(), or Refresh(3).
        HostIAd::AdNetwork::Shared().SetLoadRefreshes(3);
        // The player pauses only once it has its build settings.
        m_PreviousBuildSettings = GetManagerFromSlot(kBuildSettingsSlot);
        m_BuildSettings = CreateGameManagerFromCode(BuildSettings::GetClassIDStatic());
        SetManagerInSlot(kBuildSettingsSlot, m_BuildSettings);
        m_SavedHooks = GetPlayerSubsystemHooks();
        GetPlayerSubsystemHooks().getScreenSize = &PadScreenSize;
        // Each test starts with a running player, whatever the pause state was before.
        SetPlayerPause(kPlayerRunning);
    }

    void TearDown() override
    {
        // The probes hold their objects in script statics. These have to be let go before a
        // collection can finalize them.
        Call("AdProbe", "Drop");
        Call("KeyboardProbe", "Drop");
        // What the probes left to the collector goes now, while the shell is here.
        CollectUntil([] {
            return GetLiveBannerCount() == 0 && GetLiveInterstitialCount() == 0 && GetScriptKeyboardCount() == 0;
        });
        // Restored after the collection above, because the releases it drains still go through the
        // shell services installed for the test.
        GetScriptShellServices() = m_SavedShell;
        GetScriptDeviceServices() = m_SavedDevice;
        SetPlayerPause(kPlayerRunning);
        GetPlayerSubsystemHooks() = m_SavedHooks;
        // The slot gets its former manager back before this one is freed, so it does not point at
        // a destroyed object in between.
        SetManagerInSlot(kBuildSettingsSlot, m_PreviousBuildSettings);
        DestroyObjectAndFree(m_BuildSettings);
        KeyboardDelegate::Destroy();
        // The root controller goes with the delegate: the window lets go of it first.
        m_Window->SetRootViewController(nullptr);
        HostUIKit::Application::Shared().ResetForTests();
        DisplayManager::Destroy();
        // The view and window go last. The delegate and the display manager, which refer to them,
        // are gone by now.
        m_MainView.reset();
        m_Window.reset();
        ShellUIFixture::TearDown();
    }

    // Invokes a static method of a probe class and fails the test if an exception escapes from it.
    // The result is null for a void method, so Text and Flag check for that before they read it.
    static MonoObject* Call(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        // Value arguments are passed as pointers to the values and strings as the managed object
        // itself, which is how the Mono runtime expects them. That is why the tests keep their
        // numbers in local variables.
        MonoObject* exception = nullptr;
        MonoObject* result =
            InvokeStaticTestMethod(FindTestClass("VeltoTests", className), method, arguments.data(), &exception);
        EXPECT_EQ(exception, nullptr) << className << "." << method;
        return result;
    }
    static std::string Text(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        MonoObject* result = Call(className, method, arguments);
        // A null string becomes the word "null", which keeps it apart from an empty string in the
        // expected texts.
        return result != nullptr ? ScriptingStringToStdString(reinterpret_cast<MonoString*>(result)) : "null";
    }
    static bool Flag(const char* className, const char* method, std::vector<void*> arguments = {})
    {
        MonoObject* result = Call(className, method, arguments);
        // The boolean comes back boxed. A null result counts as false.
        return result != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(result)) != 0;
    }
    static MonoString* String(const char* text) { return CreateScriptingStringFromCString(text); }

    /// Collects, lets the finalizers run and drains their releases until done (at most five seconds).
    static bool CollectUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the first collection, so a state that is already reached
        // costs neither a collection nor a wait.
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            mono_gc_collect(mono_gc_max_generation());
            // Finalizers run on a thread of their own. The pause gives them time to queue their
            // releases, which the Refresh after it then runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Refresh();
        }
        // Asked once more, so reaching the condition in the last round still counts and running
        // out of time returns false.
        return done();
    }

    /// One refresh of the main run loop, then the loop's platform-events step.
    static void Refresh(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // The run loop comes first, so an event that the ad network raises in it is dispatched
            // to the scripts within the same refresh.
            HostUIKit::RunLoop::Main().RunOneRefresh();
            RunQueuedMainThreadReleases();
            DispatchManagedApplicationEvents();
        }
    }

    std::unique_ptr<HostUIKit::Window> m_Window;
    std::unique_ptr<VeltoView> m_MainView;
    ScriptShellServices m_SavedShell;
    ScriptDeviceServices m_SavedDevice;
    PlayerSubsystemHooks m_SavedHooks;
    GameManager* m_PreviousBuildSettings = nullptr;
    GameManager* m_BuildSettings = nullptr;
};

TEST_F(DeviceBindings, AScriptKeyboardOpensEditsAndClosesTheOneKeyboardOnScreen)
{
    MonoBoolean singleLine = 0;
    // The text gives active, done, cancelled and the keyboard's text, in that order. The steps
    // below change them one after another.
    EXPECT_EQ(Text("KeyboardProbe", "Open", {String("abc"), &singleLine}), "True,False,False,'abc'");
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->Active());
    Refresh();

    Call("KeyboardProbe", "Write", {String("typed")});
    EXPECT_EQ(keyboard->GetText(), "typed");
    // The user's Done closes the keyboard and keeps the text. The cancel further down also sets
    // done, but sets the cancelled flag with it.
    keyboard->TextInputDone();
    EXPECT_EQ(Text("KeyboardProbe", "Now"), "False,True,False,'typed'");

    // Opened again with the record's settings and no text; then cancelled.
    MonoBoolean active = 1;
    Call("KeyboardProbe", "SetActive", {&active});
    EXPECT_EQ(Text("KeyboardProbe", "Now"), "True,False,False,''");
    Refresh();
    keyboard->TextInputCancel();
    EXPECT_EQ(Text("KeyboardProbe", "Now"), "False,True,True,''");

    // Closing from the script counts as done as well, without the user having pressed anything.
    active = 0;
    Call("KeyboardProbe", "SetActive", {&active});
    EXPECT_FALSE(keyboard->Active());
    EXPECT_TRUE(keyboard->Done());
}

// A text field reads the keyboard's text on every repaint: while nothing is
// typed the reads give back one string and allocate nothing; typed text
// gives a new one.
TEST_F(DeviceBindings, RepeatedReadsOfAnUnchangedKeyboardTextShareOneString)
{
    MonoBoolean singleLine = 0;
    Text("KeyboardProbe", "Open", {String("same"), &singleLine});
    EXPECT_EQ(Text("KeyboardProbe", "SameTextTwice"), "True,0,same");
    // A write from the script counts as a change too. The reads after it must give the new text,
    // not the string kept from before.
    Call("KeyboardProbe", "Write", {String("other")});
    EXPECT_EQ(Text("KeyboardProbe", "SameTextTwice"), "True,0,other");
    EXPECT_EQ(Text("KeyboardProbe", "Now"), "True,False,False,'other'");
}

TEST_F(DeviceBindings, KeyboardObjectsShareTheKeyboardAndADestroyedOneAnswersNeutrally)
{
    MonoBoolean singleLine = 0;
    Text("KeyboardProbe", "Open", {String("first"), &singleLine});
    // The second object takes over the one keyboard on screen, so the first object now reads
    // "second" as well. There are two records all the same, one for each script object.
    EXPECT_EQ(Text("KeyboardProbe", "OpenSecond", {String("second")}), "True,second|True,False,False,'second'");
    EXPECT_EQ(GetScriptKeyboardCount(), 2u);

    // Its text and active state are gone with the record; the keyboard stays up.
    EXPECT_EQ(Text("KeyboardProbe", "DestroyFirst"), "False,False,False,''|True,True");
    EXPECT_EQ(GetScriptKeyboardCount(), 1u);
    // Destroying the first object removes its record and leaves alone the text that the second one
    // shows.
    EXPECT_EQ(KeyboardDelegate::Existing()->GetText(), "second");

    MonoBoolean hide = 1;
    // Hidden and shown again, so the check covers both directions and the next test finds the
    // input field visible.
    EXPECT_EQ(Text("KeyboardProbe", "HideInput", {&hide}), "True,True");
    hide = 0;
    EXPECT_EQ(Text("KeyboardProbe", "HideInput", {&hide}), "False,False");
}

TEST_F(DeviceBindings, AKeyboardHandleTheScriptMadeUpIsRefusedWithAnError)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(Text("KeyboardProbe", "MadeUpHandle"), "False,False,''");
    // Three reads through the invented handle give three errors, one each. The script gets neutral
    // values back and no exception.
    EXPECT_EQ(console.CountEntries("TouchScreenKeyboard: the keyboard handle 0x1234 names no live keyboard record"), 3);
}

TEST_F(DeviceBindings, BannerAndInterstitialLoadOnTheConfiguredRefreshAndTheirEventsReachScripts)
{
    Call("AdProbe", "Listen");
    EXPECT_EQ(Text("AdProbe", "Available"), "True,True,False");
    // A bottom banner: not loaded, hidden below the parent, its layout kept.
    EXPECT_EQ(Text("AdProbe", "CreateBanner", {std::vector<int>{0}.data(), std::vector<int>{1}.data()}),
              "False,False,1");
    MonoBoolean autoReload = 0;
    EXPECT_EQ(Text("AdProbe", "CreateInterstitial", {&autoReload}), "True,False");
    Refresh(2);
    // The three numbers count banner clicks, banner loads and interstitial loads. After two of the
    // three refreshes nothing has loaded yet. The third brings both ads at once.
    EXPECT_EQ(Text("AdProbe", "Events"), "0,0,0");
    Refresh();
    EXPECT_EQ(Text("AdProbe", "Events"), "0,1,1");
    EXPECT_TRUE(Flag("AdProbe", "InterstitialLoaded"));

    // Hidden, the banner lies below the screen; shown at the bottom, 66 points of 1024 high.
    const std::string hidden = Text("AdProbe", "Banner");
    // The first 13 characters are "True,False,0,": loaded, not visible, left edge at 0. The rest
    // of the text, with the position below the screen, is left unchecked.
    EXPECT_EQ(hidden.substr(0, 13), "True,False,0,") << hidden;
    MonoBoolean show = 1;
    Call("AdProbe", "ShowBanner", {&show});
    // In pixels at scale 2: the top edge is (1024 - 66) x 2 = 1916, the width 768 x 2 = 1536 and
    // the height 66 x 2 = 132.
    EXPECT_EQ(Text("AdProbe", "Banner"), "True,True,0,1916,1536,132,1");

    // A tap pauses the engine until the user closes the ad; then the click is heard once.
    std::string error;
    ASSERT_TRUE(HostIAd::AdNetwork::Shared().ClickBanner(false, error)) << error;
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    ASSERT_TRUE(HostIAd::AdNetwork::Shared().Dismiss(error)) << error;
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    // Closing the ad has raised the click event, but the scripts hear it when the next refresh
    // dispatches it.
    Refresh();
    EXPECT_EQ(Text("AdProbe", "Events"), "1,1,1");

    // The interstitial pauses while it shows; without auto-reload it is then dropped.
    Call("AdProbe", "ShowInterstitial");
    EXPECT_EQ(GetPlayerPause(), kPlayerPaused);
    ASSERT_TRUE(HostIAd::AdNetwork::Shared().Dismiss(error)) << error;
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_FALSE(Flag("AdProbe", "InterstitialLoaded"));
    Call("AdProbe", "ReloadInterstitial");
    // The reload takes the full three refreshes again, and the third number goes from 1 to 2.
    Refresh(3);
    EXPECT_TRUE(Flag("AdProbe", "InterstitialLoaded"));
    EXPECT_EQ(Text("AdProbe", "Events"), "1,1,2");
}

TEST_F(DeviceBindings, AnInterstitialThatCannotShowLeavesTheEngineRunning)
{
    ScriptingConsoleCapture console;
    MonoBoolean autoReload = 0;
    Text("AdProbe", "CreateInterstitial", {&autoReload});
    // Nothing has loaded yet, so this must fail with an error. Pausing here would leave the engine
    // stopped, with no ad whose closing could resume it.
    Call("AdProbe", "ShowInterstitial");
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    EXPECT_EQ(console.CountEntries("ADInterstitialAd: there is no loaded ad to show"), 1);

    // Shown, then freed while on screen: nothing is left to resume the engine but the free.
    Refresh(3);
    Call("AdProbe", "ShowInterstitial");
    ASSERT_EQ(GetPlayerPause(), kPlayerPaused);
    // Lets go of the object while its ad is on screen. Its finalizer queues the release, and the
    // collection loop runs it on the main thread, which frees the ad and resumes the player.
    Call("AdProbe", "Drop");
    EXPECT_TRUE(CollectUntil([] { return GetLiveInterstitialCount() == 0; }));
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
}

TEST_F(DeviceBindings, AFailedBannerLoadIsPrintedAndTheBannerLeavesTheScreen)
{
    ScriptingConsoleCapture console;
    Call("AdProbe", "Listen");
    // Has to be set before the banner is created, because creating it starts the load that is
    // meant to fail.
    HostIAd::AdNetwork::Shared().FailNext(HostIAd::kAdErrorInventoryUnavailable);
    Text("AdProbe", "CreateBanner", {std::vector<int>{0}.data(), std::vector<int>{0}.data()});
    MonoBoolean show = 1;
    Call("AdProbe", "ShowBanner", {&show});
    Refresh(3);
    EXPECT_TRUE(console.Printed("ADBannerView error: The operation couldn't be completed. Ad inventory unavailable\n"));
    const std::string failed = Text("AdProbe", "Banner");
    // The first 12 characters, "False,False,", say neither loaded nor visible. The banner had been
    // asked to show, so the failure took it off the screen.
    EXPECT_EQ(failed.substr(0, 12), "False,False,") << failed;
    EXPECT_EQ(Text("AdProbe", "Events"), "0,0,0");
    // The banner asks again; the script shows it again once it has an ad.
    Refresh(3);
    // Three further refreshes complete the banner's own second attempt. The script has not asked
    // for anything, and the load count still goes to 1.
    EXPECT_EQ(Text("AdProbe", "Events"), "0,1,0");
}

TEST_F(DeviceBindings, DestroyedAndMadeUpAdHandlesAreRefusedWithAnError)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(Text("AdProbe", "StaleAndMadeUpHandles"), "False,False|False,False,0");
    // Seven calls on dead handles give seven errors, one for each call, so none of them passes
    // silently.
    EXPECT_EQ(console.CountEntries("is not a live banner (destroyed or never made)"), 7);
    EXPECT_EQ(GetLiveBannerCount(), 0);
}

TEST_F(DeviceBindings, APhoneHasNoInterstitials)
{
    // Replaces the pad that SetUp chose. It has to come before the interstitial is created, since
    // availability depends on the device.
    UseDevice(false, 375.0f, 667.0f, 2.0f);
    ScriptingConsoleCapture console;
    MonoBoolean autoReload = 1;
    EXPECT_EQ(Text("AdProbe", "CreateInterstitial", {&autoReload}), "False,False");
    EXPECT_TRUE(console.Printed("ADInterstitialAd is not available.\n"));
    Call("AdProbe", "ShowInterstitial");
    Call("AdProbe", "ReloadInterstitial");
    // One refresh more than a load needs, so an interstitial that was loading after all would have
    // shown up by now.
    Refresh(4);
    EXPECT_FALSE(Flag("AdProbe", "InterstitialLoaded"));
    EXPECT_EQ(GetPlayerPause(), kPlayerRunning);
    // The missing feature is reported as printed text, not as an error, and the later calls on the
    // object stay quiet.
    EXPECT_EQ(console.CountErrors(), 0);
}

TEST_F(DeviceBindings, MovieRequestsReachThePlayerWithTheirColourInBytes)
{
    // Changes the live table. TearDown puts the saved copy back, so the recorder does not outlast
    // this test.
    GetScriptDeviceServices().playMovie = &RecordMovie;
    g_Movies.clear();
    // Red and green lie outside 0 to 1 on purpose. 1.2 is held at 255 and -0.5 at 0, while 0.5 x
    // 255 = 127.5 rounds up to 128.
    float r = 1.2f, g = -0.5f, b = 0.5f, a = 1.0f;
    int control = 2, scaling = 3;
    EXPECT_TRUE(Flag("DeviceProbe", "Movie", {String("intro.mp4"), &r, &g, &b, &a, &control, &scaling}));
    EXPECT_TRUE(Flag("DeviceProbe", "MovieDefaults", {String("other.mp4")}));
    Call("DeviceProbe", "OldMovies");
    // One request from Movie, one from MovieDefaults and two from OldMovies. ASSERT, because the
    // lines below index all four.
    ASSERT_EQ(g_Movies.size(), 4u);
    EXPECT_EQ(g_Movies[0].path, "intro.mp4");
    EXPECT_EQ(g_Movies[0].colour, ColorRGBA32(255, 0, 128, 255));
    EXPECT_EQ(g_Movies[0].controlMode, 2);
    EXPECT_EQ(g_Movies[0].scalingMode, 3);
    // With the optional arguments left out, the request arrives as opaque black with control mode
    // 0 and scaling mode 1.
    EXPECT_EQ(g_Movies[1].colour, ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(g_Movies[1].controlMode, 0);
    EXPECT_EQ(g_Movies[1].scalingMode, 1);
    EXPECT_EQ(g_Movies[2].colour, ColorRGBA32(255, 128, 0, 255));
    EXPECT_EQ(g_Movies[3].path, "http://127.0.0.1/clip.mp4");
    EXPECT_EQ(g_Movies[3].controlMode, 2);
    EXPECT_EQ(g_Movies[3].scalingMode, 1);
}

TEST_F(DeviceBindings, SettingsAndDeviceCallsReadTheStandIns)
{
    EXPECT_EQ(Text("DeviceProbe", "Settings"), "Test Device|iPad4,1|iPhone OS|8.1|19|19||||False");
    MonoBoolean canDarken = 0;
    EXPECT_EQ(Text("DeviceProbe", "Darken", {&canDarken}), "False");
    canDarken = 1;
    EXPECT_EQ(Text("DeviceProbe", "Darken", {&canDarken}), "True");

    ScriptingConsoleCapture console;
    // Made for this one step and released straight after it, since the fixture does not provide a
    // screen manager.
    CreateScreenManager();
    EXPECT_EQ(Text("DeviceProbe", "Orientation"), "1,True");
    ReleaseScreenManager();
    // The message appears twice, and nothing else is printed while the script runs its orientation
    // calls.
    EXPECT_EQ(console.Text(), std::string("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n") +
                                  "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");

    // Cleared so that the check below cannot match output of the orientation step.
    console.Clear();
    ResetLocationStoreForTests();
    // With the location service off the script reads zeros and gets a warning instead of an
    // exception.
    EXPECT_EQ(Text("DeviceProbe", "Location"), "0,0,0");
    EXPECT_TRUE(console.Printed("Location service updates are not enabled. Check Handheld.locationServiceStatus "
                                "before querying last location.\n"));

    // The indicator style is kept in the player settings, so the slot gets a fresh manager for
    // this step. Afterwards the former one goes back in before the fresh one is freed.
    GameManager* previous = GetManagerFromSlot(kPlayerSettingsSlot);
    GameManager* settings = CreateGameManagerFromCode(PlayerSettings::GetClassIDStatic());
    SetManagerInSlot(kPlayerSettingsSlot, settings);
    int style = 2;
    EXPECT_EQ(Text("DeviceProbe", "Indicator", {&style}), "2,False");
    SetManagerInSlot(kPlayerSettingsSlot, previous);
    DestroyObjectAndFree(settings);
}

TEST_F(DeviceBindings, TouchAndSampleIndicesOutsideTheFrameRaise)
{
    // The probe catches the exceptions and returns them as text, so none reaches Call, which would
    // fail the test. The three raised messages stand between counts of zero.
    EXPECT_EQ(Text("DeviceProbe", "Touches"),
              "0,0,VeltoException:Index out of bounds.,VeltoException:Index out of bounds.,"
              "VeltoException:Index out of bounds.,0");
}
TEST_F(DeviceBindings, BannersArePlacedByTheirTypeAndLayoutAndMovedByTheirTopEdge)
{
    // The pad's game view is 768 x 1024 points; a standard banner 768 x 66, a medium rectangle 300 x 250.
    struct Case
    {
        // 0 is the standard banner, 1 the medium rectangle. The standard one is as wide as the
        // view, so its left edge stays at 0 in every row.
        int type;
        int layout;
        float x;
        float y;
    } cases[] = {
        {0, 5, 0.0f, 958.0f / 1024.0f},            // right and bottom: a standard banner only knows bottom
        {0, 2, 0.0f, 0.0f},                        // vertical centre: a standard banner only knows top
        {1, 5, 468.0f / 768.0f, 774.0f / 1024.0f}, // bottom right
        {1, 10, 234.0f / 768.0f, 387.0f / 1024.0f},
        {1, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        void* banner = NewBanner(c.type, c.layout);
        ASSERT_NE(banner, nullptr);
        float x = -1.0f;
        float y = -1.0f;
        GetBannerPosition(banner, x, y);
        // Positions are fractions of the view, so a top edge beyond 1 lies below its lower border.
        // The banner is off screen before it is first shown.
        EXPECT_GT(y, 1.0f) << "a hidden banner lies below the view";
        SetBannerShown(banner, true);
        GetBannerPosition(banner, x, y);
        // For the medium rectangle, the right edge leaves 768 - 300 = 468 points and the bottom
        // 1024 - 250 = 774. Centred, it has half of each on the near side: 234 and 387.
        EXPECT_FLOAT_EQ(x, c.x) << c.type << " " << c.layout;
        EXPECT_FLOAT_EQ(y, c.y) << c.type << " " << c.layout;

        // Only the height counts: the top edge at the middle, centred across.
        MoveBannerTo(banner, 0.9f, 0.5f);
        GetBannerPosition(banner, x, y);
        EXPECT_FLOAT_EQ(x, c.type == 0 ? 0.0f : 234.0f / 768.0f);
        EXPECT_FLOAT_EQ(y, 0.5f);
        FreeBanner(banner);
    }
    EXPECT_EQ(GetLiveBannerCount(), 0);
}

TEST_F(DeviceBindings, AnEventRaisedSeveralTimesBetweenTwoFramesIsHeardOnce)
{
    Call("AdProbe", "Listen");
    // The event is a flag, not a counter, so setting it twice before a refresh leaves a single
    // call for the scripts.
    SetApplicationEventFlag(kManagedBannerWasLoaded);
    SetApplicationEventFlag(kManagedBannerWasLoaded);
    SetApplicationEventFlag(kManagedBannerWasClicked);
    Refresh();
    EXPECT_EQ(Text("AdProbe", "Events"), "1,1,0");
    EXPECT_FALSE(IsApplicationEventFlagSet(kManagedBannerWasLoaded));
    // The dispatch cleared the flags, so a second refresh must not deliver the same events again.
    Refresh();
    EXPECT_EQ(Text("AdProbe", "Events"), "1,1,0");
}

TEST_F(DeviceBindings, PlatformObjectWrappersReadTheirObjectsThroughTheShellsEntriesAndLetGoWhenCollected)
{
    // The entries as the shell registers them: by name, from its native list.
    size_t entryCount = 0;
    const NativeEntry* entries = GetNativeEntryList(entryCount);
    std::set<std::string> listed;
    for (size_t i = 0; i < entryCount; ++i)
    {
        listed.insert(entries[i].name);
        // An entry may be listed without a function. Its name still counts for the check below,
        // but there is nothing to register.
        if (entries[i].function != nullptr)
            RegisterMonoNativeSymbol(entries[i].name, entries[i].function);
    }
    std::istringstream imports(Text("PlatformObjectProbe", "InternalImports"));
    int importCount = 0;
    for (std::string name; std::getline(imports, name); ++importCount)
        EXPECT_TRUE(listed.count(name)) << "the engine module imports " << name << ", which the shell does not list";
    // The loop above would also pass if the probe returned no names at all. The fixed count rules
    // that out.
    EXPECT_EQ(importCount, 6);

    struct Case
    {
        int code;
        const char* description;
        std::optional<std::string> reason;
        const char* notification;
        const char* expected;
    };
    // The second row covers text outside ASCII, a missing reason, which comes back as "null", and
    // an empty name. Its literal is split before the "d" because a hex escape takes in every hex
    // digit that follows it.
    const Case cases[] = {
        {-1009, "The Internet connection appears to be offline.", std::string("No route"), "DidEnterBackground",
         "-1009|The Internet connection appears to be offline.|No route|DidEnterBackground|True,True"},
        {7, "Zo\xC3\xAB: \xC5\x81\xC3\xB3" "d\xC5\xBA", std::nullopt, "",
         "7|Zo\xC3\xAB: \xC5\x81\xC3\xB3" "d\xC5\xBA|null||True,True"},
    };
    for (const Case& c : cases)
    {
        auto* error = new HostFoundation::HostError(c.code, c.description, c.reason);
        auto* notification = new HostFoundation::HostNotification(c.notification);
        // The script receives the object's address as a value, so the call needs a variable that
        // holds the pointer and passes that variable's address.
        void* errorHandle = error;
        void* notificationHandle = notification;
        EXPECT_EQ(Text("PlatformObjectProbe", "Wrap", {&errorHandle, &notificationHandle}), c.expected);
        // The test's own retain from creating the object, plus the one the managed wrapper took.
        EXPECT_EQ(error->GetRetainCount(), 2) << "the wrapper holds one retain";
        EXPECT_EQ(notification->GetRetainCount(), 2);
        Call("PlatformObjectProbe", "Drop");
        // The counts can be read throughout, because the test's own retain keeps both objects
        // alive until it releases them below.
        EXPECT_TRUE(CollectUntil([&] { return error->GetRetainCount() == 1 && notification->GetRetainCount() == 1; }))
            << "the finalizers release: " << error->GetRetainCount() << ", " << notification->GetRetainCount();
        error->Release();
        notification->Release();
    }
}

TEST(ScriptHandles, AReleasedHandleStaysRefusedWhenItsSlotIsReusedAndTablesKeepApart)
{
    HandleTable banners;
    HandleTable keyboards;
    int first = 1;
    int second = 2;
    void* handle = banners.Add(&first);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(banners.Resolve(handle), &first);
    // A handle means something only to the table that issued it. Another table answers null for
    // it.
    EXPECT_EQ(keyboards.Resolve(handle), nullptr);
    EXPECT_EQ(banners.Remove(handle), &first);
    void* reused = banners.Add(&second);
    // The freed slot is used again, but under a different handle. Without that, the old handle
    // would now resolve to `second`.
    EXPECT_NE(reused, handle);
    EXPECT_EQ(banners.Resolve(handle), nullptr);
    EXPECT_EQ(banners.Remove(handle), nullptr);
    EXPECT_EQ(banners.Resolve(reused), &second);
    // Zero, small numbers and the address of a live object are all refused. Resolve answers null
    // for a value the table did not issue, even a valid pointer.
    for (std::uintptr_t madeUp : {std::uintptr_t(0), std::uintptr_t(1), std::uintptr_t(0x1234),
                                  reinterpret_cast<std::uintptr_t>(&second)})
        EXPECT_EQ(banners.Resolve(reinterpret_cast<void*>(madeUp)), nullptr) << madeUp;
    // A null object gets no handle and takes no slot, so the live count stays at 1, for `second`.
    EXPECT_EQ(banners.Add(nullptr), nullptr);
    EXPECT_EQ(banners.GetLiveCount(), 1u);
}
} // namespace
