#pragma once
// The controller of the splash screen, and the functions the application
// delegate calls to show the splash at launch and to remove it once the game
// view is ready. One controller at a time, reachable through Instance.

#include "Host/UIKit/ViewController.h"

namespace HostUIKit
{
class Window;
}

class SplashScreenController : public HostUIKit::ViewController
{
public:
    /// Becomes the instance; answers shouldAutorotate (yes) and
    /// supportedInterfaceOrientations (the kept flags) itself.
    SplashScreenController();
    ~SplashScreenController() override;

    /// Null when no splash is shown.
    static SplashScreenController* Instance();

    /// Reads the orientation flags, builds the splash over the main screen,
    /// puts it in the window with this controller as the window's root, and
    /// shows the image for the controller's orientation.
    void Create(HostUIKit::Window* window);

    /// On an iPad the image follows the new orientation.
    void WillRotateToInterfaceOrientation(int orientation, double duration) override;
    /// On a phone the splash stays portrait.
    void DidRotateFromInterfaceOrientation(int fromOrientation) override;
};

/// Creates the controller and the splash in the window (once at launch).
void ShowSplashScreen(HostUIKit::Window* window);
/// Removes and destroys the splash and its controller; nothing when none is shown.
void HideSplashScreen();
