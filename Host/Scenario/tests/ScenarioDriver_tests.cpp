#include "Host/Scenario/ScenarioDriver.h"

#include "Host/CoreLocation/InjectedLocation.h"
#include "Host/CoreLocation/LocationInput.h"
#include "Host/CoreMotion/InjectedMotion.h"
#include "Host/CoreMotion/MotionInput.h"
#include "Host/GameController/Controller.h"
#include "Host/GameController/ControllerInput.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/Window.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace HostScenario
{
namespace
{
using namespace HostUIKit;

// Every arrival, as "<refresh> <what>".
class Journal
{
public:
    // The refresh is read at the moment of arrival, not taken from the event, so an event that
    // fires late shows up under the later number.
    void Add(const std::string& what)
    {
        m_Lines.push_back(std::to_string(RunLoop::Main().GetRefreshCount()) + " " + what);
    }
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    std::vector<std::string> m_Lines;
};

class TestDelegate : public ApplicationDelegate
{
public:
    explicit TestDelegate(Journal& journal) : m_Journal(journal) {}
    bool DidFinishLaunching(const nlohmann::json&) override { return true; }
    void DidBecomeActive() override { m_Journal.Add("active"); }
    void WillResignActive() override { m_Journal.Add("resign"); }
    void DidEnterBackground() override { m_Journal.Add("background"); }
    void WillEnterForeground() override { m_Journal.Add("foreground"); }
    void DidReceiveMemoryWarning() override { m_Journal.Add("memory-warning"); }
    void WillTerminate() override { m_Journal.Add("terminate"); }
    bool OpenURL(const std::string& url, const std::string& source, const nlohmann::json&) override
    {
        m_Journal.Add("open-url " + url + " from " + source);
        return true;
    }

private:
    Journal& m_Journal;
};

// Journals touches in the view's own coordinates. The fixture places the view at y 100 in the
// window, so a scenario touch at 10,120 is noted as 10,20.
class TestView : public View
{
public:
    TestView(const Rect& frame, Journal& journal) : View(frame), m_Journal(journal) {}
    void TouchesBegan(const TouchSet& touches, const TouchEvent&) override { Note("began", touches); }
    void TouchesMoved(const TouchSet& touches, const TouchEvent&) override { Note("moved", touches); }
    void TouchesEnded(const TouchSet& touches, const TouchEvent&) override { Note("ended", touches); }
    void TouchesCancelled(const TouchSet& touches, const TouchEvent&) override { Note("cancelled", touches); }

private:
    void Note(const char* phase, const TouchSet& touches)
    {
        // Adds one line per touch in the set, so fingers delivered together would appear as
        // separate entries.
        for (const Touch* touch : touches)
        {
            const Point at = touch->LocationInView(this);
            std::ostringstream text;
            text << "touch " << phase << ' ' << at.x << ',' << at.y << " taps " << touch->tapCount;
            m_Journal.Add(text.str());
        }
    }
    Journal& m_Journal;
};

class TestResponder : public TextInputResponder
{
public:
    explicit TestResponder(Journal& journal) : m_Journal(journal) {}
    void InsertText(const std::string& utf8) override { m_Journal.Add("text " + utf8); }
    void DeleteBackward() override { m_Journal.Add("backspace"); }
    void InsertReturn() override { m_Journal.Add("return"); }

private:
    Journal& m_Journal;
};

// Pumped after the driver: notes what the sensor, location and controller
// stand-ins hold whenever it changes.
class StateProbe : public EventSource
{
public:
    explicit StateProbe(Journal& journal) : m_Journal(journal) {}
    void PumpEvents(uint64_t) override
    {
        std::ostringstream state;
        state << "gyro " << HostCoreMotion::InjectedGyroscopeAvailable() << ' '
              << HostCoreMotion::CurrentRotationRate().x;
        // The location is left out until one has been injected, and so is the pad below until one
        // is connected. The state text therefore grows as the scenario goes on.
        if (auto location = HostCoreLocation::LatestInjectedLocation())
            state << " at " << location->coordinate.latitude << ',' << location->coordinate.longitude;
        const HostGameController::ControllerList pads = HostGameController::Controller::Controllers();
        if (!pads.empty())
            state << " pad " << pads[0]->GetVendorName() << " A " << pads[0]->GetGamepad().buttonA.value;
        // Only a changed state is journaled; otherwise each refresh would add a line and bury the
        // events under test. m_Last starts empty, so the first pump always writes one.
        if (state.str() != m_Last)
        {
            m_Last = state.str();
            m_Journal.Add(m_Last);
        }
    }

private:
    Journal& m_Journal;
    std::string m_Last;
};

// Clears the singletons these tests touch. Scenario services and the screenshot handler are not
// among them, so a test that sets one must remove it itself.
void ResetStandIns()
{
    RunLoop::Main().ResetForTests();
    Application::Shared().ResetForTests();
    TouchInjector::Shared().ResetForTests();
    NotificationCenter::Default().Reset();
    Screen::ResetForTests();
    Device::Current().SetOrientation(kOrientationPortrait);
    SetHardwareKeyHandler(nullptr);
    SetFirstResponder(nullptr);
    HostCoreMotion::ResetMotionInput();
    HostCoreLocation::ResetLocationInput();
    HostGameController::ResetControllerInput();
}

class ScenarioDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first, so that state left by an earlier test cannot leak in and the refresh count
        // starts again for the journal.
        ResetStandIns();
        RunLoop::Main().SetClock(RunLoop::Clock::Virtual);
        m_Window.AddSubview(&m_View);
        m_Window.MakeKeyAndVisible();
        // Launching journals "active" at refresh 0 before the loop has run, which is why the
        // expected lists begin with "0 active".
        Application::Shared().Launch(std::make_unique<TestDelegate>(m_Journal));
        SetHardwareKeyHandler([this](const std::string& key, bool down) {
            m_Journal.Add(std::string(down ? "key-down " : "key-up ") + key);
        });
        SetFirstResponder(&m_Responder);
        Device::Current().BeginGeneratingOrientationNotifications();
        NotificationCenter& center = NotificationCenter::Default();
        // The fixture itself is the observer key, and the callbacks capture it; the reset in
        // TearDown drops them while the fixture still exists.
        center.AddObserver(this, kDeviceOrientationDidChangeNotification, [this](const Notification&) {
            m_Journal.Add("orientation " + std::to_string(Device::Current().GetOrientation()));
        });
        center.AddObserver(this, kScreenDidConnectNotification, [this](const Notification& note) {
            // The notification carries the screen as an untyped pointer, so the cast relies on
            // these two notifications being posted with a Screen as their object.
            const Screen* screen = static_cast<const Screen*>(note.object);
            std::ostringstream text;
            text << "screen connected " << screen->GetName() << ' ' << screen->GetBounds().size.width << 'x'
                 << screen->GetBounds().size.height;
            m_Journal.Add(text.str());
        });
        center.AddObserver(this, kScreenDidDisconnectNotification, [this](const Notification& note) {
            m_Journal.Add("screen disconnected " + static_cast<const Screen*>(note.object)->GetName());
        });
    }

    void TearDown() override
    {
        // Pairs with the Begin call in SetUp.
        Device::Current().EndGeneratingOrientationNotifications();
        ResetStandIns();
    }

    // A refused text fails the test with the parser's message but does not stop it; the scenario
    // returned is then empty.
    Scenario Parse(const std::string& text)
    {
        Scenario scenario;
        std::string error;
        EXPECT_TRUE(ParseScenario(text, "scenario.txt", scenario, error)) << error;
        return scenario;
    }

    // Refreshes until the loop stops, at most `limit` of them.
    void RunUntilStopped(uint64_t limit)
    {
        // The limit is compared with the loop's total refresh count, not with the refreshes run by
        // this call: RunUntilStopped(12) after refresh 10 runs two more.
        while (!RunLoop::Main().IsStopped() && RunLoop::Main().GetRefreshCount() < limit)
            RunLoop::Main().RunOneRefresh();
    }

    testsupport::LogCapture m_Log;
    // Declared ahead of the view and the responder, which keep references to it, so it is
    // destroyed after them.
    Journal m_Journal;
    Window m_Window{Rect{{0.0f, 0.0f}, {375.0f, 667.0f}}};
    TestView m_View{Rect{{0.0f, 100.0f}, {375.0f, 567.0f}}, m_Journal};
    TestResponder m_Responder{m_Journal};
};

TEST_F(ScenarioDriverTest, EventsReachTheStandInsAtTheirRefresh)
{
    ScenarioDriver driver(Parse(R"(# every kind of input, refresh by refresh
0 touch-begin 1 10 120
2 touch-move 1 15 125
2 touch-end 1 15 125
3 resign
3 key-down "left shift"
4 key-up "left shift"
4 text "hi there"
4 backspace
4 return
5 background
6 foreground
6 activate
7 memory-warning
7 open-url velto://level/2 com.example.app
8 rotate landscape-left
9 screen-connect TV 960 540 1
10 screen-disconnect TV
11 pad-connect 0 "Velto Pad" extended
11 pad buttonA 0 1
12 sensors on on
12 gyro 0.5 0 0
12 location 48.5 2.25 35 5 10
every 2 from 13 to 17 tap 2 100 200
14 touch-begin 3 50 150
14 touch-cancel 3
20 quit
20 memory-warning
)"));
    // Counts events, not lines: the repeated tap alone gives three repeats of a begin and an end,
    // six events.
    const size_t total = driver.GetScenario().events.size();
    driver.AddToRunLoop();
    // Added to the loop after the driver, so it sees the state once a refresh's events have fired.
    // The pad is connected and its button pressed at refresh 11, and the probe reports both in one
    // line.
    StateProbe probe(m_Journal);
    RunLoop::Main().AddEventSource(&probe);
    RunUntilStopped(100);

    // The quit at 20 takes the delegate through resign and background before terminate. A plain
    // terminate event, tested below, journals only the terminate.
    const std::vector<std::string> expected = {
        "0 active", // the launch, before the loop runs
        "0 touch began 10,20 taps 1",
        "0 gyro 0 0", // the probe runs after the driver
        "2 touch moved 15,25 taps 1",
        "2 touch ended 15,25 taps 1",
        "3 resign",
        "3 key-down left shift",
        "4 key-up left shift",
        "4 text hi there",
        "4 backspace",
        "4 return",
        "5 background",
        "6 foreground",
        "6 active",
        "7 memory-warning",
        "7 open-url velto://level/2 from com.example.app",
        "8 orientation 3",
        "9 screen connected TV 960x540",
        "10 screen disconnected TV",
        "11 gyro 0 0 pad Velto Pad A 1",
        "12 gyro 1 0.5 at 48.5,2.25 pad Velto Pad A 1",
        "13 touch began 100,100 taps 1",
        "13 touch ended 100,100 taps 1",
        "14 touch began 50,50 taps 1",
        "14 touch cancelled 50,50 taps 1",
        // Two refreshes apart at the same place: the taps count up.
        "15 touch began 100,100 taps 2",
        "15 touch ended 100,100 taps 2",
        "17 touch began 100,100 taps 3",
        "17 touch ended 100,100 taps 3",
        "20 resign",
        "20 background",
        "20 terminate",
    };
    // Refreshes count from 0, so stopping during refresh 20 leaves a count of 21. The one event
    // not fired is the memory-warning that follows quit in the same refresh.
    EXPECT_EQ(m_Journal.Lines(), expected);
    // The quit stopped the loop in its refresh; what follows it never ran.
    EXPECT_EQ(RunLoop::Main().GetRefreshCount(), 21u);
    EXPECT_EQ(driver.GetFiredCount(), total - 1);
    EXPECT_FALSE(driver.IsFinished());
    // None of these events was late or lacked a target, so nothing may have been logged.
    EXPECT_EQ(m_Log.Count(), 0u);
}

// Stopping the loop must hold back the remaining events, even those due in the same refresh,
// without losing them.
TEST_F(ScenarioDriverTest, TerminateStopsTheLoopAndLeftoversFireLaterIfItRunsOn)
{
    ScenarioDriver driver(Parse("2 terminate\n2 key-down a\n4 key-up a\n"));
    driver.AddToRunLoop();
    RunUntilStopped(50);
    EXPECT_EQ(m_Journal.Lines(), (std::vector<std::string>{"0 active", "2 terminate"}));
    // Refreshes 0, 1 and 2 have run; the limit of 50 was not what ended the loop.
    EXPECT_EQ(RunLoop::Main().GetRefreshCount(), 3u);

    // A test that keeps pumping gets the rest, the late key with a warning.
    RunLoop::Main().RunOneRefresh();
    // RunOneRefresh works on a stopped loop. The first extra refresh is number 3, where the
    // key-down due at 2 fires late; the second is number 4, where the key-up is on time and adds
    // no warning.
    RunLoop::Main().RunOneRefresh();
    EXPECT_EQ(m_Journal.Lines(),
              (std::vector<std::string>{"0 active", "2 terminate", "3 key-down a", "4 key-up a"}));
    EXPECT_TRUE(driver.IsFinished());
    EXPECT_TRUE(m_Log.Contains("scenario.txt:2: 1 event(s) due from refresh 2 fire late, at refresh 3"));
}

// A driver need not be in the loop from the start: what it missed fires at its first pump, in
// order.
TEST_F(ScenarioDriverTest, ADriverAddedLateFiresOverdueEventsWithAWarning)
{
    // Runs refreshes 0 to 4, so the driver added below is first pumped at refresh 5.
    for (int i = 0; i < 5; ++i)
        RunLoop::Main().RunOneRefresh();
    {
        // The inner scope destroys the driver while its last event, due at refresh 9, is still
        // pending.
        ScenarioDriver driver(Parse("0 key-down a\n2 key-up a\n7 key-down b\n9 key-up b\n"));
        driver.AddToRunLoop();
        for (int i = 0; i < 3; ++i)
            RunLoop::Main().RunOneRefresh();
        EXPECT_EQ(m_Journal.Lines(),
                  (std::vector<std::string>{"0 active", "5 key-down a", "5 key-up a", "7 key-down b"}));
        // Overdue events share one warning. It gives their number, the line and due refresh of the
        // first of them, and the refresh at which they fired.
        EXPECT_TRUE(m_Log.Contains("scenario.txt:1: 2 event(s) due from refresh 0 fire late, at refresh 5"));
    }
    // The destroyed driver left the loop: nothing more arrives.
    for (int i = 0; i < 3; ++i)
        RunLoop::Main().RunOneRefresh();
    // The three refreshes above are 8, 9 and 10, so the key-up due at 9 would have added a fifth
    // line had the driver still been pumped.
    EXPECT_EQ(m_Journal.Lines().size(), 4u);
}

// An event the parser accepts can still find no target at run time. That gives a warning naming
// its line, and the events after it still fire.
TEST_F(ScenarioDriverTest, EventsWithNothingToActOnAreReported)
{
    // A basic pad lacks thumbsticks; slot 3 holds nothing.
    ScenarioDriver driver(Parse("0 pad-connect 0 Basic\n1 pad leftThumbstick.x 0 0.5\n1 pad buttonB 3 1\n"));
    driver.AddToRunLoop();
    RunUntilStopped(3);
    EXPECT_TRUE(m_Log.Contains("scenario.txt:2: pad leftThumbstick.x: no controller in slot 0 takes that element"));
    EXPECT_TRUE(m_Log.Contains("scenario.txt:3: pad buttonB: no controller in slot 3 takes that element"));
    // Exactly two warnings: connecting the pad succeeds quietly.
    EXPECT_EQ(m_Log.Count(), 2u);
}
// Covers a line that is handled, one its handler refuses, and one whose service has no handler.
// The last still parses, because service names are looked up only when the event fires.
TEST_F(ScenarioDriverTest, ServiceLinesReachTheirRegisteredHandler)
{
    std::vector<std::string> seen;
    RegisterScenarioService("toy", [&seen](std::span<const std::string> words, std::string& error) {
        // The first word is the verb, as the service name has already been taken off.
        if (words[0] == "refuse")
        {
            error = "refused as asked";
            return false;
        }
        std::string line;
        for (const std::string& word : words)
            line += (line.empty() ? "" : " ") + word;
        seen.push_back(line);
        return true;
    });
    ScenarioDriver driver(Parse("0 service toy ping 1 \"two words\"\n1 service toy refuse\n1 service other go\n"));
    driver.AddToRunLoop();
    RunUntilStopped(3);
    // The handler captures the local `seen` by reference and the registry outlives this test, so
    // it has to be removed before the function returns.
    RegisterScenarioService("toy", nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"ping 1 two words"}));
    EXPECT_TRUE(m_Log.Contains("scenario.txt:2: service toy refuse: refused as asked"));
    EXPECT_TRUE(m_Log.Contains("scenario.txt:3: service other go: no service 'other' takes scenario lines in this player"));
    EXPECT_EQ(m_Log.Count(), 2u);
}

// Checks that each {refresh} in a file name is replaced, also when it occurs twice, with the
// refresh at which that repeat fires.
TEST_F(ScenarioDriverTest, ScreenshotsGoToThePlayersHandlerWithTheirRefreshInTheName)
{
    ScenarioDriver driver(Parse("every 3 from 1 to 7 screenshot \"shot {refresh}-{refresh}.png\"\n"
                                "8 screenshot refuse.png\n"));
    std::vector<std::string> paths;
    SetScenarioScreenshotHandler([&paths](const std::string& path, std::string& error) {
        if (path == "refuse.png")
        {
            error = "the main display presented no frame";
            return false;
        }
        // Stores the loop's own refresh beside the path, so the comparison proves both when the
        // shot was taken and which number went into its name.
        paths.push_back(std::to_string(RunLoop::Main().GetRefreshCount()) + " " + path);
        return true;
    });
    EXPECT_TRUE(ScenarioTakesScreenshots(driver.GetScenario()));
    driver.AddToRunLoop();
    RunUntilStopped(10);
    // Needed both because the handler refers to the local `paths` and because the second half of
    // the test wants no handler set.
    SetScenarioScreenshotHandler(nullptr);
    EXPECT_EQ(paths, (std::vector<std::string>{"1 shot 1-1.png", "4 shot 4-4.png", "7 shot 7-7.png"}));
    EXPECT_TRUE(m_Log.Contains("scenario.txt:2: screenshot refuse.png: the main display presented no frame"));

    // Without a handler (a player that keeps no frames) each is a warning.
    ScenarioDriver later(Parse("0 screenshot late.png\n"));
    // The loop stands at refresh 10 by now, so this event is overdue and fires at the driver's
    // first pump. The earlier driver has nothing left to fire.
    later.AddToRunLoop();
    RunUntilStopped(12);
    EXPECT_TRUE(m_Log.Contains("scenario.txt:1: screenshot late.png: this player takes no screenshots"));
    EXPECT_FALSE(ScenarioTakesScreenshots(Parse("0 activate\n")));
}

} // namespace
} // namespace HostScenario
