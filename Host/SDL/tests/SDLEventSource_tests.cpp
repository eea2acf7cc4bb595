/*
 * Checks the event source and the key names by feeding in SDL events and recording what comes out
 * at the UIKit and GameController end. The fixture sets up a dummy-driver SDL window, an event
 * source bound to it, and a key window whose view logs its touches. Most tests build an SDL_Event
 * by hand and pass it straight to HandleEvent. The screen saver and controller tests go through
 * PumpEvents instead, because they depend on its per-refresh work or on events that SDL itself
 * queues.
 */
#include "Host/GameController/Controller.h"
#include "Host/GameController/ControllerInput.h"
#include "Host/SDL/SDLEventSource.h"
#include "Host/SDL/SDLKeyNames.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/Window.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace HostUIKit;
using HostSDL::SDLEventSource;

namespace
{
struct Seen
{
    std::string call;
    Point location;
    // How many touches the event carried, counting one that is just ending: lifting the last
    // finger records 1.
    size_t allTouches;
};

class RecordingView : public View
{
public:
    // Multiple touch is switched on for the test that holds two fingers down at once.
    RecordingView(const Rect& frame, std::vector<Seen>& log) : View(frame), m_Log(log) { multipleTouchEnabled = true; }
    void TouchesBegan(const TouchSet& t, const TouchEvent& e) override { Record("began", t, e); }
    void TouchesMoved(const TouchSet& t, const TouchEvent& e) override { Record("moved", t, e); }
    void TouchesEnded(const TouchSet& t, const TouchEvent& e) override { Record("ended", t, e); }
    void TouchesCancelled(const TouchSet& t, const TouchEvent& e) override { Record("cancelled", t, e); }

private:
    void Record(const char* call, const TouchSet& t, const TouchEvent& e)
    {
        // Logs one entry per callback with the position of the first touch only, which is enough
        // while each injected event changes a single finger. The null view asks for window
        // coordinates.
        m_Log.push_back({call, t[0]->LocationInView(nullptr), e.allTouches.size()});
    }
    std::vector<Seen>& m_Log;
};

// Writes down the life-cycle calls in order. Going to the background and coming back are not
// recorded.
class RecordingDelegate : public ApplicationDelegate
{
public:
    explicit RecordingDelegate(std::vector<std::string>& calls) : m_Calls(calls) {}
    bool DidFinishLaunching(const nlohmann::json&) override { return true; }
    void DidBecomeActive() override { m_Calls.push_back("active"); }
    void WillResignActive() override { m_Calls.push_back("resign"); }
    void WillTerminate() override { m_Calls.push_back("terminate"); }

private:
    std::vector<std::string>& m_Calls;
};

// SDL's dummy video driver gives a real window object without a display.
class SDLEvents : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        // Must come before the video subsystem starts, because SDL chooses its driver at that
        // point.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // 750x1334 pixels over the 375x667-point key window.
        sdlWindow = SDL_CreateWindow("test", 0, 0, 750, 1334, 0);
        ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
        // Bound to this window, the source takes its size for scaling whichever window id an event
        // carries.
        source = std::make_unique<SDLEventSource>(sdlWindow);
        ASSERT_TRUE(source->IsStarted());
        window = std::make_unique<Window>(Rect{{0, 0}, {375, 667}});
        view = std::make_unique<RecordingView>(Rect{{0, 0}, {375, 667}}, touches);
        window->AddSubview(view.get());
        // From here on the key window's 375x667 points set the scale, so pixel positions are
        // halved on both axes.
        window->MakeKeyAndVisible();
    }
    void TearDown() override
    {
        view.reset();
        window.reset();
        // The source holds a raw pointer to the SDL window and calls SDL as it is destroyed, so it
        // goes first. Video is still running at this point, so its destructor does not shut SDL
        // down altogether.
        source.reset();
        // TearDown also runs after a SetUp that failed part way, when there may be no window.
        if (sdlWindow)
            SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Controller state is shared by the whole process and would otherwise carry over into the
        // next test.
        HostGameController::ResetControllerInput();
        UIKitTest::TearDown();
    }
    // Motion and button events lie in different members of SDL's event union, so each type fills
    // its own. Passing SDL_TOUCH_MOUSEID as `which` marks a mouse event that SDL made from a
    // touch.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION)
        {
            event.motion.which = which;
            event.motion.windowID = SDL_GetWindowID(sdlWindow);
            event.motion.x = x;
            event.motion.y = y;
        }
        else
        {
            event.button.which = which;
            event.button.windowID = SDL_GetWindowID(sdlWindow);
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        source->HandleEvent(event);
    }
    // A nonzero `repeat` stands for the auto-repeat of a key that is held down.
    void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        source->HandleEvent(event);
    }
    // No window id is filled in, since HandleWindowEvent reads only the kind of event.
    void WindowEvent(Uint8 what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        source->HandleEvent(event);
    }

    SDL_Window* sdlWindow = nullptr;
    std::unique_ptr<SDLEventSource> source;
    std::unique_ptr<Window> window;
    std::unique_ptr<RecordingView> view;
    std::vector<Seen> touches;
};

TEST(SDLKeyNames, MapToTheEnginesLowerCaseNames)
{
    // The cases cover each way through the lookup: both ends of the letters and digits,
    // punctuation named by its character, names from the table, and codes that give "".
    const std::vector<std::pair<SDL_Keycode, std::string>> cases = {
        {SDLK_a, "a"},          {SDLK_z, "z"},           {SDLK_0, "0"},           {SDLK_9, "9"},
        {SDLK_SPACE, "space"},  {SDLK_RETURN, "return"}, {SDLK_ESCAPE, "escape"}, {SDLK_BACKSPACE, "backspace"},
        {SDLK_TAB, "tab"},      {SDLK_UP, "up"},         {SDLK_DOWN, "down"},     {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"},  {SDLK_LSHIFT, "left shift"}, {SDLK_RSHIFT, "right shift"},
        {SDLK_LCTRL, "left ctrl"}, {SDLK_RCTRL, "right ctrl"}, {SDLK_LALT, "left alt"}, {SDLK_RALT, "right alt"},
        {SDLK_F1, "f1"},        {SDLK_F12, "f12"},       {SDLK_F15, "f15"},       {SDLK_KP_0, "[0]"},
        {SDLK_KP_PLUS, "[+]"},  {SDLK_KP_ENTER, "enter"}, {SDLK_PAGEUP, "page up"}, {SDLK_DELETE, "delete"},
        {SDLK_COMMA, ","},      {SDLK_LEFTBRACKET, "["}, {SDLK_BACKQUOTE, "`"},
        // Keys the engine has no name for.
        {SDLK_PERCENT, ""},     {SDLK_F16, ""},          {SDLK_VOLUMEUP, ""},
    };
    for (const auto& [key, name] : cases)
        EXPECT_EQ(HostSDL::KeyNameForSDLKey(key), name) << "SDL key " << key;
}

TEST_F(SDLEvents, LeftMouseButtonIsOneFingerInPoints)
{
    Mouse(SDL_MOUSEMOTION, 10, 10); // no button held: nothing
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEMOTION, 120, 240);
    Mouse(SDL_MOUSEBUTTONUP, 140, 260);
    // Exactly three entries show that the motion before the press left no trace.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].call, "began");
    // Pixel 100,200 becomes point 50,100. Likewise 240 becomes 120 for the move and 140 becomes 70
    // for the end.
    EXPECT_FLOAT_EQ(touches[0].location.x, 50.0f);
    EXPECT_FLOAT_EQ(touches[0].location.y, 100.0f);
    EXPECT_EQ(touches[1].call, "moved");
    EXPECT_FLOAT_EQ(touches[1].location.y, 120.0f);
    EXPECT_EQ(touches[2].call, "ended");
    EXPECT_FLOAT_EQ(touches[2].location.x, 70.0f);
    // SDL's mouse made from touches is not a second finger.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(touches.size(), 3u);
}

TEST_F(SDLEvents, TouchFingersKeepTheirIdentity)
{
    // The touch device is the same throughout, so only the finger id tells the two fingers apart.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        source->HandleEvent(event);
    };
    finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f);
    finger(SDL_FINGERMOTION, 0, 0.5f, 0.6f);
    finger(SDL_FINGERUP, 1, 0.25f, 0.75f);
    finger(SDL_FINGERUP, 0, 0.5f, 0.6f);
    ASSERT_EQ(touches.size(), 5u);
    // A quarter of the 375-point width.
    EXPECT_FLOAT_EQ(touches[1].location.x, 93.75f);
    // The first finger is still down when the second one lands.
    EXPECT_EQ(touches[1].allTouches, 2u);
    EXPECT_EQ(touches[2].call, "moved");
    EXPECT_EQ(touches[4].allTouches, 1u);
    // Each finger that went down was matched with its own end, so none is left over.
    EXPECT_EQ(TouchInjector::Shared().GetLiveTouchCount(), 0);
}

TEST_F(SDLEvents, KeysByNameAndTextToTheFirstResponder)
{
    std::vector<std::string> keys;
    // A plus marks a press and a minus a release, so one list shows both order and direction.
    SetHardwareKeyHandler([&](const std::string& name, bool down) { keys.push_back(name + (down ? "+" : "-")); });
    // Deletes and returns leave visible marks in the text, which lets one string check the order
    // of all three calls.
    struct Responder : TextInputResponder
    {
        std::string text;
        void InsertText(const std::string& utf8) override { text += utf8; }
        void DeleteBackward() override { text += "<"; }
        void InsertReturn() override { text += "|"; }
    } responder;
    SetFirstResponder(&responder);

    Key(SDL_KEYDOWN, SDLK_LSHIFT);
    Key(SDL_KEYDOWN, SDLK_LSHIFT, 1); // a repeat is no new press
    Key(SDL_KEYUP, SDLK_LSHIFT);
    Key(SDL_KEYDOWN, SDLK_F16); // no engine name
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The two escaped bytes are one accented letter in UTF-8, which must arrive unbroken.
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof(text.text.text));
    source->HandleEvent(text);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, 1); // held backspace keeps deleting
    Key(SDL_KEYDOWN, SDLK_RETURN);
    // Both backspace events reach the responder, but only the first is a key press here. F16 and
    // the repeated shift leave nothing.
    EXPECT_EQ(keys, (std::vector<std::string>{"left shift+", "left shift-", "backspace+", "return+"}));
    EXPECT_EQ(responder.text, "h\xC3\xA9<<|");
}

TEST_F(SDLEvents, WindowFocusAndClosingDriveTheLifeCycle)
{
    std::vector<std::string> calls;
    // Launching accounts for the first "active" in the list checked below.
    Application::Shared().Launch(std::make_unique<RecordingDelegate>(calls));
    // Leaves a touch alive for the loss of focus to cancel.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(touches.back().call, "cancelled");
    Mouse(SDL_MOUSEBUTTONUP, 10, 10); // its touch is gone already
    // The last entry is unchanged because losing focus cleared m_MouseDown, so the release never
    // became an end.
    EXPECT_EQ(touches.back().call, "cancelled");
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(calls, (std::vector<std::string>{"active", "resign", "active", "terminate"}));
    EXPECT_TRUE(RunLoop::Main().IsStopped());

    // Clears the stop left by closing the window, so that the next check can pass only through
    // SDL_QUIT.
    RunLoop::Main().ResetForTests();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    source->HandleEvent(quit);
    EXPECT_TRUE(RunLoop::Main().IsStopped());
}

TEST_F(SDLEvents, ScreenSaverFollowsTheIdleTimer)
{
    Application::Shared().SetIdleTimerDisabled(true);
    // The first pump always sets SDL's state; the second one below does so because the setting
    // changed.
    source->PumpEvents(0);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Application::Shared().SetIdleTimerDisabled(false);
    source->PumpEvents(1);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SDLEvents, GameControllerReachesTheControllerStandIn)
{
    // SDL drops pad events while no window of the process has focus, as here.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // Attaching the device queued an added event, and this pump makes the source open and connect
    // the controller.
    source->PumpEvents(0);
    HostGameController::ControllerList controllers = HostGameController::Controller::Controllers();
    ASSERT_EQ(controllers.size(), 1u);
    ASSERT_NE(controllers[0]->GetExtendedGamepad(), nullptr);

    // A second reference to the device the source already holds, used to set its inputs and given
    // back before detaching.
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767); // SDL's down
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // Carries the values set above into SDL's joystick state, from which the controller events for
    // the next pump arise.
    SDL_JoystickUpdate();
    source->PumpEvents(1);
    const HostGameController::ExtendedGamepad& pad = *controllers[0]->GetExtendedGamepad();
    EXPECT_TRUE(controllers[0]->GetGamepad().buttonA.IsPressed());
    // Up alone is held, so the axis is 1 - 0.
    EXPECT_FLOAT_EQ(controllers[0]->GetGamepad().dpad.yAxis.value, 1.0f);
    // Fully down is 32767 / 32767 = 1 in SDL's terms, and the flip makes it -1.
    EXPECT_FLOAT_EQ(pad.leftThumbstick.yAxis.value, -1.0f);
    EXPECT_FLOAT_EQ(pad.rightTrigger.value, 1.0f);

    SDL_JoystickClose(joystick);
    // Detaching queues the removed event that the last pump turns into a disconnect.
    SDL_JoystickDetachVirtual(device);
    source->PumpEvents(2);
    EXPECT_TRUE(HostGameController::Controller::Controllers().empty());
}

} // namespace
