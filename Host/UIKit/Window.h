#pragma once
// A window: the root of a view tree shown on one screen. The key window
// receives the touches of its screen.

#include "Host/UIKit/View.h"

namespace HostUIKit
{
class Screen;
class ViewController;

class Window : public View
{
public:
    explicit Window(const Rect& frame);
    ~Window() override;

    Window* GetWindow() const override { return const_cast<Window*>(this); }

    Screen* GetScreen() const { return m_Screen; }
    /// Null takes the window off every screen.
    void SetScreen(Screen* screen) { m_Screen = screen; }
    ViewController* GetRootViewController() const { return m_RootController; }
    /// The controller's view becomes the window's first subview.
    void SetRootViewController(ViewController* controller);
    /// Shows the window and makes it the key window of the application.
    void MakeKeyAndVisible();
    bool IsKeyWindow() const;

    /// Every live window, in the order they were made.
    static const std::vector<Window*>& GetWindows();

private:
    Screen* m_Screen = nullptr;
    ViewController* m_RootController = nullptr;
};
} // namespace HostUIKit
