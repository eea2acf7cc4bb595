#pragma once
// The current device: what the profile says (HostFoundation::DeviceProfile)
// and the physical orientation, which the scenario or the window's key
// bindings turn. While orientation notifications are generated, a turn
// posts kDeviceOrientationDidChangeNotification and the key window's root
// controller follows it when it allows the orientation.

#include <string>

namespace HostUIKit
{
inline constexpr const char* kDeviceOrientationDidChangeNotification = "DeviceOrientationDidChangeNotification";

class Device
{
public:
    static Device& Current();

    std::string GetSystemVersion() const;
    std::string GetModel() const;
    bool IsPad() const;

    /// 1..4 (interface orientation numbers), 0 unknown; portrait at start.
    int GetOrientation() const { return m_Orientation; }
    /// Turns the device (scenario, keys); ignored outside 1..4.
    void SetOrientation(int orientation);

    bool IsGeneratingOrientationNotifications() const { return m_Generating > 0; }
    void BeginGeneratingOrientationNotifications() { ++m_Generating; }
    void EndGeneratingOrientationNotifications()
    {
        if (m_Generating > 0)
            --m_Generating;
    }

    /// Portrait, no orientation notifications (tests).
    void ResetForTests()
    {
        m_Orientation = 1;
        m_Generating = 0;
    }

private:
    int m_Orientation = 1;
    int m_Generating = 0;
};
} // namespace HostUIKit
