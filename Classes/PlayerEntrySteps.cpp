/*
 * Splits the set-up and tear-down around a run into steps that the caller puts in order.
 * Singletons come first, then the shell with the engine's statics, then the display. At the end
 * the displays go before the keyboard and the modules. Only the preparation and the display's
 * start can fail, and both report it as false.
 */
#include "Classes/PlayerEntrySteps.h"

#include "Classes/PlayerStatics.h"
#include "Classes/RegisterAotModules.h"
#include "Classes/ShellInit.h"
#include "Classes/ShellScripting.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/Velto/DisplayManager.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/TouchInjector.h"
#include "Runtime/core/modules/ModuleList.h"

#include <cstdio>

namespace
{
// Any fixed address of the program serves for the registration line.
const char kProgramMarker[] = "velto";
} // namespace

void MakeShellSingletonsFirst()
{
    HostUIKit::NotificationCenter::Default();
    HostUIKit::RunLoop::Main();
    HostUIKit::Screen::MainScreen();
    HostUIKit::Device::Current();
    HostUIKit::TouchInjector::Shared();
}

bool PrepareShellAndEngineStatics(int argc, char** argv)
{
    VeltoInitShell();
    // Any result but 1 stops here, before scripting is installed or a module registered.
    if (VeltoRecordCommandLine(argc, argv) != 1)
        return false;
    InstallShellScripting();
    RegisterAotModules();
    std::fprintf(stderr, "-> registered mono modules %p\n", static_cast<const void*>(kProgramMarker));
    return true;
}

bool StartPlayerDisplay(bool headless)
{
    const HostUIKit::Screen& screen = HostUIKit::Screen::MainScreen();
    HostOpenGLES::GLDisplayOptions display;
    display.headless = headless;
    // The scale turns the bounds into pixels: a width of 320 at scale 2 gives 640. The cast drops
    // a fraction.
    display.windowWidth = static_cast<uint32_t>(screen.GetBounds().size.width * screen.GetScale());
    display.windowHeight = static_cast<uint32_t>(screen.GetBounds().size.height * screen.GetScale());
    return HostOpenGLES::StartGLDisplay(display);
}

void EndPlayerDisplay()
{
    // The display stays initialized: terminating it unloads Mesa's driver,
    // and the caches the driver's globals held then read as leaks.
    DisplayManager::Destroy();
}

void ReleaseShellSingletons()
{
    KeyboardDelegate::Destroy();
    CleanupModules();
}
