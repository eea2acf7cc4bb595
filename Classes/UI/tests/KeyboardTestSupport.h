#pragma once
// The keyboard's tests run with an application delegate whose game view is
// the root view of the key window, and a main display whose surface renders
// at the screen's pixel size. The delegate does not load the engine.

#include "Classes/UI/VeltoView.h"
#include "Classes/UI/tests/ShellUITestSupport.h"

#include "Host/UIKit/ViewController.h"
#include "Host/UIKit/Window.h"

#include <memory>



class KeyboardFixture : public ShellUIFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs the main run loop once: deferred calls such as the keyboard's ShowUI.
    static void RunOneRefresh();
    /// Turns the game view and the status bar as a forced orientation change does.
    void TurnInterface(int orientation);

    std::unique_ptr<HostUIKit::Window> m_Window;
    std::unique_ptr<VeltoView> m_MainView;
    std::unique_ptr<HostUIKit::ViewController> m_Controller;
};
