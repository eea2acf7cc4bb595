#pragma once
// The shell's view controllers: the base passes interface rotations on to
// the game view; the default one, the root controller of the main window,
// gets its orientation and status-bar answers added at run time.

#include "Host/UIKit/ViewController.h"

class VeltoView;

class VeltoViewControllerBase : public HostUIKit::ViewController
{
public:
    void assignVeltoView(VeltoView* view) { _veltoView = view; }
    VeltoView* veltoView() const { return _veltoView; }

    /// View animations follow "useOSAutorotation"; the view learns the new orientation.
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    /// Lays the controller's view out, lets the game view finish the turn,
    /// and switches view animations back on.
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;

protected:
    VeltoView* _veltoView = nullptr;
};

class VeltoDefaultViewController : public VeltoViewControllerBase
{
public:
    /// With the orientation and status-bar answers of the frame driver.
    VeltoDefaultViewController();
};
