/*
 * Puts both registration functions into the shared hooks before InitializeModules runs, so they
 * are in place during module registration.
 */
#include "Classes/ShellScripting.h"

#include "Classes/RegisterAotModules.h"
#include "Runtime/Mono/runtime/MonoNativeSymbols.h"
#include "Runtime/core/modules/ModuleList.h"

void InstallShellScripting()
{
    ScriptingRegistrationHooks& hooks = GetScriptingRegistrationHooks();
    hooks.registerAotModule = &RegisterMonoAotModule;
    hooks.registerNativeSymbol = &RegisterMonoNativeSymbol;
    InitializeModules();
}
