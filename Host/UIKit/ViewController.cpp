/*
 * Turns a controller's view to follow the device. RotateToDeviceOrientation first asks whether the
 * orientation is allowed, through masks or through the single yes-or-no function depending on the
 * system version, and only then changes anything. The change runs between the will and did
 * callbacks: stored orientation, then the view's rotation, bounds and layout, then the status bar.
 * AttemptRotationToDeviceOrientation feeds the device's current orientation through the same path
 * for the root controller of each window.
 */
#include "Host/UIKit/ViewController.h"

#include "Host/UIKit/Application.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/Window.h"

#include <cmath>
#include <cstdlib>

namespace HostUIKit
{
namespace
{
constexpr double kRotationDuration = 0.3;

float RotationForOrientation(int orientation)
{
    // The arc cosine of -1 is pi, so landscape left gives about 1.571 radians and landscape right
    // the same turn the other way.
    const float halfTurn = static_cast<float>(std::acos(-1.0));
    switch (orientation)
    {
    case kOrientationPortraitUpsideDown: return halfTurn;
    // The same turns as the shell's forced orientation (OrientView).
    case kOrientationLandscapeLeft: return halfTurn / 2.0f;
    case kOrientationLandscapeRight: return -halfTurn / 2.0f;
    default: return 0.0f;
    }
}

bool UsesOrientationMasks()
{
    // Only the leading whole number counts: "5.1" gives 5 and takes the older question, "10.2"
    // gives 10 and takes the masks. A comparison of the text itself would put "10" before "6".
    return std::atoi(Device::Current().GetSystemVersion().c_str()) >= 6;
}
} // namespace

bool ViewController::RotateToDeviceOrientation(int orientation)
{
    // The range check also keeps the shift by the orientation below within the mask bits. Asking
    // for the orientation already shown returns false and runs no callbacks.
    if (orientation < kOrientationPortrait || orientation > kOrientationLandscapeRight ||
        orientation == m_InterfaceOrientation)
        return false;

    Window* window = m_View ? m_View->GetWindow() : nullptr;
    if (UsesOrientationMasks())
    {
        if (shouldAutorotate && !shouldAutorotate())
            return false;
        unsigned mask = supportedInterfaceOrientations ? supportedInterfaceOrientations() : (1u << kOrientationPortrait);
        // The application's answer for the window limits every controller in it.
        if (ApplicationDelegate* delegate = Application::Shared().GetDelegate())
            mask &= delegate->SupportedInterfaceOrientationsForWindow(window);
        // Portrait alone is mask 2, so a landscape request finds its bit clear and is refused
        // before any state has changed.
        if (!(mask & (1u << orientation)))
            return false;
    }
    else
    {
        const bool allowed = shouldAutorotateToInterfaceOrientation ? shouldAutorotateToInterfaceOrientation(orientation)
                                                                     : orientation == kOrientationPortrait;
        if (!allowed)
            return false;
    }

    const int fromOrientation = m_InterfaceOrientation;
    WillRotateToInterfaceOrientation(orientation, View::AreAnimationsEnabled() ? kRotationDuration : 0.0);
    // Set between the callbacks, so GetInterfaceOrientation still gives the old value in
    // WillRotate and the new one in DidRotate.
    m_InterfaceOrientation = orientation;
    if (m_View)
    {
        // The view keeps filling its window: turned, with its bounds swapped for landscape.
        Size portrait = window ? window->GetBounds().size : m_View->GetBounds().size;
        // Without a window the size comes from the view itself, which is already swapped if it was
        // in landscape. Swapping 480x320 back to 320x480 first lets a turn from one landscape to
        // the other end at 480x320 again.
        if (!window && IsLandscape(fromOrientation))
            portrait = {portrait.height, portrait.width};
        const Size turned = IsLandscape(orientation) ? Size{portrait.height, portrait.width} : portrait;
        m_View->SetRotation(RotationForOrientation(orientation));
        Rect bounds = m_View->GetBounds();
        bounds.size = turned;
        m_View->SetBounds(bounds);
        m_View->LayoutIfNeeded();
    }
    // A controller that is not the root of the key window turns its own view but leaves the status
    // bar alone.
    if (window && window->GetRootViewController() == this && window->IsKeyWindow())
        Application::Shared().SetStatusBarOrientation(orientation);
    DidRotateFromInterfaceOrientation(fromOrientation);
    return true;
}

void ViewController::WillRotateToInterfaceOrientation(int, double) {}

void ViewController::DidRotateFromInterfaceOrientation(int) {}

void ViewController::AttemptRotationToDeviceOrientation()
{
    const int orientation = Device::Current().GetOrientation();
    // A copy, because the rotation callbacks may make new windows, and growing the live list would
    // invalidate the loop over it.
    std::vector<Window*> windows = Window::GetWindows();
    for (Window* window : windows)
        if (ViewController* controller = window->GetRootViewController())
            controller->RotateToDeviceOrientation(orientation);
}
} // namespace HostUIKit
