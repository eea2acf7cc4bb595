#pragma once
// For programs outside the test suites (fuzz targets, benchmarks) whose
// scripts run a script kit of the build: the kit's assembly beside the
// engine module in the scratch Managed folder, and the player services a
// kit's host game object needs (AddComponent of a script class, coroutines).
// Call after StartScriptingTestEngine and before compiling test assemblies
// that reference the kit.

#include <string>

/// Copies the build's kit assembly (and its .mdb when there is one) into
/// the scratch Managed folder. False, printed, when the build lacks it.
bool CopyKitAssemblyForScripts(const std::string& fileName);

/// The player's component rules, so that AddComponent reaches script
/// classes, and a delayed-call manager that holds the coroutines scripts
/// start (never stepped: the program drives the scripts itself). Once per
/// process; RemoveScriptingTestComponentHost undoes it.
void InstallScriptingTestComponentHost();
void RemoveScriptingTestComponentHost();
