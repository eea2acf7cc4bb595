#include "Classes/tests/InProcessShell.h"

#include "Classes/PlayerStatics.h"
#include "Classes/RegisterAotModules.h"
#include "Classes/ShellEngineHooks.h"
#include "Classes/ShellInit.h"
#include "Classes/UI/Keyboard.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/UIKit/BundleInfo.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/TouchInjector.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

namespace
{
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The program name the engine records as its command line.
char g_ProgramName[] = "player";
char* g_CommandLine[] = {g_ProgramName, nullptr};
} // namespace

bool BuildDataFolderWithBuilder(const std::string& builderProgram, const std::string& sourceFolder,
                                const std::string& dataFolder, std::string& output)
{
    output.clear();
    const std::string command = Quoted(builderProgram) + " " + Quoted(sourceFolder) + " " + Quoted(dataFolder) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        output = "the data builder could not be started: " + command;
        return false;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, read);
    const int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(dataFolder + "/mainData");
}

bool PrepareInProcessShell(const std::string& bundlePath, const std::string& sandboxRoot, std::string& error)
{
    HostFoundation::SetSandboxRoot(sandboxRoot);
    HostFoundation::SetBundlePath(bundlePath);
    HostUIKit::ReloadBundleInfo();

    // Made before the application, so that they outlive it at exit.
    HostUIKit::NotificationCenter::Default();
    HostUIKit::RunLoop::Main();
    HostUIKit::Screen::MainScreen();
    HostUIKit::Device::Current();
    HostUIKit::TouchInjector::Shared();

    VeltoInitShell();
    VeltoRecordCommandLine(1, g_CommandLine);
    RegisterAotModules();

    HostOpenGLES::GLDisplayOptions display;
    display.headless = true;
    if (!HostOpenGLES::StartGLDisplay(display))
    {
        error = "no headless GL display";
        return false;
    }
    HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
    InstallShellEngineHooks();
    return true;
}

void FinishInProcessShell()
{
    // The keyboard observes the notification centre, which outlives it only
    // when it goes first.
    KeyboardDelegate::Destroy();
}
