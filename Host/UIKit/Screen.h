#pragma once
// The screens attached to the device. The main screen comes from the device
// profile (HostFoundation::DeviceProfile: points and scale); tests and the
// scenario connect and disconnect further screens, which posts
// kScreenDidConnectNotification / kScreenDidDisconnectNotification with the
// screen as object. Main thread only.

#include "Host/UIKit/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace HostUIKit
{
inline constexpr const char* kScreenDidConnectNotification = "ScreenDidConnectNotification";
inline constexpr const char* kScreenDidDisconnectNotification = "ScreenDidDisconnectNotification";

/// A display mode: its size in pixels.
struct ScreenMode
{
    Size size;
};

class Screen
{
public:
    Screen(const Size& pointSize, float scale, std::string name);

    /// In points, portrait for the main screen.
    Rect GetBounds() const { return {{0.0f, 0.0f}, m_PointSize}; }
    float GetScale() const { return m_Scale; }
    const std::string& GetName() const { return m_Name; }

    std::optional<ScreenMode> GetCurrentMode() const { return m_CurrentMode; }
    void SetCurrentMode(const ScreenMode& mode) { m_CurrentMode = mode; }
    /// External screens offer a preferred mode; the main screen answers none.
    std::optional<ScreenMode> GetPreferredMode() const { return m_PreferredMode; }
    void SetPreferredMode(const ScreenMode& mode) { m_PreferredMode = mode; }
    int overscanCompensation = 0;

    static Screen& MainScreen();
    /// Every connected screen, the main screen first.
    static std::vector<Screen*> Screens();

    /// A new external screen (points and scale); posts the connect notification.
    static Screen* Connect(const Size& pointSize, float scale, const std::string& name);
    /// Posts the disconnect notification, then destroys the screen. The main
    /// screen cannot be disconnected.
    static void Disconnect(Screen* screen);
    /// Rebuilds the main screen from the current device profile and drops
    /// external screens (tests).
    static void ResetForTests();

private:
    Size m_PointSize;
    float m_Scale;
    std::string m_Name;
    std::optional<ScreenMode> m_CurrentMode;
    std::optional<ScreenMode> m_PreferredMode;
};
} // namespace HostUIKit
