#include "Classes/UI/tests/KeyboardTestSupport.h"

#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/VeltoView.h"
#include "Classes/Velto/DisplayManager.h"
#include "Classes/VeltoAppController.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Screen.h"

namespace
{
/// The delegate with a game view the test owns; it neither loads nor starts the engine.
class GameViewAppController : public VeltoAppController
{
public:
    bool DidFinishLaunching(const nlohmann::json&) override { return true; }
    void DidBecomeActive() override {}
    void WillResignActive() override {}
    void UseGameView(HostUIKit::Window* window, VeltoView* view)
    {
        _window = window;
        _veltoView = view;
        _rootView = view;
    }
};
} // namespace

void KeyboardFixture::SetUp()
{
    ShellUIFixture::SetUp();
    const HostUIKit::Screen& screen = HostUIKit::Screen::MainScreen();
    m_Window = std::make_unique<HostUIKit::Window>(screen.GetBounds());
    m_MainView = std::make_unique<VeltoView>(screen.GetBounds(), screen.GetScale());
    m_Controller = std::make_unique<HostUIKit::ViewController>();
    m_Controller->SetView(m_MainView.get());
    m_Window->SetRootViewController(m_Controller.get());
    m_Window->MakeKeyAndVisible();

    HostUIKit::Application::Shared().Launch(std::make_unique<GameViewAppController>());
    static_cast<GameViewAppController*>(GetAppController())->UseGameView(m_Window.get(), m_MainView.get());

    DisplayConnection* mainDisplay = DisplayManager::Instance().mainDisplay();
    mainDisplay->surface.targetW = 750;
    mainDisplay->surface.targetH = 1334;
}

void KeyboardFixture::TearDown()
{
    KeyboardDelegate::Destroy();
    HostUIKit::Application::Shared().ResetForTests();
    DisplayManager::Destroy();
    m_Window->SetRootViewController(nullptr);
    m_Controller.reset();
    m_MainView.reset();
    m_Window.reset();
    ShellUIFixture::TearDown();
}

void KeyboardFixture::RunOneRefresh()
{
    HostUIKit::RunLoop::Main().RunOneRefresh();
}

void KeyboardFixture::TurnInterface(int orientation)
{
    OrientView(m_Controller.get(), m_MainView.get(), orientation);
    HostUIKit::Application::Shared().SetStatusBarOrientation(orientation);
}
