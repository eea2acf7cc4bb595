#include "Host/GameController/Controller.h"

#include "Host/Foundation/DeviceProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace HostGameController
{
namespace
{
// The first system version with the framework.
constexpr int kFrameworkSystemVersion = 7;

float ClampAxis(float value)
{
    return std::clamp(value, -1.0f, 1.0f);
}

float ClampButton(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

struct NamedButton
{
    const char* element;
    ButtonInput Gamepad::*button;
};

constexpr NamedButton kGamepadButtons[] = {
    {"buttonA", &Gamepad::buttonA},           {"buttonB", &Gamepad::buttonB},
    {"buttonX", &Gamepad::buttonX},           {"buttonY", &Gamepad::buttonY},
    {"leftShoulder", &Gamepad::leftShoulder}, {"rightShoulder", &Gamepad::rightShoulder},
};

// A button of the basic profile by its element name.
ButtonInput* FindButton(Gamepad& pad, const std::string& element)
{
    for (const NamedButton& entry : kGamepadButtons)
    {
        if (element == entry.element)
            return &(pad.*entry.button);
    }
    return nullptr;
}

// The triggers, or a button the extended profile shares with the basic one.
ButtonInput* FindButton(ExtendedGamepad& pad, const std::string& element)
{
    if (element == "leftTrigger")
        return &pad.leftTrigger;
    if (element == "rightTrigger")
        return &pad.rightTrigger;
    return FindButton(static_cast<Gamepad&>(pad), element);
}

// The extended profile's thumbstick of that name.
DirectionPad* FindStick(ExtendedGamepad& pad, const std::string& stick)
{
    if (stick == "leftThumbstick")
        return &pad.leftThumbstick;
    if (stick == "rightThumbstick")
        return &pad.rightThumbstick;
    return nullptr;
}

bool SetPadAxis(DirectionPad& pad, char axis, float value)
{
    if (axis == 'x')
        pad.SetX(ClampAxis(value));
    else if (axis == 'y')
        pad.SetY(ClampAxis(value));
    else
        return false;
    return true;
}
} // namespace

bool LoadGameControllerFramework(const std::string& bundlePath)
{
    if (bundlePath != kGameControllerFrameworkPath)
        return false;
    const std::optional<std::string> version = HostFoundation::GetDeviceProfile().systemVersion;
    return version && std::atoi(version->c_str()) >= kFrameworkSystemVersion;
}

Controller::Controller(std::string vendorName, bool extended) : m_VendorName(std::move(vendorName))
{
    if (extended)
        m_Extended.emplace();
}

bool Controller::SetElement(const std::string& element, float value)
{
    if (std::isnan(value))
        return false;
    if (element == "pause")
    {
        if (value > 0.0f && m_PauseHandler)
            m_PauseHandler(*this);
        return true;
    }

    const size_t dot = element.find('.');
    if (dot != std::string::npos)
    {
        const std::string padName = element.substr(0, dot);
        if (element.size() != dot + 2)
            return false;
        const char axis = element[dot + 1];
        if (padName == "dpad")
        {
            if (!SetPadAxis(m_Gamepad.dpad, axis, value))
                return false;
            if (m_Extended)
                SetPadAxis(m_Extended->dpad, axis, value);
            return true;
        }
        DirectionPad* stick = m_Extended ? FindStick(*m_Extended, padName) : nullptr;
        return stick != nullptr && SetPadAxis(*stick, axis, value);
    }

    ButtonInput* extendedButton = m_Extended ? FindButton(*m_Extended, element) : nullptr;
    ButtonInput* basicButton = FindButton(m_Gamepad, element);
    if (extendedButton == nullptr && basicButton == nullptr)
        return false;
    if (extendedButton != nullptr)
        extendedButton->value = ClampButton(value);
    if (basicButton != nullptr)
        basicButton->value = ClampButton(value);
    return true;
}
} // namespace HostGameController
