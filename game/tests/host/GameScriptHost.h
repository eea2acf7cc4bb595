#pragma once
// The game's scripts in a plain program (the fuzz targets and benchmarks):
// the scripting test engine started once, with the game's assemblies and
// the kits' beside the engine module in its Managed folder, the byte
// compressor's entry points bound by name, and one harness assembly
// compiled from the program's own C# against them.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// Starts it all; false, printed, when anything fails. Once a process.
bool StartGameScripts(const std::string& harnessAssembly, const std::vector<TestAssemblySource>& harnessSources);
/// Takes down what StartGameScripts made.
void StopGameScripts();

/// A static method of the harness or the game; null, printed, when missing.
MonoMethod* FindGameMethod(const char* nameSpace, const char* className, const char* method, int parameterCount);
/// A managed byte array holding a copy of the bytes.
MonoArray* NewGameByteArray(const void* bytes, size_t length);

/// The fuzz targets' start: the scripts with one harness file, and the
/// harness's static method taking one byte array. Ends the process, with the
/// reason printed, when either is missing. The game's log lines are not
/// printed from then on: the readers log each bad field, millions of lines
/// a minute of fuzzing.
MonoMethod* StartGameByteHarness(const std::string& harnessAssembly, const TestAssemblySource& harnessSource,
                                 const char* nameSpace, const char* className, const char* method);
/// Calls a static method on a managed copy of the bytes and answers its
/// boxed int result (0 when it returns none). A managed exception ends the
/// process with "<target>: <failure>" printed: the targets' verdict.
int CallGameByteHarness(MonoMethod* method, const uint8_t* data, size_t size, const char* target, const char* failure);
