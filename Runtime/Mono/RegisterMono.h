#pragma once
// The scripting runtime bridge's registration: its classes join the
// build's class registration, the engine entry points start the runtime
// before the engine, the player's shutdown ends it after the engine's
// objects are gone, and its player hooks (behaviours, managed asset
// references, the component rules' view of scripts) are filled. Main thread,
// once, before VeltoLoadEngine.

#include <string>

void InitializeMono();
void CleanupMono();

/// The runtime's start as the entry points call it: the folder of the
/// project's assemblies, then the system's class libraries, as search paths.
bool InitializeMonoRuntimeForPlayer(const std::string& assemblyFolder, const std::string& configFolder);
/// False when the scripting manager exists and one of its assemblies failed
/// to load at start-up.
bool ScriptAssembliesLoaded();
