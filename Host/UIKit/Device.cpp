/*
 * Answers questions about the device from the current profile and passes turns of the device on to
 * observers and the key window.
 */
#include "Host/UIKit/Device.h"

#include "Host/Foundation/DeviceProfile.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/ViewController.h"
#include "Host/UIKit/Window.h"

namespace HostUIKit
{
Device& Device::Current()
{
    static Device device;
    return device;
}

std::string Device::GetSystemVersion() const
{
    return HostFoundation::GetDeviceProfile().systemVersion.value_or("");
}

std::string Device::GetModel() const
{
    // The generic model name, not the hardware identifier ("iPhone7,2").
    const HostFoundation::DeviceProfile profile = HostFoundation::GetDeviceProfile();
    // A prefix test: "iPod7,1" gives "iPod touch", whatever the idiom says.
    if (profile.model.rfind("iPod", 0) == 0)
        return "iPod touch";
    if (profile.idiom == HostFoundation::DeviceIdiom::Pad || profile.model.rfind("iPad", 0) == 0)
        return "iPad";
    return "iPhone";
}

bool Device::IsPad() const
{
    return HostFoundation::GetDeviceProfile().idiom == HostFoundation::DeviceIdiom::Pad;
}

void Device::SetOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4 ||
        orientation == m_Orientation)
        return;
    // Stored before the check below, so GetOrientation is right even while notifications are off.
    // Such a turn is not announced later.
    m_Orientation = orientation;
    if (!IsGeneratingOrientationNotifications())
        return;
    // Observers hear of the turn before the root controller rotates, and the key window is looked
    // up only after they have run.
    NotificationCenter::Default().Post(kDeviceOrientationDidChangeNotification, this);
    if (Window* key = Application::Shared().GetKeyWindow())
        if (ViewController* root = key->GetRootViewController())
            root->RotateToDeviceOrientation(m_Orientation);
}
} // namespace HostUIKit
