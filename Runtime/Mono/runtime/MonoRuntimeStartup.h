#pragma once
// The embedded runtime's start and end, once per process on the main
// thread: the managed folders, the configuration, the root domain "Velto
// Root Domain", the main thread and the internal calls. The runtime cannot
// start again after CleanupMonoRuntime (a test program that needs it starts
// it once).

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <string>
#include <vector>

/// The root domain's name.
constexpr const char* kMonoRootDomainName = "Velto Root Domain";
/// The runtime version asked for; the runtime falls back to its own
/// (v4.0.30319) with a warning on the console.
constexpr const char* kRequestedMonoRuntimeVersion = "v2.0.50727";

/// Starts the runtime. searchPaths[0] is the folder of the project's
/// assemblies; every path is searched for assemblies. configPath holds the
/// runtime's configuration ("mono/config"); where it has none the system's
/// is used. False when the runtime cannot start (no search path, a second
/// start, no root domain).
bool InitializeMonoRuntime(const std::vector<std::string>& searchPaths, const std::string& configPath);
/// Shuts the runtime down; nothing when it is not running.
void CleanupMonoRuntime();

bool IsMonoRuntimeInitialized();
/// Null unless the runtime is running.
MonoDomain* GetMonoRootDomain();

/// The folder of the system's class libraries (mscorlib, System, System.Core,
/// Mono.Security and what they load).
std::string GetSystemClassLibraryFolder();

/// The search paths of the running runtime, in order.
const std::vector<std::string>& GetMonoSearchPaths();
/// The runtime's question whether an image is platform code: true when the
/// folder of its file name is one of the search paths. Prints its answer.
bool IsPlatformAssembly(const char* imageName);
/// The same in the runtime's callback form.
mono_bool AnswerPlatformAssembly(const char* imageName);
