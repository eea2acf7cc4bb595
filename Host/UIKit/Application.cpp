/*
 * Keeps the application's state and turns life-cycle events into delegate calls. Launch takes
 * ownership of the delegate and passes through Inactive to Active; later events are checked
 * against the current state, and those that do not fit it are dropped. Each step stores the new
 * state before it calls the delegate, so a callback that asks for the state sees the new one. The
 * idle timer setting is held by HostFoundation, not here.
 */
#include "Host/UIKit/Application.h"

#include "Host/Foundation/HostApplication.h"
#include "Host/UIKit/RunLoop.h"

#include <cstdio>

namespace HostUIKit
{
Application& Application::Shared()
{
    static Application application;
    return application;
}

bool Application::IsIdleTimerDisabled() const
{
    return HostFoundation::IsIdleTimerDisabled();
}

void Application::SetIdleTimerDisabled(bool disabled)
{
    HostFoundation::SetIdleTimerDisabled(disabled);
}

void Application::Launch(std::unique_ptr<ApplicationDelegate> delegate, const nlohmann::json& launchOptions)
{
    if (!delegate)
    {
        std::fprintf(stderr, "Application::Launch: no application delegate\n");
        return;
    }
    if (m_Delegate)
    {
        std::fprintf(stderr, "Application::Launch: the application is already launched\n");
        return;
    }
    // Delegate and state are in place before the callback, so code run during the launch can
    // already reach both through Shared.
    m_Delegate = std::move(delegate);
    m_State = State::Inactive;
    m_Delegate->DidFinishLaunching(launchOptions.is_object() ? launchOptions : nlohmann::json());
    // A launched application becomes active right after its launch, as on the device.
    Activate();
}

void Application::Activate()
{
    if (!m_Delegate || m_State == State::NotRunning || m_State == State::Active)
        return;
    // From the background the delegate hears WillEnterForeground, then DidBecomeActive, as the
    // state goes Background, Inactive, Active.
    if (m_State == State::Background)
        EnterForeground();
    m_State = State::Active;
    m_Delegate->DidBecomeActive();
}

void Application::ResignActive()
{
    if (!m_Delegate || m_State != State::Active)
        return;
    m_State = State::Inactive;
    m_Delegate->WillResignActive();
}

void Application::EnterBackground()
{
    if (!m_Delegate || m_State == State::NotRunning || m_State == State::Background)
        return;
    if (m_State == State::Active)
        ResignActive();
    m_State = State::Background;
    m_Delegate->DidEnterBackground();
}

void Application::EnterForeground()
{
    if (!m_Delegate || m_State != State::Background)
        return;
    m_State = State::Inactive;
    m_Delegate->WillEnterForeground();
}

void Application::ReceiveMemoryWarning()
{
    if (m_Delegate && m_State != State::NotRunning)
        m_Delegate->DidReceiveMemoryWarning();
}

void Application::Terminate()
{
    if (m_Delegate && m_State != State::NotRunning)
    {
        // With the state changed first, a Terminate called from within WillTerminate does not call
        // the delegate again. The delegate stays installed, so a later Launch is still refused.
        m_State = State::NotRunning;
        m_Delegate->WillTerminate();
    }
    RunLoop::Main().Stop();
}

bool Application::OpenURL(const std::string& url, const std::string& sourceApplication,
                          const nlohmann::json& annotation)
{
    if (!m_Delegate || m_State == State::NotRunning)
        return false;
    return m_Delegate->OpenURL(url, sourceApplication, annotation);
}

void Application::ResetForTests()
{
    m_Delegate.reset();
    m_State = State::NotRunning;
    // The window is not owned here; the pointer is only dropped.
    m_KeyWindow = nullptr;
    m_StatusBarOrientation = 1;
    statusBarHidden = true;
    HostFoundation::SetIdleTimerDisabled(false);
}

int ApplicationMain(int argc, char** argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()>& makeDelegate)
{
    (void)argc;
    (void)argv;
    // An empty function counts like one that returns null: the result is 1 and the run loop is
    // never entered.
    std::unique_ptr<ApplicationDelegate> delegate = makeDelegate ? makeDelegate() : nullptr;
    if (!delegate)
    {
        std::fprintf(stderr, "ApplicationMain: no application delegate was made\n");
        return 1;
    }
    Application::Shared().Launch(std::move(delegate));
    RunLoop::Main().Run();
    return 0;
}
} // namespace HostUIKit
