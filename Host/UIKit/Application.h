#pragma once
// The application object and its delegate: the life-cycle callbacks, the
// idle timer, the status bar, the key window and the hand-over from main.
// ApplicationMain makes the delegate, runs the launch, then the run loop
// until Terminate. Life-cycle changes come from the event sources (window
// focus, the scenario): Activate, ResignActive, EnterBackground,
// EnterForeground, ReceiveMemoryWarning, Terminate, OpenURL.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace HostUIKit
{
class Window;

class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    /// `launchOptions`: the launch notifications, when any (object or null).
    virtual bool DidFinishLaunching(const nlohmann::json& launchOptions) = 0;
    virtual void DidBecomeActive() {}
    virtual void WillResignActive() {}
    virtual void DidEnterBackground() {}
    virtual void WillEnterForeground() {}
    virtual void DidReceiveMemoryWarning() {}
    virtual void WillTerminate() {}
    virtual void DidReceiveLocalNotification(const nlohmann::json&) {}
    virtual void DidReceiveRemoteNotification(const nlohmann::json&) {}
    virtual void DidRegisterForRemoteNotifications(const std::string& deviceToken) { (void)deviceToken; }
    virtual void DidFailToRegisterForRemoteNotifications(int code, const std::string& description)
    {
        (void)code;
        (void)description;
    }
    /// Empty texts stand for absent arguments.
    virtual bool OpenURL(const std::string& url, const std::string& sourceApplication, const nlohmann::json& annotation)
    {
        (void)url;
        (void)sourceApplication;
        (void)annotation;
        return false;
    }
    /// A mask of bits (1 << orientation).
    virtual unsigned SupportedInterfaceOrientationsForWindow(Window*) { return 30; }
};

class Application
{
public:
    enum class State { NotRunning, Inactive, Active, Background };

    static Application& Shared();

    ApplicationDelegate* GetDelegate() const { return m_Delegate.get(); }
    State GetState() const { return m_State; }

    Window* GetKeyWindow() const { return m_KeyWindow; }
    void SetKeyWindow(Window* window) { m_KeyWindow = window; }

    bool IsIdleTimerDisabled() const;
    void SetIdleTimerDisabled(bool disabled);
    int GetStatusBarOrientation() const { return m_StatusBarOrientation; }
    void SetStatusBarOrientation(int orientation) { m_StatusBarOrientation = orientation; }
    bool statusBarHidden = true;

    // Life-cycle events, delivered to the delegate in the platform's order:
    // activation from the background passes through EnterForeground, and a
    // resign before EnterBackground. Redundant events are ignored.
    void Activate();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void ReceiveMemoryWarning();
    /// WillTerminate to the delegate, then the run loop stops.
    void Terminate();
    bool OpenURL(const std::string& url, const std::string& sourceApplication = "",
                 const nlohmann::json& annotation = nullptr);

    /// Installs the delegate and launches (DidFinishLaunching); tests drive
    /// the run loop themselves after this.
    void Launch(std::unique_ptr<ApplicationDelegate> delegate, const nlohmann::json& launchOptions = nullptr);
    /// Deletes the delegate and forgets every state (tests).
    void ResetForTests();

private:
    std::unique_ptr<ApplicationDelegate> m_Delegate;
    State m_State = State::NotRunning;
    Window* m_KeyWindow = nullptr;
    int m_StatusBarOrientation = 1;
};

/// The hand-over from main: launches the delegate that `makeDelegate`
/// returns, then runs the main run loop until the application terminates.
/// Returns 0.
int ApplicationMain(int argc, char** argv, const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate);
} // namespace HostUIKit
