#pragma once
// The element names the controller stand-in takes (ControllerInput.h), with
// the range of values each accepts: axes -1..1, buttons and triggers 0..1.
// Header only, so that a caller can check names without the stand-in.

#include <string_view>

namespace HostGameController
{
struct ControllerElementName
{
    const char* name;
    float low;
    float high;
};

inline constexpr ControllerElementName kControllerElementNames[] = {
    {"dpad.x", -1.0f, 1.0f},           {"dpad.y", -1.0f, 1.0f},           {"leftThumbstick.x", -1.0f, 1.0f},
    {"leftThumbstick.y", -1.0f, 1.0f}, {"rightThumbstick.x", -1.0f, 1.0f}, {"rightThumbstick.y", -1.0f, 1.0f},
    {"buttonA", 0.0f, 1.0f},           {"buttonB", 0.0f, 1.0f},           {"buttonX", 0.0f, 1.0f},
    {"buttonY", 0.0f, 1.0f},           {"leftShoulder", 0.0f, 1.0f},      {"rightShoulder", 0.0f, 1.0f},
    {"leftTrigger", 0.0f, 1.0f},       {"rightTrigger", 0.0f, 1.0f},      {"pause", 0.0f, 1.0f},
};

/// The entry of that name; null for a name the stand-in does not know.
inline const ControllerElementName* FindControllerElementName(std::string_view name)
{
    for (const ControllerElementName& element : kControllerElementNames)
        if (name == element.name)
            return &element;
    return nullptr;
}
} // namespace HostGameController
