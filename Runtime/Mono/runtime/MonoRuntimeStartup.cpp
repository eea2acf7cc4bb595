#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"

#include "Runtime/Mono/liveness/ClassesInUse.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoNativeSymbols.h"
#include "Runtime/Mono/runtime/MonoPerfMap.h"
#include "Runtime/Mono/runtime/MonoRuntimeBridge.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Exported by the runtime without a declaration in its public headers.
extern "C" {
void mono_set_defaults(int verboseLevel, std::uint32_t optimizations);
std::uint32_t mono_parse_default_optimizations(const char* text);
}

namespace
{
struct MonoRuntimeState
{
    bool started = false;
    MonoDomain* rootDomain = nullptr;
    std::vector<std::string> searchPaths;
    /// The runtime keeps the address of the machine configuration it is given.
    std::string machineConfig;
};

MonoRuntimeState& State()
{
    static MonoRuntimeState state;
    return state;
}

std::string JoinSearchPaths(const std::vector<std::string>& paths)
{
    std::string joined;
    for (const std::string& path : paths)
    {
        if (!joined.empty())
            joined += ':';
        joined += path;
    }
    return joined;
}

/// The runtime reads "mono/config" (library names of platform calls) and
/// "mono/4.5/machine.config" (the class libraries' settings) from the config
/// folder. Where the project's folder lacks them, the system's are used.
void ParseRuntimeConfiguration(const std::string& configPath)
{
    const std::string systemConfig = JoinPath(VELTO_MONO_SYSCONFDIR, "mono");
    if (!FileExists(JoinPath(configPath, "mono/config")))
        mono_config_parse(JoinPath(systemConfig, "config").c_str());
    mono_config_parse(nullptr);

    MonoRuntimeState& state = State();
    if (!FileExists(JoinPath(configPath, "mono/4.5/machine.config")) &&
        ReadFileToString(JoinPath(systemConfig, "4.5/machine.config"), state.machineConfig))
        mono_register_machine_config(state.machineConfig.c_str());
}
/// When the runtime itself fails (an assertion on a damaged assembly), its
/// crash handler would attach the system's debugger through a command file
/// of a fixed name in the temporary folder, start a hang watchdog from the
/// Data folder (which a downloaded Data folder could carry), and write crash
/// summaries into the working folder; at every start it also maps a shared
/// counter area outside the sandbox. Its own options turn all of that off;
/// the crash is still reported and ends the process.
void TurnOffRuntimeCrashHelpers()
{
    std::string debugOptions = "no-gdb-backtrace";
    if (const char* given = std::getenv("MONO_DEBUG"); given != nullptr && given[0] != '\0')
        debugOptions = std::string(given) + "," + debugOptions;
    setenv("MONO_DEBUG", debugOptions.c_str(), 1);
    setenv("MONO_CRASH_NOFILE", "1", 1);
    setenv("MONO_DISABLE_SHARED_AREA", "1", 1);
}
/// The runtime calls this for an exception that escaped a thread, after the
/// domain's handlers (the engine module's reports it), and would end the
/// whole process from that thread, running the exit handlers under the main
/// thread's feet, if it returned. A script's own thread ends alone instead.
[[noreturn]] void EndThreadOfUnhandledException(MonoObject*, void*)
{
    if (!CurrentThreadIsMainThread())
    {
        ErrorString("An exception no script caught ended the script thread it was thrown on; the game goes on");
        mono_thread_exit();
    }
    std::exit(mono_environment_exitcode_get());
}
} // namespace

bool InitializeMonoRuntime(const std::vector<std::string>& searchPaths, const std::string& configPath)
{
    MonoRuntimeState& state = State();
    if (state.started)
    {
        ErrorString("The scripting runtime can start only once per process");
        return false;
    }
    if (searchPaths.empty())
    {
        ErrorString("The scripting runtime needs the folder of the managed assemblies");
        return false;
    }
    state.started = true;

    for (size_t i = 0; i < searchPaths.size(); ++i)
        PrintConsole("Mono path[%d] = '%s'\n", static_cast<int>(i), searchPaths[i].c_str());
    PrintConsole("Mono config path = '%s'\n", configPath.c_str());

    // The runtime's root folder is the system's: its configuration maps the
    // class libraries' native helpers (libmono-native and others) into
    // "$mono_libdir", which is that folder. The project's assemblies come
    // first through the search path.
    mono_set_dirs(VELTO_MONO_LIBDIR, configPath.c_str());
    mono_set_assemblies_path(JoinSearchPaths(searchPaths).c_str());
    state.searchPaths = searchPaths;

    ParseRuntimeConfiguration(configPath);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    // Internal calls are plain engine code that may wait on engine locks. With
    // the runtime's preemptive thread suspension the collector stops such a
    // thread wherever it is (its stack is scanned conservatively), and a call
    // needs no switch of the thread's collector state: a quarter of the cost
    // of the runtime's default. A choice made in the environment stays.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    // Source files and lines in the stack traces of script exceptions.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    TurnOffRuntimeCrashHelpers();
    StartMonoPerfMapIfAsked();
    StartRecordingClassesInUse();

    state.rootDomain = mono_jit_init_version(kMonoRootDomainName, kRequestedMonoRuntimeVersion);
    if (state.rootDomain == nullptr)
    {
        state.searchPaths.clear();
        return false;
    }
    mono_thread_set_main(mono_thread_current());
    mono_install_unhandled_exception_hook(&EndThreadOfUnhandledException, nullptr);

    SetScriptingBridge(&GetMonoRuntimeBridge());
    InstallMonoNativeSymbols();
    RegisterAllInternalCallsWithRuntime();
    return true;
}

void CleanupMonoRuntime()
{
    MonoRuntimeState& state = State();
    if (state.rootDomain == nullptr)
        return;
    SetLogPreprocessHook(nullptr);
    mono_runtime_set_shutting_down();
    // The runtime's cleanup stops its thread pool and the other managed
    // threads itself; those steps have no entry points of their own.
    mono_jit_cleanup(state.rootDomain);
    state.rootDomain = nullptr;
    SetScriptingBridge(nullptr);
    state.searchPaths.clear();
    state.searchPaths.shrink_to_fit();
}

bool IsMonoRuntimeInitialized()
{
    return State().rootDomain != nullptr;
}

MonoDomain* GetMonoRootDomain()
{
    return State().rootDomain;
}

std::string GetSystemClassLibraryFolder()
{
    return JoinPath(VELTO_MONO_LIBDIR, "mono/4.5");
}

const std::vector<std::string>& GetMonoSearchPaths()
{
    return State().searchPaths;
}

bool IsPlatformAssembly(const char* imageName)
{
    const char* name = imageName != nullptr ? imageName : "";
    std::string path = name;
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    const std::string folder = GetDirectoryPart(path);
    for (const std::string& searchPath : State().searchPaths)
    {
        if (searchPath == folder)
        {
            PrintConsole("Platform assembly: %s (this message is harmless)\n", name);
            return true;
        }
    }
    PrintConsole("Non platform assembly: %s (this message is harmless)\n", name);
    return false;
}

mono_bool AnswerPlatformAssembly(const char* imageName)
{
    return IsPlatformAssembly(imageName) ? 1 : 0;
}
