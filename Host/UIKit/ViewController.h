#pragma once
// A view controller: owns nothing but answers the orientation questions of
// its view. The shell adds the orientation and status-bar answers at run
// time, so they are replaceable functions rather than virtuals; an empty
// function means the default answer.

#include "Host/UIKit/Geometry.h"

#include <functional>

namespace HostUIKit
{
class View;

class ViewController
{
public:
    virtual ~ViewController() = default;

    View* GetView() const { return m_View; }
    void SetView(View* view) { m_View = view; }
    bool wantsFullScreenLayout = false;

    /// The orientation the controller's interface is in now (portrait at first).
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }

    // The answers added at run time.
    std::function<bool(int orientation)> shouldAutorotateToInterfaceOrientation;
    /// A mask of bits (1 << orientation); default: portrait only (2).
    std::function<unsigned()> supportedInterfaceOrientations;
    std::function<bool()> shouldAutorotate;
    std::function<bool()> prefersStatusBarHidden;
    std::function<int()> preferredStatusBarStyle;

    /// The device turned: when the controller allows the orientation, runs
    /// WillRotate, changes the interface orientation, runs DidRotate; true
    /// when it turned.
    bool RotateToDeviceOrientation(int orientation);

    virtual void WillRotateToInterfaceOrientation(int orientation, double duration);
    virtual void DidRotateFromInterfaceOrientation(int fromOrientation);

    /// Asks every window's root controller to follow the device orientation now.
    static void AttemptRotationToDeviceOrientation();

private:
    View* m_View = nullptr;
    int m_InterfaceOrientation = kOrientationPortrait;
};
} // namespace HostUIKit
