#pragma once
// What the shell calls to give the player its scripting runtime: the
// bridge's classes join the build's registration, the engine entry points
// start the runtime before the engine, and the player's shutdown ends it
// after the engine's objects are gone. Main thread, once, before
// VeltoLoadEngine.

#include <string>

/// registerAllInternalCalls is the shell's generated list of internal
/// calls; it runs first when the runtime starts (null for none).
void InstallMonoScripting(void (*registerAllInternalCalls)());

/// The runtime's start as the entry points call it: the folder of the
/// project's assemblies, then the system's class libraries, as search paths.
bool InitializeMonoRuntimeForPlayer(const std::string& assemblyFolder, const std::string& configFolder);
