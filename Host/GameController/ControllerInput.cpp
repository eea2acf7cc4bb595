#include "Host/GameController/ControllerInput.h"

#include "Host/GameController/Controller.h"
#include "Host/UIKit/NotificationCenter.h"

#include <algorithm>

namespace HostGameController
{
namespace
{
struct ConnectedController
{
    int slot;
    std::shared_ptr<Controller> controller;
};

// Connection order, which is the platform's order of the controller list.
std::vector<ConnectedController> g_Connected;

Controller* FindSlot(int slot)
{
    for (const ConnectedController& entry : g_Connected)
        if (entry.slot == slot)
            return entry.controller.get();
    return nullptr;
}
} // namespace

ControllerList Controller::Controllers()
{
    ControllerList list;
    list.reserve(g_Connected.size());
    for (const ConnectedController& entry : g_Connected)
        list.push_back(entry.controller);
    return list;
}

void ConnectController(int slot, const std::string& vendorName, bool extended)
{
    // A slot reconnecting is a new controller: the old one goes first.
    DisconnectController(slot);
    auto controller = std::make_shared<Controller>(vendorName, extended);
    g_Connected.push_back({slot, controller});
    HostUIKit::NotificationCenter::Default().Post(kControllerDidConnectNotification, controller.get());
}

void DisconnectController(int slot)
{
    const auto found = std::find_if(g_Connected.begin(), g_Connected.end(),
                                    [slot](const ConnectedController& entry) { return entry.slot == slot; });
    if (found == g_Connected.end())
        return;
    // Kept alive until the observers have seen it.
    const std::shared_ptr<Controller> controller = found->controller;
    g_Connected.erase(found);
    HostUIKit::NotificationCenter::Default().Post(kControllerDidDisconnectNotification, controller.get());
}

bool SetControllerElement(int slot, const std::string& element, float value)
{
    Controller* controller = FindSlot(slot);
    return controller != nullptr && controller->SetElement(element, value);
}

bool SetControllerAttached(int slot, bool attached)
{
    Controller* controller = FindSlot(slot);
    if (controller == nullptr)
        return false;
    controller->SetAttachedToDevice(attached);
    return true;
}

void ResetControllerInput()
{
    g_Connected.clear();
}
} // namespace HostGameController
