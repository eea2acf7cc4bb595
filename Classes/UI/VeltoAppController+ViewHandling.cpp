// The application delegate's view hierarchy: the game view, the root
// controller, the splash shown while the engine starts, the game UI that
// replaces it, and the orientation changes the engine forces.

#include "Classes/VeltoAppController.h"

#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellLifecycleFlags.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreenController.h"
#include "Classes/UI/VeltoView.h"
#include "Classes/UI/VeltoViewControllerBase.h"
#include "Classes/Velto/DisplayManager.h"
#include "Host/UIKit/Assertion.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/Window.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxPresentEntryPoints.h"
#include "Runtime/platform/ios/input/TouchTable.h"

namespace
{
constexpr int kFlexibleWidthAndHeight = HostUIKit::kAutoresizingFlexibleWidth | HostUIKit::kAutoresizingFlexibleHeight;
} // namespace

VeltoView* VeltoAppController::initVeltoView()
{
    _veltoView = initVeltoViewImpl();
    // Applied to whatever view initVeltoViewImpl returned, so the scale and resizing do not depend
    // on how it was made.
    _veltoView->SetContentScaleFactor(HostUIKit::Screen::MainScreen().GetScale());
    _veltoView->autoresizingMask = kFlexibleWidthAndHeight;
    // The touch table measures the touches of other views in this one.
    TouchTable::SetMainView(_veltoView);
    return _veltoView;
}

VeltoView* VeltoAppController::initVeltoViewImpl()
{
    return VeltoView::initFromMainScreen();
}

void VeltoAppController::createViewHierarchy()
{
    // VeltoDefaultViewController brings its orientation and status-bar answers itself.
    HOST_ASSERT(_veltoView != nullptr, "_veltoView should be inited at this point");
    HOST_ASSERT(_window != nullptr, "_window should be inited at this point");

    // This step must set both the root view and the root controller, since the lines below
    // dereference them.
    createViewHierarchyImpl();
    HOST_ASSERT(_rootView != nullptr, "createViewHierarchyImpl must assign _rootView");
    HOST_ASSERT(_rootController != nullptr, "createViewHierarchyImpl must assign _rootController");

    _rootView->SetContentScaleFactor(HostUIKit::Screen::MainScreen().GetScale());
    _rootView->autoresizingMask = kFlexibleWidthAndHeight;
    _rootController->wantsFullScreenLayout = true;
    _rootController->SetView(_rootView);
    // A root controller of another class is accepted; it just is not handed the game view.
    if (auto* base = dynamic_cast<VeltoViewControllerBase*>(_rootController.get()))
        base->assignVeltoView(_veltoView);

    _window->MakeKeyAndVisible();
    // Animations stay off from here until the end of showGameUI, so the change from splash to game
    // happens without transitions.
    HostUIKit::View::SetAnimationsEnabled(false);

    // This makes the splash controller the window's root. The game's own root view is not added to
    // the window until showGameUI.
    ShowSplashScreen(_window);
    ShowActivityIndicator(_window, LoadingActivityIndicatorStyleFromBundle());
}

void VeltoAppController::createViewHierarchyImpl()
{
    // The game view is itself the root view here, so releaseViewHierarchy and showGameUI deal with
    // a single view under two names.
    _rootView = _veltoView;
    _rootController = std::make_unique<VeltoDefaultViewController>();
}

void VeltoAppController::releaseViewHierarchy()
{
    // Another view may have been registered since, and that registration must survive.
    if (TouchTable::GetMainView() == _veltoView)
        TouchTable::SetMainView(nullptr);
    HideActivityIndicator();
    HideSplashScreen();
}

void VeltoAppController::showGameUI()
{
    HideActivityIndicator();
    HideSplashScreen();
    // Runs while engineReady is not yet set by this method, so on a first start orientVelto does
    // not wait for a frame and recreateGLESSurface below does not run one.
    updateOrientationFromController(_rootController.get());
    _veltoView->recreateGLESSurface();

    _window->AddSubview(_rootView);
    _window->SetRootViewController(_rootController.get());
    _window->BringSubviewToFront(_rootView);
    engineReady = true;

    // The first frame runs with presenting suppressed, and the flag is cleared before repaint so
    // that the repaint is not held back by it.
    skipPresent = true;
    SetRenderTargetToSurface(&_mainDisplay->surface);
    VeltoRunFrame();
    skipPresent = false;
    repaint();

    HostUIKit::View::SetAnimationsEnabled(true);
}

void VeltoAppController::orientVelto(int orientation)
{
    // A frame still being rendered is completed before the orientation changes under it. Before
    // the engine is ready there is none to wait for.
    if (engineReady)
        VeltoCompleteFrameRendering();
    // Animation transactions complete at once here; the keyboard is told
    // around the turn all the same.
    KeyboardDelegate::StartReorientation();
    onForcedOrientation(orientation);
    HostUIKit::Application::Shared().SetStatusBarOrientation(orientation);
    // Pairs with StartReorientation above; an early return between the two would leave the
    // keyboard in the middle of a turn.
    KeyboardDelegate::FinishReorientation();
}

void VeltoAppController::updateOrientationFromController(HostUIKit::ViewController* controller)
{
    if (controller == nullptr)
        return;
    const int orientation = controller->GetInterfaceOrientation();
    // The render plug-in hears of the orientation before the engine is turned to it.
    if (RespondsToSelector(_renderDelegate.get(), PluginSelector::onOrientationChange))
        _renderDelegate->onOrientationChange(orientation);
    orientVelto(orientation);
}
