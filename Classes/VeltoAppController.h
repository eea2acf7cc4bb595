#pragma once
// The application delegate: the platform's life-cycle callbacks become the
// engine's entry points (launch loads the engine, the first activation
// starts graphics and the game, resign and activation pause and resume,
// termination shuts down). The view hierarchy around the game view is in
// UI/VeltoAppController+ViewHandling.cpp, the frame driver in
// VeltoAppController+Rendering.cpp. Main thread only.

#include "Host/UIKit/Application.h"

#include <memory>

namespace HostUIKit
{
class DisplayLink;
class View;
class ViewController;
class Window;
} // namespace HostUIKit
class DisplayConnection;
class RenderPluginDelegate;
class VeltoView;
struct VeltoFrameStats;

class VeltoAppController : public HostUIKit::ApplicationDelegate
{
public:
    VeltoAppController();
    /// dealloc: the motion sensors go, then the view hierarchy.
    ~VeltoAppController() override;

    // The platform's callbacks.
    bool DidFinishLaunching(const nlohmann::json& launchOptions) override;
    void DidBecomeActive() override;
    void WillResignActive() override;
    void DidEnterBackground() override;
    void WillEnterForeground() override;
    void DidReceiveMemoryWarning() override;
    void WillTerminate() override;
    void DidReceiveLocalNotification(const nlohmann::json& notification) override;
    void DidReceiveRemoteNotification(const nlohmann::json& payload) override;
    void DidRegisterForRemoteNotifications(const std::string& deviceToken) override;
    void DidFailToRegisterForRemoteNotifications(int code, const std::string& description) override;
    bool OpenURL(const std::string& url, const std::string& sourceApplication,
                 const nlohmann::json& annotation) override;
    /// All four interface orientations (30).
    unsigned SupportedInterfaceOrientationsForWindow(HostUIKit::Window* window) override;

    /// Graphics, display list, first level, game UI, display link.
    void startVelto();
    /// Empty: for subclasses, right before the engine loads.
    virtual void preStartVelto() {}
    /// Empty: a subclass attaches its render delegate here.
    virtual void shouldAttachRenderDelegate() {}
    void onForcedOrientation(int orientation);

    // View handling.
    VeltoView* initVeltoView();
    virtual VeltoView* initVeltoViewImpl();
    void createViewHierarchy();
    /// Must set _rootView and _rootController.
    virtual void createViewHierarchyImpl();
    void releaseViewHierarchy();
    void showGameUI();
    void orientVelto(int orientation);
    void updateOrientationFromController(HostUIKit::ViewController* controller);

    // Rendering.
    void createDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void callbackGfxInited();
    void callbackPresent(const VeltoFrameStats& stats);
    void callbackFramerateChange(int framesPerSecond);

    // Properties.
    HostUIKit::Window* window() const { return _window; }
    /// The window comes from the main display; another is ignored.
    void setWindow(HostUIKit::Window*) {}
    VeltoView* veltoView() const { return _veltoView; }
    HostUIKit::DisplayLink* veltoDisplayLink() const { return _displayLink.get(); }
    HostUIKit::View* rootView() const { return _rootView; }
    HostUIKit::ViewController* rootViewController() const { return _rootController.get(); }
    DisplayConnection* mainDisplay() const { return _mainDisplay; }
    RenderPluginDelegate* renderDelegate() const { return _renderDelegate.get(); }
    void setRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate) { _renderDelegate = std::move(delegate); }

protected:
    /// The main display's window (owned by the display connection).
    HostUIKit::Window* _window = nullptr;
    /// Owned by the main display connection.
    VeltoView* _veltoView = nullptr;
    std::unique_ptr<HostUIKit::ViewController> _rootController;
    HostUIKit::View* _rootView = nullptr;
    DisplayConnection* _mainDisplay = nullptr;
    std::shared_ptr<RenderPluginDelegate> _renderDelegate;
    std::unique_ptr<HostUIKit::DisplayLink> _displayLink;

private:
    /// startVelto is queued and has not run yet.
    bool m_StartScheduled = false;
    /// After termination no frame may run on the shut-down engine.
    bool m_Terminated = false;
};

/// The shared application's delegate when it is a VeltoAppController, else null.
VeltoAppController* GetAppController();
