#pragma once
// The player's start-up run inside a test or benchmark program rather than
// in a process of its own, so the program can look at the engine between
// refreshes: the steps the player's entry takes before and after the
// application runs, headless on the virtual clock. One run per process: the
// engine's statics start with it and end with the application's termination.

#include <string>

namespace HostScenario
{
class ScenarioDriver;
}

/// Runs the data builder program over sourceFolder into dataFolder (a folder
/// named "Data"; the bundle's "Info.json" goes beside it). False with the
/// builder's output in `output` when it failed.
bool BuildDataFolderWithBuilder(const std::string& builderProgram, const std::string& sourceFolder,
                                const std::string& dataFolder, std::string& output);

/// What the player's entry does before it hands over to the application:
/// the shell's singletons first, the shell's preparation, the engine statics
/// and command line, the modules, a headless GL display, the virtual clock,
/// and the engine hooks. bundlePath holds "Data" and "Info.json"; the
/// sandbox is made below sandboxRoot. False with the reason when there is
/// no GL display.
bool PrepareInProcessShell(const std::string& bundlePath, const std::string& sandboxRoot, std::string& error);

/// The application, with the scenario driving its main run loop, until the
/// run loop stops. Between PrepareInProcessShell and FinishInProcessShell.
void RunInProcessApplication(HostScenario::ScenarioDriver& driver);

/// What the entry does once the run loop has stopped.
void FinishInProcessShell();
