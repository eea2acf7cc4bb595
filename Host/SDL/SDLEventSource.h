#pragma once
// The window system's event pump: each refresh it drains SDL's events and
// hands them on. The left mouse button is one finger (id -1), touch-screen
// fingers keep their own identity; positions become key-window points.
// Keys go to DispatchHardwareKey by engine key name, typed text to the first
// responder, game controllers to the game-controller stand-in, window focus
// and closing to the application's life cycle. While the application's idle
// timer is disabled, so is the screen saver.

#include "Host/UIKit/Geometry.h"
#include "Host/UIKit/RunLoop.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>

namespace HostSDL
{
class SDLEventSource : public HostUIKit::EventSource
{
public:
    /// `window`: the window whose pixels map onto the key window (null: the
    /// window of each event). Starts SDL's events and game controllers.
    explicit SDLEventSource(SDL_Window* window = nullptr);
    ~SDLEventSource() override;
    SDLEventSource(const SDLEventSource&) = delete;
    SDLEventSource& operator=(const SDLEventSource&) = delete;

    /// False when SDL's event subsystem did not start (nothing is pumped then).
    bool IsStarted() const { return m_Started; }

    void PumpEvents(uint64_t refresh) override;
    /// Handles one event (PumpEvents calls it; tests push their own).
    void HandleEvent(const SDL_Event& event);

    /// Window pixels to key-window points.
    HostUIKit::Point PixelsToPoints(SDL_Window* window, float x, float y) const;

private:
    struct DirectionalPad
    {
        bool up = false, down = false, left = false, right = false;
    };
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleControllerAdded(int deviceIndex);
    void HandleControllerRemoved(SDL_JoystickID instance);
    void HandleControllerButton(const SDL_ControllerButtonEvent& event);
    void HandleControllerAxis(const SDL_ControllerAxisEvent& event);
    void UpdateScreenSaver();

    SDL_Window* m_Window;
    bool m_Started = false;
    bool m_MouseDown = false;
    int m_ScreenSaverState = -1;
    std::map<SDL_JoystickID, SDL_GameController*> m_Controllers;
    std::map<SDL_JoystickID, DirectionalPad> m_Pads;
};
} // namespace HostSDL
