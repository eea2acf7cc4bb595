#pragma once
// The game-controller stand-in: the connected controllers in the order they
// connected, each with its profiles and pause handler. A connection posts
// kControllerDidConnectNotification, a disconnection
// kControllerDidDisconnectNotification, with the controller as object.
// The element values come from ControllerInput.h. Main thread only.

#include "Host/GameController/ControllerElements.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace HostGameController
{
inline constexpr const char* kControllerDidConnectNotification = "GCControllerDidConnectNotification";
inline constexpr const char* kControllerDidDisconnectNotification = "GCControllerDidDisconnectNotification";
/// Where the platform keeps the framework.
inline constexpr const char* kGameControllerFrameworkPath = "/System/Library/Frameworks/GameController.framework";

class Controller;
using ControllerList = std::vector<std::shared_ptr<Controller>>;

/// Loads the framework at `bundlePath`; true when it is there with its
/// controller class (system version 7 and later).
bool LoadGameControllerFramework(const std::string& bundlePath);

class Controller
{
public:
    using PauseHandler = std::function<void(Controller&)>;

    Controller(std::string vendorName, bool extended);

    /// The connected controllers, oldest first.
    static ControllerList Controllers();

    /// Empty when the controller gave none.
    const std::string& GetVendorName() const { return m_VendorName; }
    bool IsAttachedToDevice() const { return m_Attached; }
    void SetAttachedToDevice(bool attached) { m_Attached = attached; }

    /// Every controller has the basic profile; an extended one also the extended.
    const Gamepad& GetGamepad() const { return m_Gamepad; }
    const ExtendedGamepad* GetExtendedGamepad() const { return m_Extended ? &*m_Extended : nullptr; }

    const PauseHandler& GetControllerPausedHandler() const { return m_PauseHandler; }
    void SetControllerPausedHandler(PauseHandler handler) { m_PauseHandler = std::move(handler); }

    /// Sets one element by its name (ControllerInput.h); false for a name
    /// this controller's profiles lack or a value that is not a number.
    /// "pause" with a value above 0 is one press of the pause button.
    bool SetElement(const std::string& element, float value);

private:
    std::string m_VendorName;
    bool m_Attached = false;
    Gamepad m_Gamepad;
    std::optional<ExtendedGamepad> m_Extended;
    PauseHandler m_PauseHandler;
};
} // namespace HostGameController
