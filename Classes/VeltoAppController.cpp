/*
 * Drives the engine from the platform's callbacks, with the global flags engineReady and
 * didResignActive deciding what each activation or resign does. Launch builds the window and views
 * and loads the engine. The first activation only queues startVelto, which brings up graphics, the
 * first level and the display link from the main run loop. Later resigns and activations pause and
 * resume the engine and the link together. Most callbacks end by posting a notification, so
 * listeners run after the engine has been dealt with; the local and remote notification callbacks
 * post first and call the engine second.
 */
#include "Classes/VeltoAppController.h"

#include "Classes/PluginBase/AppDelegateListener.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellLifecycleFlags.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/SplashScreenController.h"
#include "Classes/UI/VeltoView.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/Velto/FullScreenMovie.h"
#include "Classes/Velto/MotionSensors.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/DisplayLink.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/ViewController.h"
#include "Host/UIKit/Window.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/notifications/NotificationEntryPoints.h"

bool engineReady = false;
// Set by each resign and cleared by each activation, engine ready or not, so startVelto can tell
// whether the application is still active when its queued call finally runs.
bool didResignActive = false;
bool gfxInited = false;
bool skipPresent = false;

VeltoAppController* GetAppController()
{
    return dynamic_cast<VeltoAppController*>(HostUIKit::Application::Shared().GetDelegate());
}

namespace
{
/// What the platform posts after each life-cycle callback, so that the
/// listeners of plug-ins hear of it.
void PostApplicationNotification(const char* name)
{
    HostUIKit::NotificationCenter::Default().Post(name, &HostUIKit::Application::Shared());
}
} // namespace

VeltoAppController::VeltoAppController() = default;

// The link is null when the controller goes away before startVelto has run, as it does in tests
// that never launch, hence the check.
VeltoAppController::~VeltoAppController()
{
    ReleaseMotionSensors();
    releaseViewHierarchy();
    if (_displayLink)
        _displayLink->Invalidate();
}

bool VeltoAppController::DidFinishLaunching(const nlohmann::json& launchOptions)
{
    PrintConsole("-> applicationDidFinishLaunching()\n");
    VeltoHandleLaunchNotifications(launchOptions);

    HostUIKit::Device& device = HostUIKit::Device::Current();
    // Begins only when the device is not already generating, so a repeated launch callback does
    // not begin twice.
    if (!device.IsGeneratingOrientationNotifications())
        device.BeginGeneratingOrientationNotifications();

    DisplayManager::Initialize();
    _mainDisplay = DisplayManager::Instance().mainDisplay()->createView(true, false);
    // A borrowed pointer: the connection owns the window, so it can be read only after createView
    // has made it.
    _window = _mainDisplay->window.get();

    KeyboardDelegate::Initialize();

    createViewHierarchy();
    // The subclass hook runs with the views in place but before the engine is loaded from the
    // bundle path, which must be set by then.
    preStartVelto();

    VeltoLoadEngine(HostFoundation::GetBundlePath().c_str());
    PostApplicationNotification(kApplicationDidFinishLaunchingNotification);
    return true;
}

void VeltoAppController::DidBecomeActive()
{
    PrintConsole("-> applicationDidBecomeActive()\n");
    if (!engineReady)
    {
        // After this callback has returned; a second activation before then
        // must not start the engine twice.
        if (!m_StartScheduled)
        {
            m_StartScheduled = true;
            HostUIKit::RunLoop::Main().PerformAfterDelay([this] { startVelto(); }, 0.0);
        }
    }
    else if (didResignActive)
    {
        // Reached only after a resign; an activation with no resign before it leaves the engine's
        // pause state alone.
        VeltoSetPaused(false);
    }
    // Cleared even while the start is still queued. Resign, then activate, then startVelto gives a
    // running game; activate, then resign, then startVelto gives a paused one.
    didResignActive = false;
    if (_displayLink)
        _displayLink->SetPaused(false);
    PostApplicationNotification(kApplicationDidBecomeActiveNotification);
}

void VeltoAppController::WillResignActive()
{
    PrintConsole("-> applicationWillResignActive()\n");
    if (engineReady)
    {
        // The movie's end unpauses the engine: it goes first.
        StopMovie();
        // The engine is paused first, then runs its pause frame, and the repaint comes while the
        // link is still unpaused.
        VeltoSetPaused(true);
        VeltoRunPauseFrame();
        repaintDisplayLink();
    }
    didResignActive = true;
    // Nothing repaints while resigned; a paused link lets a headless run
    // wait between refreshes instead of spinning through them.
    if (_displayLink)
        _displayLink->SetPaused(true);
    PostApplicationNotification(kApplicationWillResignActiveNotification);
}

void VeltoAppController::DidEnterBackground()
{
    PrintConsole("-> applicationDidEnterBackground()\n");
    PostApplicationNotification(kApplicationDidEnterBackgroundNotification);
}

void VeltoAppController::WillEnterForeground()
{
    PrintConsole("-> applicationWillEnterForeground()\n");
    // The view is null until launch has built the hierarchy.
    if (_veltoView != nullptr)
        _veltoView->recreateGLESSurfaceIfNeeded();
    PostApplicationNotification(kApplicationWillEnterForegroundNotification);
}

void VeltoAppController::DidReceiveMemoryWarning()
{
    PrintConsole("WARNING -> applicationDidReceiveMemoryWarning()\n");
    PostApplicationNotification(kApplicationDidReceiveMemoryWarningNotification);
}

void VeltoAppController::WillTerminate()
{
    PrintConsole("-> applicationWillTerminate()\n");
    // The motion queue's thread writes into the engine's sensor store, which
    // the shutdown and the process exit take down.
    ReleaseMotionSensors();
    VeltoShutdown();
    // The device ends the process here; the run loop of this port may still
    // fire the display link in the same refresh, on an engine that is gone.
    m_Terminated = true;
    if (_displayLink)
        _displayLink->Invalidate();
    PostApplicationNotification(kApplicationWillTerminateNotification);
}

void VeltoAppController::DidReceiveLocalNotification(const nlohmann::json& notification)
{
    HostUIKit::NotificationCenter::Default().Post(kVeltoDidReceiveLocalNotification, this, notification);
    VeltoDidReceiveLocalNotification(notification);
}

void VeltoAppController::DidReceiveRemoteNotification(const nlohmann::json& payload)
{
    HostUIKit::NotificationCenter::Default().Post(kVeltoDidReceiveRemoteNotification, this, payload);
    VeltoDidReceiveRemoteNotification(payload);
}

void VeltoAppController::DidRegisterForRemoteNotifications(const std::string& deviceToken)
{
    HostUIKit::NotificationCenter::Default().Post(kVeltoDidRegisterForRemoteNotificationsWithDeviceToken, this,
                                                  deviceToken);
    VeltoDidRegisterForRemoteNotifications(deviceToken);
}

void VeltoAppController::DidFailToRegisterForRemoteNotifications(int code, const std::string& description)
{
    // Listeners get the code and the text together; the engine's entry point below takes the text
    // alone.
    const nlohmann::json error = {{"code", code}, {"description", description}};
    HostUIKit::NotificationCenter::Default().Post(kVeltoDidFailToRegisterForRemoteNotificationsWithError, this, error);
    VeltoDidFailToRegisterForRemoteNotifications(description);
}

bool VeltoAppController::OpenURL(const std::string& url, const std::string& sourceApplication,
                                 const nlohmann::json& annotation)
{
    // A missing argument leaves its key out instead of storing an empty value, so a listener can
    // test for the key. With no argument at all, an empty object is still posted.
    nlohmann::json info = nlohmann::json::object();
    if (!url.empty())
        info["url"] = url;
    if (!sourceApplication.empty())
        info["sourceApplication"] = sourceApplication;
    if (!annotation.is_null())
        info["annotation"] = annotation;
    HostUIKit::NotificationCenter::Default().Post(kVeltoOnOpenURL, this, info);
    return true;
}

unsigned VeltoAppController::SupportedInterfaceOrientationsForWindow(HostUIKit::Window*)
{
    // The sum of the mask bits 1 << o for orientations 1 to 4: 2 + 4 + 8 + 16.
    return 30;
}

void VeltoAppController::startVelto()
{
    // Cleared before the early return, so the flag never outlives the queued call it stands for.
    m_StartScheduled = false;
    // Termination may come between queueing and running, and the method is public, so a direct
    // call may find the engine already up.
    if (engineReady || m_Terminated)
        return;
    VeltoStartGraphics();
    DisplayManager::Instance().updateDisplayListInVelto();
    updateOrientationFromController(SplashScreenController::Instance());
    VeltoLoadFirstLevel();
    showGameUI();
    // Comes last so that no refresh can ask for a frame before the first level is loaded and the
    // game UI is shown.
    createDisplayLink();
    // Resigned before the engine was up: it pauses now, as a resign would have paused it.
    if (didResignActive)
    {
        VeltoSetPaused(true);
        VeltoRunPauseFrame();
    }
}

// Applies an orientation without the platform rotating anything. The layout has to fall between
// willRotateTo and didRotate, because that is where the game view notices changed bounds. Does
// nothing until both views exist.
void VeltoAppController::onForcedOrientation(int orientation)
{
    if (_veltoView == nullptr || _rootView == nullptr)
        return;
    _veltoView->willRotateTo(orientation);
    OrientView(_rootController.get(), _rootView, orientation);
    _rootView->LayoutSubviews();
    _veltoView->didRotate();
}
