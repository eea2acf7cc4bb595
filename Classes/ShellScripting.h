#pragma once
// The shell's share of the scripting runtime's start: the registration
// hooks through which the start-up's module and native-entry lists reach
// the runtime, then every engine module's registration (the bridge's
// classes, the internal calls, the runtime's start and end in the engine's
// entry points). Main thread, once, before RegisterAotModules.

void InstallShellScripting();
