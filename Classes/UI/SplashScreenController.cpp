/*
 * Puts a launch image over the window while the engine starts and takes it down again.
 * ShowSplashScreen builds the controller, attaches its rotation and status bar answers, and then
 * lets Create build the view and install both in the window. Two file-wide owners hold the view
 * and the controller, while the window is given plain pointers, so HideSplashScreen detaches them
 * before destroying anything.
 */
#include "Classes/UI/SplashScreenController.h"

#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/SplashScreenOrientations.h"
#include "Classes/VeltoAppController+Rendering.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/Window.h"

#include <memory>

namespace
{
// Created by ShowSplashScreen, destroyed by HideSplashScreen.
std::unique_ptr<SplashScreenController> g_Controller;
std::unique_ptr<SplashScreen> g_Splash;
SplashScreenController* g_ControllerInstance = nullptr;

bool IsPad()
{
    return HostUIKit::Device::Current().IsPad();
}
} // namespace

SplashScreenController::SplashScreenController()
{
    g_ControllerInstance = this;
    shouldAutorotate = [] { return true; };
    // The mask is computed at each query, so it reflects the flags that Create loads after this
    // constructor has run.
    supportedInterfaceOrientations = [] { return SplashSupportedOrientations().InterfaceMask(); };
}

SplashScreenController::~SplashScreenController()
{
    if (g_ControllerInstance == this)
        g_ControllerInstance = nullptr;
}

SplashScreenController* SplashScreenController::Instance()
{
    return g_ControllerInstance;
}

void SplashScreenController::Create(HostUIKit::Window* window)
{
    // The flags must be loaded before UpdateOrientation below, because the choice of launch image
    // depends on them.
    SplashSupportedOrientations() = SupportedOrientations::FromBundleInfo();

    const HostUIKit::Screen& screen = HostUIKit::Screen::MainScreen();
    g_Splash = std::make_unique<SplashScreen>(screen.GetBounds());
    g_Splash->SetContentScaleFactor(screen.GetScale());
    if (IsPad())
        g_Splash->autoresizingMask = HostUIKit::kAutoresizingFlexibleWidth | HostUIKit::kAutoresizingFlexibleHeight;

    SetView(g_Splash.get());
    wantsFullScreenLayout = true;
    if (window != nullptr)
    {
        window->AddSubview(g_Splash.get());
        window->SetRootViewController(this);
        window->BringSubviewToFront(g_Splash.get());
    }

    const int orientation = ConvertToEngineOrientation(GetInterfaceOrientation());
    g_Splash->UpdateOrientation(orientation);
    // A pad turns the splash to the actual orientation; other devices keep it upright at 1,
    // whatever orientation was passed for the image.
    OrientView(this, g_Splash.get(), IsPad() ? orientation : 1);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    HostUIKit::ViewController::WillRotateToInterfaceOrientation(orientation, duration);
    // The splash can already be gone when a rotation arrives, so the instance is checked.
    if (IsPad() && SplashScreen::Instance() != nullptr)
        SplashScreen::Instance()->UpdateOrientation(ConvertToEngineOrientation(orientation));
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int fromOrientation)
{
    HostUIKit::ViewController::DidRotateFromInterfaceOrientation(fromOrientation);
    // No null check is needed here: OrientView returns at once for a null view.
    if (!IsPad())
        OrientView(this, SplashScreen::Instance(), 1);
}

void ShowSplashScreen(HostUIKit::Window* window)
{
    // Created once at launch; a second show replaces the first cleanly.
    HideSplashScreen();
    g_Controller = std::make_unique<SplashScreenController>();
    // The answers are attached before Create makes this controller the window's root.
    AddAutorotateMethod(*g_Controller, [](int orientation) {
        return SplashSupportedOrientations().Supports(orientation);
    });
    AddStatusBarMethods(*g_Controller);
    g_Controller->Create(window);
}

void HideSplashScreen()
{
    if (g_Splash != nullptr)
    {
        // The window must not keep a controller that is about to go.
        HostUIKit::Window* window = g_Splash->GetWindow();
        // The root is cleared only while it is still the splash controller; a root that someone
        // else has installed is left in place.
        if (window != nullptr && window->GetRootViewController() == g_Controller.get())
            window->SetRootViewController(nullptr);
        g_Splash->RemoveFromSuperview();
        g_Splash->UnloadImage();
        g_Splash.reset();
    }
    // Outside the check above, so a controller without a splash view is destroyed too.
    g_Controller.reset();
}
