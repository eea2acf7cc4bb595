#pragma once
// A running player for script tests: the engine started over a bundle folder
// whose "Data" the test has made ready (its Managed folder with the engine
// module and the test's compiled assemblies), with the first level loaded.

#include <string>
#include <vector>

class MonoManager;

/// Starts the player over bundleFolder/Data. The build names no script
/// assemblies, so the scripting manager the player made gives way to one
/// with these, kept through the unused-asset passes as a build's own manager
/// is. The caller destroys the manager before PlayerCleanup. Null, with the
/// failure added to the running test, when the player does not start.
MonoManager* StartTestPlayerWithScripts(const std::string& bundleFolder, const std::vector<std::string>& scriptAssemblies);
