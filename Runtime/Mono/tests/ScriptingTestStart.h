#pragma once
// The start of a scripting test program. The runtime starts once per
// process, so each program is one group of script tests; CTest runs every
// test case in a process of its own. main() is:
//
//     int main(int argc, char** argv) { return RunScriptingTests(argc, argv); }
//
// It starts the engine (core, the player's and the bridge's classes, the
// persistent manager), makes a scratch player folder whose "Data/Managed"
// holds the build's VeltoEngine.dll, makes "Data" the engine's current
// directory, starts the runtime over it, runs the tests, and takes it all
// down again, the folder included. Listing the tests starts nothing.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <string>
#include <vector>

class MonoManager;

struct ScriptingTestSetup
{
    /// The program's own classes, registered before the engine's table.
    void (*registerClasses)() = nullptr;
    /// Bindings modules of the program's own, initialized after the engine's.
    void (*initializeBindings)() = nullptr;
};

int RunScriptingTests(int argc, char** argv, const ScriptingTestSetup& setup = ScriptingTestSetup());

/// The start and end RunScriptingTests wraps around the tests, for programs
/// that are not test programs (the benchmarks). False, printed, when the
/// folder or the runtime cannot be made.
bool StartScriptingTestEngine(const ScriptingTestSetup& setup = ScriptingTestSetup());
void StopScriptingTestEngine();

/// The scratch "Data" folder (the engine's current directory) and "Data/Managed".
const std::string& GetScriptingTestDataFolder();
/// For a program that starts the player itself: the Data folder the test
/// assemblies are compiled into.
void UseScriptingTestDataFolder(const std::string& dataFolder);
std::string GetScriptingTestManagedFolder();

/// The assembly names a build lists: the engine module, the editor's place,
/// then the given script assemblies.
std::vector<std::string> MakeScriptingTestAssemblyNames(const std::vector<std::string>& scriptAssemblies);

/// The class of a loaded assembly (any of the manager's images); null when missing.
MonoClass* FindTestClass(const char* nameSpace, const char* name);
/// Invokes the static method of that name (any parameter count) of the
/// class; the script's exception goes to exception (may be null).
MonoObject* InvokeStaticTestMethod(MonoClass* klass, const char* methodName, void** arguments,
                                   MonoObject** exception = nullptr);
/// The value of a boxed int result.
int UnboxInt(MonoObject* boxed);

/// A scripting manager made from code with those assembly names, awoken as
/// after loading: the assemblies are loaded and bound. The caller destroys it
/// (DestroyObjectAndFree) before the program ends.
MonoManager* CreateLoadedMonoManager(const std::vector<std::string>& assemblyNames);
