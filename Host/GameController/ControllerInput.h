#pragma once
// What the window system's event pump, the scenario driver or a test feeds
// into the game-controller stand-in. The element names and their ranges are
// listed in ControllerElementNames.h ("pause" is a press). Main thread.

#include <string>

namespace HostGameController
{
/// `slot` is the source's own identity for the pad; connecting posts the
/// stand-in's connect notification. `extended`: the extended gamepad profile.
void ConnectController(int slot, const std::string& vendorName, bool extended);
void DisconnectController(int slot);
/// False for an unknown slot or element name.
bool SetControllerElement(int slot, const std::string& element, float value);
/// Wired (attached to the device) or wireless, which is the default; false
/// for an unknown slot.
bool SetControllerAttached(int slot, bool attached);
void ResetControllerInput();
} // namespace HostGameController
