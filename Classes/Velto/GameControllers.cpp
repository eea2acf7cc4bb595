#include "Classes/Velto/GameControllers.h"

#include "Host/GameController/Controller.h"
#include "Runtime/platform/ios/input/PlatformInput.h"
#include "Runtime/player/managers/InputManager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>

namespace
{
// Only controllers 1..4 report pause presses.
constexpr int kPauseControllerCount = 4;
// Axes 0..3: the left and right sticks, or the pad.
constexpr int kControllerAxisCount = 4;
constexpr int kNameBufferSize = 128;

struct ControllerState
{
    bool frameworkLoaded = false;
    bool controllerClassPresent = false;
    // Presses not yet shown, per controller. A counter, so that two presses
    // between two polls are two presses, not none.
    std::array<int, kPauseControllerCount> pendingPauses{};
    // A shown press is released on the next poll before the next press shows.
    std::array<bool, kPauseControllerCount> pauseShown{};
    // Keys set down by the previous poll, to release those of a controller
    // that went away while they were held.
    std::set<int> keysHeld;
    int joysticksPolled = 0;
};

ControllerState g_Controllers;

// One poll's key reports. Each key gets its final state once, so that the
// shared any-joystick key is held while any controller holds the button
// rather than taking the state of the last controller polled.
class ButtonReports
{
public:
    /// The keys "joystick %d button %d" (joystick, button) and "joystick
    /// button %d" (button): a controller button drives both.
    void ReportControllerButton(int joystick, int button, bool pressed)
    {
        char name[kNameBufferSize];
        std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
        Set(KeyNameToKeyCode(name), pressed);
        std::snprintf(name, sizeof(name), "joystick button %d", button);
        Set(KeyNameToKeyCode(name), pressed);
    }

    /// Sets every reported key, and releases the keys held before that no
    /// controller reported this time.
    void Apply(std::set<int>& keysHeld) const
    {
        for (int code : keysHeld)
            if (m_States.find(code) == m_States.end())
                PlatformSetKeyState(code, false);
        keysHeld.clear();
        for (const auto& [code, pressed] : m_States)
        {
            PlatformSetKeyState(code, pressed);
            if (pressed)
                keysHeld.insert(code);
        }
    }

private:
    void Set(int code, bool pressed)
    {
        // Joysticks past the key table have no key.
        if (code == 0)
            return;
        bool& state = m_States[code];
        state = state || pressed;
    }

    std::map<int, bool> m_States;
};

// The buttons both profiles have; the extended profile is a gamepad too.
void ReportProfileButtons(ButtonReports& reports, int joystick, const HostGameController::Gamepad& pad)
{
    reports.ReportControllerButton(joystick, 4, pad.dpad.up.IsPressed());
    reports.ReportControllerButton(joystick, 5, pad.dpad.right.IsPressed());
    reports.ReportControllerButton(joystick, 6, pad.dpad.down.IsPressed());
    reports.ReportControllerButton(joystick, 7, pad.dpad.left.IsPressed());
    reports.ReportControllerButton(joystick, 14, pad.buttonA.IsPressed());
    reports.ReportControllerButton(joystick, 13, pad.buttonB.IsPressed());
    reports.ReportControllerButton(joystick, 12, pad.buttonY.IsPressed());
    reports.ReportControllerButton(joystick, 15, pad.buttonX.IsPressed());
    reports.ReportControllerButton(joystick, 8, pad.leftShoulder.IsPressed());
    reports.ReportControllerButton(joystick, 9, pad.rightShoulder.IsPressed());
}

// Button 0 is the pause button: each press reads pressed for one poll, and
// a poll with the button released lies between two presses. Controllers
// from the fifth on have no pause presses and leave button 0 alone.
void ReportPauseButton(ButtonReports& reports, int joystick)
{
    const int index = joystick - 1;
    if (index >= kPauseControllerCount)
        return;
    bool pressed = false;
    if (g_Controllers.pauseShown[index])
        g_Controllers.pauseShown[index] = false;
    else if (g_Controllers.pendingPauses[index] > 0)
    {
        --g_Controllers.pendingPauses[index];
        g_Controllers.pauseShown[index] = pressed = true;
    }
    reports.ReportControllerButton(joystick, 0, pressed);
}

void PollController(HostGameController::Controller& controller, int joystick, ButtonReports& reports)
{
    if (!controller.GetControllerPausedHandler())
        controller.SetControllerPausedHandler(&OnControllerPause);

    // Up is positive on the platform and negative on the engine's axes.
    if (const HostGameController::ExtendedGamepad* extended = controller.GetExtendedGamepad())
    {
        PlatformSetJoystickAxis(joystick, 0, extended->leftThumbstick.xAxis.value);
        PlatformSetJoystickAxis(joystick, 1, -extended->leftThumbstick.yAxis.value);
        PlatformSetJoystickAxis(joystick, 2, extended->rightThumbstick.xAxis.value);
        PlatformSetJoystickAxis(joystick, 3, -extended->rightThumbstick.yAxis.value);
        ReportProfileButtons(reports, joystick, *extended);
        reports.ReportControllerButton(joystick, 10, extended->leftTrigger.IsPressed());
        reports.ReportControllerButton(joystick, 11, extended->rightTrigger.IsPressed());
    }
    else
    {
        const HostGameController::Gamepad& pad = controller.GetGamepad();
        PlatformSetJoystickAxis(joystick, 0, pad.dpad.xAxis.value);
        PlatformSetJoystickAxis(joystick, 1, -pad.dpad.yAxis.value);
        ReportProfileButtons(reports, joystick, pad);
    }
    ReportPauseButton(reports, joystick);
}
} // namespace

void LoadControllerFramework()
{
    if (g_Controllers.frameworkLoaded)
        return;
    g_Controllers.controllerClassPresent =
        HostGameController::LoadGameControllerFramework(HostGameController::kGameControllerFrameworkPath);
    g_Controllers.frameworkLoaded = true;
}

int CountControllers()
{
    if (!g_Controllers.controllerClassPresent)
        return 0;
    return static_cast<int>(HostGameController::Controller::Controllers().size());
}

void DescribeController(int index, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    const HostGameController::ControllerList controllers =
        g_Controllers.controllerClassPresent ? HostGameController::Controller::Controllers()
                                             : HostGameController::ControllerList();
    if (index < 0 || index >= static_cast<int>(controllers.size()))
    {
        std::snprintf(buffer, static_cast<size_t>(size), "unknown");
        return;
    }
    const HostGameController::Controller& controller = *controllers[static_cast<size_t>(index)];
    std::snprintf(buffer, static_cast<size_t>(size), "[%s,%s] joystick %d by %s",
                  controller.GetExtendedGamepad() != nullptr ? "extended" : "basic",
                  controller.IsAttachedToDevice() ? "wired" : "wireless", index + 1,
                  controller.GetVendorName().c_str());
}

void PollGameControllers()
{
    if (!g_Controllers.controllerClassPresent)
        return;
    const HostGameController::ControllerList controllers = HostGameController::Controller::Controllers();
    if (controllers.empty() && g_Controllers.joysticksPolled == 0)
        return;

    ButtonReports reports;
    int joystick = 0;
    for (const std::shared_ptr<HostGameController::Controller>& controller : controllers)
        PollController(*controller, ++joystick, reports);

    // A controller that went away leaves its sticks centred and its keys up.
    for (int gone = joystick + 1; gone <= g_Controllers.joysticksPolled; ++gone)
        for (int axis = 0; axis < kControllerAxisCount; ++axis)
            PlatformSetJoystickAxis(gone, axis, 0.0f);
    g_Controllers.joysticksPolled = joystick;
    reports.Apply(g_Controllers.keysHeld);
}

void OnControllerPause(HostGameController::Controller& controller)
{
    const HostGameController::ControllerList controllers = HostGameController::Controller::Controllers();
    const auto found = std::find_if(controllers.begin(), controllers.end(),
                                    [&controller](const auto& entry) { return entry.get() == &controller; });
    const auto index = found - controllers.begin();
    if (found != controllers.end() && index < kPauseControllerCount)
        ++g_Controllers.pendingPauses[static_cast<size_t>(index)];
}

void ResetGameControllersForTests()
{
    g_Controllers = ControllerState{};
}
