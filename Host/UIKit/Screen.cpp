/*
 * Keeps the main screen as a function-local static and external screens in a list that owns them.
 * Connect adds a screen before posting and Disconnect posts before destroying, so observers
 * receive a live object either way. Pointers to external screens are borrowed and end with
 * Disconnect or a reset.
 */
#include "Host/UIKit/Screen.h"

#include "Host/Foundation/DeviceProfile.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/Window.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace HostUIKit
{
namespace
{
ScreenMode PixelMode(const Size& points, float scale)
{
    // 320x480 points at scale 2 make a mode of 640x960 pixels.
    return {{points.width * scale, points.height * scale}};
}

Screen MakeMainScreen()
{
    const HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    return Screen({profile.screenWidthPoints, profile.screenHeightPoints}, profile.scale, "main");
}

std::vector<std::unique_ptr<Screen>>& ExternalScreens()
{
    static std::vector<std::unique_ptr<Screen>> screens;
    return screens;
}
} // namespace

// The mode is computed from m_Scale, not the parameter, so it uses the corrected scale. This
// relies on m_Scale being declared before m_CurrentMode.
Screen::Screen(const Size& pointSize, float scale, std::string name)
    : m_PointSize(pointSize), m_Scale(scale > 0.0f ? scale : 1.0f), m_Name(std::move(name)),
      m_CurrentMode(PixelMode(pointSize, m_Scale))
{
}

Screen& Screen::MainScreen()
{
    // One object for the whole run, so windows may keep pointing at it.
    static Screen main = MakeMainScreen();
    return main;
}

std::vector<Screen*> Screen::Screens()
{
    std::vector<Screen*> screens{&MainScreen()};
    for (const auto& external : ExternalScreens())
        screens.push_back(external.get());
    return screens;
}

Screen* Screen::Connect(const Size& pointSize, float scale, const std::string& name)
{
    auto screen = std::make_unique<Screen>(pointSize, scale, name);
    // The constructor always sets a current mode, so the dereference has a value.
    screen->SetPreferredMode(*screen->GetCurrentMode());
    // Taken before the move empties the unique_ptr; the screen itself stays in place when the
    // vector grows.
    Screen* connected = screen.get();
    ExternalScreens().push_back(std::move(screen));
    NotificationCenter::Default().Post(kScreenDidConnectNotification, connected);
    return connected;
}

void Screen::Disconnect(Screen* screen)
{
    if (!screen)
        return;
    if (screen == &MainScreen())
    {
        std::fprintf(stderr, "The main screen cannot be disconnected\n");
        return;
    }
    auto& screens = ExternalScreens();
    // An unknown pointer is only compared and printed, never dereferenced.
    auto found = std::find_if(screens.begin(), screens.end(), [screen](const auto& s) { return s.get() == screen; });
    if (found == screens.end())
    {
        std::fprintf(stderr, "Screen::Disconnect: screen %p is not connected\n", static_cast<const void*>(screen));
        return;
    }
    // The screen is still listed at this point, so an observer calling Screens() finds it there.
    NotificationCenter::Default().Post(kScreenDidDisconnectNotification, screen);
    // Windows left on the screen are taken off it rather than left pointing at nothing.
    for (Window* window : Window::GetWindows())
        if (window->GetScreen() == screen)
            window->SetScreen(nullptr);
    // The observers may have changed the list; find the screen again.
    found = std::find_if(screens.begin(), screens.end(), [screen](const auto& s) { return s.get() == screen; });
    if (found != screens.end())
        screens.erase(found);
}

void Screen::ResetForTests()
{
    // Assigns into the existing object, so pointers to the main screen stay valid and see the new
    // values.
    MainScreen() = MakeMainScreen();
    ExternalScreens().clear();
}
} // namespace HostUIKit
