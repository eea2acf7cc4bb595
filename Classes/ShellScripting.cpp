#include "Classes/ShellScripting.h"

#include "Classes/RegisterAllInternalCalls.h"
#include "Classes/RegisterAotModules.h"
#include "Runtime/Mono/MonoNativeSymbols.h"
#include "Runtime/Mono/MonoPlayerInstall.h"
#include "Runtime/bindings/ui/UIModule.h"

void InstallShellScripting()
{
    ScriptingRegistrationHooks& hooks = GetScriptingRegistrationHooks();
    hooks.registerAotModule = &RegisterMonoAotModule;
    hooks.registerNativeSymbol = &RegisterMonoNativeSymbol;
    InstallMonoScripting(&RegisterAllInternalCalls);
    UIModule::AddToModuleList();
}
