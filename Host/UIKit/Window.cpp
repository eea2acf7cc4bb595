/*
 * Keeps the process-wide list of live windows and links each window to its root controller and to
 * the application's key window. Construction enters a window in the list, hidden;
 * MakeKeyAndVisible shows it, and destruction takes it out again. The window only points at its
 * controller and never deletes it.
 */
#include "Host/UIKit/Window.h"

#include "Host/UIKit/Application.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/ViewController.h"

#include <algorithm>

namespace HostUIKit
{
namespace
{
std::vector<Window*>& LiveWindows()
{
    // Built on first use, so a window made during static initialisation still finds the list
    // ready.
    static std::vector<Window*> windows;
    return windows;
}
} // namespace

Window::Window(const Rect& frame) : View(frame), m_Screen(&Screen::MainScreen())
{
    hidden = true;
    LiveWindows().push_back(this);
}

Window::~Window()
{
    std::erase(LiveWindows(), this);
    // Otherwise the application would go on holding a pointer to a destroyed window.
    if (Application::Shared().GetKeyWindow() == this)
        Application::Shared().SetKeyWindow(nullptr);
}

const std::vector<Window*>& Window::GetWindows()
{
    return LiveWindows();
}

void Window::SetRootViewController(ViewController* controller)
{
    if (controller == m_RootController)
        return;
    // The old view may have been moved to another superview since; then it is left where it is.
    if (m_RootController && m_RootController->GetView() && m_RootController->GetView()->GetSuperview() == this)
        m_RootController->GetView()->RemoveFromSuperview();
    m_RootController = controller;
    if (controller && controller->GetView())
    {
        View* rootView = controller->GetView();
        // Index 0 is the back, so subviews added earlier stay in front of the root view.
        InsertSubview(rootView, 0);
        // The root view fills the window; a turned one keeps its turn.
        const Rect bounds = GetBounds();
        Rect frame{{bounds.origin.x, bounds.origin.y}, bounds.size};
        rootView->SetFrame(frame);
    }
}

void Window::MakeKeyAndVisible()
{
    hidden = false;
    Application::Shared().SetKeyWindow(this);
}

bool Window::IsKeyWindow() const
{
    return Application::Shared().GetKeyWindow() == this;
}
} // namespace HostUIKit
