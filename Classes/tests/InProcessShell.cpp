/*
 * Runs the data builder as a child process, then brackets one application run in the calling
 * program. The preparing function sets the folders, makes singletons and engine statics, opens the
 * display and only then installs the hooks. The run function lends the scenario driver to the run
 * loop for the length of the application, and the finishing function releases the singletons last.
 */
#include "Classes/tests/InProcessShell.h"

#include "Classes/PlayerEntrySteps.h"
#include "Classes/ShellEngineHooks.h"
#include "Classes/VeltoAppController.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Host/UIKit/Application.h"
#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/BundleInfo.h"
#include "Host/UIKit/RunLoop.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace
{
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The program name the engine records as its command line.
char g_ProgramName[] = "player";
// Ends in a null pointer as main's argv does, so the count passed along with it is 1, not 2.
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
    // Reads to the end of the pipe before pclose, so a talkative builder never blocks on a full
    // pipe.
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, read);
    const int status = pclose(pipe);
    // The exit code means something only when WIFEXITED holds; an exit code of 0 without mainData
    // still counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(dataFolder + "/mainData");
}

bool PrepareInProcessShell(const std::string& bundlePath, const std::string& sandboxRoot, std::string& error)
{
    HostFoundation::SetSandboxRoot(sandboxRoot);
    HostFoundation::SetBundlePath(bundlePath);
    HostUIKit::ReloadBundleInfo();

    MakeShellSingletonsFirst();
    PrepareShellAndEngineStatics(1, g_CommandLine);
    // On failure the clock and hooks stay untouched, though the singletons and statics are already
    // made.
    if (!StartPlayerDisplay(true))
    {
        error = "no headless GL display";
        return false;
    }
    HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
    InstallShellEngineHooks();
    return true;
}

void RunInProcessApplication(HostScenario::ScenarioDriver& driver)
{
    driver.AddToRunLoop();
    char program[] = "player";
    char* arguments[] = {program, nullptr};
    HostUIKit::ApplicationMain(1, arguments, [] { return std::make_unique<VeltoAppController>(); });
    driver.RemoveFromRunLoop();
}

void FinishInProcessShell()
{
    ReleaseShellSingletons();
}
