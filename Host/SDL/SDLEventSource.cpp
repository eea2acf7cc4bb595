/*
 * Turns SDL's events into touch, key, text, controller and life-cycle calls on the host's UIKit
 * and GameController layers. PumpEvents first brings the screen saver into line, then drains SDL's
 * queue into HandleEvent, which picks a route by event type and leaves window and controller
 * events to helpers. LoadedSDL() is valid only after a successful load, so the constructor must
 * get SDL's function table before events are handled. The controller handlers share two maps keyed
 * by joystick instance id, filled and erased together. m_MouseDown ties a mouse press to its later
 * motion and release.
 */
#include "Host/SDL/SDLEventSource.h"

#include "Host/GameController/ControllerInput.h"
#include "Host/SDL/SDLKeyNames.h"
#include "Host/SDL/SDLLibrary.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/TouchInjector.h"
#include "Host/UIKit/Window.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace HostSDL
{
namespace
{
constexpr int64_t kMouseFinger = -1;
// The constructor and destructor pass this same mask, which keeps SDL's per-subsystem reference
// counts balanced.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Falls back to the main screen while no window is key, so positions can still be scaled.
HostUIKit::Size KeyWindowPoints()
{
    if (HostUIKit::Window* key = HostUIKit::Application::Shared().GetKeyWindow())
        return key->GetBounds().size;
    return HostUIKit::Screen::MainScreen().GetBounds().size;
}

// Touch devices and fingers both number from 0: mixed into one identity
// that never collides with the mouse's finger.
int64_t FingerIdentity(SDL_TouchID device, SDL_FingerID finger)
{
    const uint64_t mixed = (static_cast<uint64_t>(device) << 32) ^ static_cast<uint64_t>(finger);
    // Clearing the top bit keeps the result at zero or above, so it cannot equal kMouseFinger.
    // Device 1 with finger 2 gives 0x100000002.
    return static_cast<int64_t>(mixed & 0x7fffffffffffffffull);
}

float StickValue(Sint16 raw, bool flip)
{
    // A Sint16 reaches -32768, which divided by 32767 lands just below -1. The clamp brings it
    // back to -1, and with flip it becomes exactly 1.
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return flip ? -value : value;
}

// Null means the axis has no element here, and HandleControllerAxis then drops the event.
const char* AxisElement(Uint8 axis)
{
    switch (axis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX: return "leftThumbstick.x";
    case SDL_CONTROLLER_AXIS_LEFTY: return "leftThumbstick.y";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "rightThumbstick.x";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "rightThumbstick.y";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "leftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "rightTrigger";
    default: return nullptr;
    }
}

// Null does not mean the button is ignored: start and the four d-pad buttons also end up there,
// and HandleControllerButton deals with them itself.
const char* ButtonElement(Uint8 button)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A: return "buttonA";
    case SDL_CONTROLLER_BUTTON_B: return "buttonB";
    case SDL_CONTROLLER_BUTTON_X: return "buttonX";
    case SDL_CONTROLLER_BUTTON_Y: return "buttonY";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulder";
    default: return nullptr;
    }
}
} // namespace

// On either failure m_Started stays false, which turns PumpEvents and the destructor into no-ops.
SDLEventSource::SDLEventSource(SDL_Window* window) : m_Window(window)
{
    std::string error;
    const SDLFunctions* sdl = GetSDL(error);
    if (sdl == nullptr)
    {
        std::fprintf(stderr, "SDL events did not start: %s\n", error.c_str());
        return;
    }
    if (sdl->initSubSystem(kSubsystems) != 0)
    {
        std::fprintf(stderr, "SDL events did not start: %s\n", sdl->getError());
        return;
    }
    // Set only once the subsystems are up, so the destructor never quits what was not started.
    m_Started = true;
    // SDL sends SDL_TEXTINPUT events only while text input is on.
    sdl->startTextInput();
}

SDLEventSource::~SDLEventSource()
{
    if (!m_Started)
        return;
    const SDLFunctions& sdl = LoadedSDL();
    for (auto& [instance, controller] : m_Controllers)
    {
        // The host side lets go of the controller before its SDL handle is closed, the same order
        // as in HandleControllerRemoved.
        HostGameController::DisconnectController(static_cast<int>(instance));
        sdl.gameControllerClose(controller);
    }
    // Undoes a disable that UpdateScreenSaver may have left in force.
    sdl.enableScreenSaver();
    sdl.stopTextInput();
    sdl.quitSubSystem(kSubsystems);
    // The last user of SDL lets it free what it keeps (its D-Bus connection).
    if (sdl.wasInit(SDL_INIT_EVERYTHING) == 0)
        sdl.quit();
}

HostUIKit::Point SDLEventSource::PixelsToPoints(SDL_Window* window, float x, float y) const
{
    // The window given to the constructor wins; the event's own window counts only when that one
    // is null.
    SDL_Window* source = m_Window ? m_Window : window;
    int width = 0;
    int height = 0;
    if (source)
        LoadedSDL().getWindowSize(source, &width, &height);
    const HostUIKit::Size points = KeyWindowPoints();
    // Both sizes are still 0 when there is no window to ask. Returning the pixels unscaled avoids
    // dividing by zero.
    if (width <= 0 || height <= 0)
        return {x, y};
    // Each axis scales on its own: x = 100 in a 750-pixel-wide window over a 375-point key window
    // gives 50.
    return {x * points.width / static_cast<float>(width), y * points.height / static_cast<float>(height)};
}

void SDLEventSource::UpdateScreenSaver()
{
    // m_ScreenSaverState starts at -1, which matches neither 0 nor 1, so the first call always
    // reaches SDL. Later calls do so only when the idle timer setting has changed.
    const int disabled = HostUIKit::Application::Shared().IsIdleTimerDisabled() ? 1 : 0;
    if (disabled == m_ScreenSaverState)
        return;
    m_ScreenSaverState = disabled;
    if (disabled)
        LoadedSDL().disableScreenSaver();
    else
        LoadedSDL().enableScreenSaver();
}

void SDLEventSource::PumpEvents(uint64_t)
{
    if (!m_Started)
        return;
    // Runs before the queue is drained, so a change to the idle timer made while handling these
    // events takes effect at the next pump.
    UpdateScreenSaver();
    SDL_Event event;
    while (LoadedSDL().pollEvent(&event))
        HandleEvent(event);
}

void SDLEventSource::HandleEvent(const SDL_Event& event)
{
    using HostUIKit::TouchInjector;
    switch (event.type)
    {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // SDL's mouse made from touches would count each finger twice.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        SDL_Window* window = LoadedSDL().getWindowFromID(event.button.windowID);
        const HostUIKit::Point at = PixelsToPoints(window, static_cast<float>(event.button.x),
                                                   static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            m_MouseDown = true;
            TouchInjector::Shared().Begin(kMouseFinger, at);
        }
        else if (m_MouseDown)
        {
            // Only a press that began a touch may end it. After focus loss has cleared the flag, a
            // late release is dropped here.
            m_MouseDown = false;
            TouchInjector::Shared().End(kMouseFinger, at);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        // Motion with no button held is hovering, which has no counterpart among touches.
        if (event.motion.which != SDL_TOUCH_MOUSEID && m_MouseDown)
        {
            SDL_Window* window = LoadedSDL().getWindowFromID(event.motion.windowID);
            TouchInjector::Shared().Move(kMouseFinger, PixelsToPoints(window, static_cast<float>(event.motion.x),
                                                                       static_cast<float>(event.motion.y)));
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // Finger positions are fractions of the window.
        const HostUIKit::Size points = KeyWindowPoints();
        // No pixel scaling is needed here: x = 0.25 on a 375-point-wide key window is 93.75.
        const HostUIKit::Point at{event.tfinger.x * points.width, event.tfinger.y * points.height};
        const int64_t finger = FingerIdentity(event.tfinger.touchId, event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN)
            TouchInjector::Shared().Begin(finger, at);
        else if (event.type == SDL_FINGERMOTION)
            TouchInjector::Shared().Move(finger, at);
        else
            TouchInjector::Shared().End(finger, at);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const bool down = event.type == SDL_KEYDOWN;
        // Backspace and return are handled ahead of the repeat check, so holding the key keeps
        // editing the text. They also go on to the hardware key path below.
        if (down && event.key.keysym.sym == SDLK_BACKSPACE)
            HostUIKit::DispatchTextBackspace();
        if (down && (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER))
            HostUIKit::DispatchTextReturn();
        // Auto-repeat ends here, so a held key counts as one press for DispatchHardwareKey.
        if (event.key.repeat)
            break;
        const std::string name = KeyNameForSDLKey(event.key.keysym.sym);
        if (!name.empty())
            HostUIKit::DispatchHardwareKey(name, down);
        break;
    }
    case SDL_TEXTINPUT:
        HostUIKit::DispatchTextInput(event.text.text);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, while for a removed one it is an instance
        // id. The two must not be mixed up.
        HandleControllerAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        HandleControllerRemoved(static_cast<SDL_JoystickID>(event.cdevice.which));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        HandleControllerButton(event.cbutton);
        break;
    case SDL_CONTROLLERAXISMOTION:
        HandleControllerAxis(event.caxis);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_QUIT:
        HostUIKit::Application::Shared().Terminate();
        break;
    default:
        break;
    }
}

void SDLEventSource::HandleWindowEvent(const SDL_WindowEvent& event)
{
    HostUIKit::Application& application = HostUIKit::Application::Shared();
    switch (event.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        application.Activate();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A finger down when focus goes will never see its end.
        m_MouseDown = false;
        // Live touches are cancelled before the application is told that it is no longer active.
        HostUIKit::TouchInjector::Shared().CancelAll();
        application.ResignActive();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        application.EnterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        application.EnterForeground();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        application.Terminate();
        break;
    default:
        break;
    }
}

void SDLEventSource::HandleControllerAdded(int deviceIndex)
{
    const SDLFunctions& sdl = LoadedSDL();
    SDL_GameController* controller = sdl.gameControllerOpen(deviceIndex);
    if (!controller)
    {
        std::fprintf(stderr, "SDL could not open game controller %d: %s\n", deviceIndex, sdl.getError());
        return;
    }
    // Device indexes shift as devices come and go. The instance id stays with the controller while
    // it is connected, so it serves as the key of both maps.
    const SDL_JoystickID instance = sdl.joystickInstanceID(sdl.gameControllerGetJoystick(controller));
    // Opening an open controller again only raises SDL's reference count. The close below gives
    // back that extra reference, and the handle in the map stays valid.
    if (m_Controllers.count(instance))
    {
        sdl.gameControllerClose(controller); // already open: SDL reports pads present at start twice
        return;
    }
    m_Controllers[instance] = controller;
    m_Pads[instance] = {};
    // SDL may have no name for the device and return null.
    const char* name = sdl.gameControllerName(controller);
    HostGameController::ConnectController(static_cast<int>(instance), name ? name : "Game Controller", true);
}

void SDLEventSource::HandleControllerRemoved(SDL_JoystickID instance)
{
    auto found = m_Controllers.find(instance);
    // The id is unknown when opening the controller failed earlier, for example.
    if (found == m_Controllers.end())
        return;
    HostGameController::DisconnectController(static_cast<int>(instance));
    LoadedSDL().gameControllerClose(found->second);
    m_Controllers.erase(found);
    m_Pads.erase(instance);
}

void SDLEventSource::HandleControllerButton(const SDL_ControllerButtonEvent& event)
{
    // Also keeps the m_Pads lookup below from creating an entry for a controller that was never
    // added.
    if (!m_Controllers.count(event.which))
        return;
    const int slot = static_cast<int>(event.which);
    const bool down = event.state == SDL_PRESSED;
    if (const char* element = ButtonElement(event.button))
    {
        HostGameController::SetControllerElement(slot, element, down ? 1.0f : 0.0f);
        return;
    }
    if (event.button == SDL_CONTROLLER_BUTTON_START)
    {
        // Only the press is passed on; the release sends nothing.
        if (down)
            HostGameController::SetControllerElement(slot, "pause", 1.0f);
        return;
    }
    // SDL reports the d-pad as four separate buttons, but the host takes two axes. The held state
    // of all four is kept so that each change can work out both axes afresh.
    DirectionalPad& pad = m_Pads[event.which];
    switch (event.button)
    {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: pad.up = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: pad.down = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: pad.left = down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: pad.right = down; break;
    // Buttons without an element leave here, before any d-pad value is sent.
    default: return;
    }
    // The pad's y grows upwards, like the thumbsticks'.
    HostGameController::SetControllerElement(slot, "dpad.x", (pad.right ? 1.0f : 0.0f) - (pad.left ? 1.0f : 0.0f));
    // Opposite directions cancel out: up and down held together give 0, and letting go of down
    // then gives 1.
    HostGameController::SetControllerElement(slot, "dpad.y", (pad.up ? 1.0f : 0.0f) - (pad.down ? 1.0f : 0.0f));
}

void SDLEventSource::HandleControllerAxis(const SDL_ControllerAxisEvent& event)
{
    if (!m_Controllers.count(event.which))
        return;
    const char* element = AxisElement(event.axis);
    if (!element)
        return;
    const bool trigger =
        event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // SDL's sticks grow downwards; the platform's upwards.
    const bool flip = event.axis == SDL_CONTROLLER_AXIS_LEFTY || event.axis == SDL_CONTROLLER_AXIS_RIGHTY;
    // Triggers rest at 0 and only go up, so they are held to 0 to 1, while sticks cover -1 to 1. A
    // left stick pushed fully down reads 32767 and becomes -1.
    const float value = trigger ? std::clamp(static_cast<float>(event.value) / 32767.0f, 0.0f, 1.0f)
                                : StickValue(event.value, flip);
    HostGameController::SetControllerElement(static_cast<int>(event.which), element, value);
}
} // namespace HostSDL
