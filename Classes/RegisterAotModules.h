#pragma once
// What the start-up registers with the scripting runtime before the
// application starts: the ahead-of-time compiled managed modules and the
// native entry points that managed plug-in bindings bind by name. The
// runtime's registration calls are hooks the shell fills before this runs
// (ShellScripting); a JIT build has no module records. Main thread, once.

#include <cstddef>

struct AotModuleEntry
{
    const char* name;
    /// The module's information record; null while the build compiles no
    /// module ahead of time (a JIT build).
    const void* moduleInfo;
};

struct NativeEntry
{
    const char* name;
    /// Null where the native side is a platform component not in this build.
    const void* function;
};

/// The runtime's side of the registration; empty entries are skipped.
struct ScriptingRegistrationHooks
{
    void (*registerAotModule)(const void* moduleInfo) = nullptr;
    void (*registerNativeSymbol)(const char* name, const void* function) = nullptr;
};
ScriptingRegistrationHooks& GetScriptingRegistrationHooks();

/// The runtime switches RegisterAotModules sets: no code generated at run
/// time, and every script method called through the runtime's invoke.
struct ScriptingRuntimeSwitches
{
    bool aheadOfTimeOnly = false;
    bool directScriptCalls = true;
};
ScriptingRuntimeSwitches& GetScriptingRuntimeSwitches();

/// The eleven modules, in registration order.
const AotModuleEntry* GetAotModuleList(size_t& count);
/// The 102 native entries, in registration order.
const NativeEntry* GetNativeEntryList(size_t& count);

/// Turns the gyroscope off, sets the runtime switches, then registers every
/// module and every native entry that has its code here.
void RegisterAotModules();
