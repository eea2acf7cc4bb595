#pragma once
// The registration of the internal calls with the runtime at its start:
// first the generated list of every internal call of the engine (the
// shell's start-up code owns it and hands it in), then each engine module's
// own registration. A name is "Namespace.Class::member".

#include "Runtime/player/managers/InternalCallTable.h"

/// Hands one (full name, engine function) pair to the runtime. The
/// registrar every module's registration receives.
void AddInternalCallToRuntime(const char* name, InternalCallFunction function);

/// The generated list; runs first. Null for none.
void SetGeneratedInternalCallRegistration(void (*registerAll)());

/// One engine module's registration of its calls.
using ModuleInternalCallRegistration = void (*)(InternalCallRegistrar registrar);
/// Adds a module's registration to those run at start-up, after the
/// bridge's own bindings; when the runtime is up already it runs at once.
void AddModuleInternalCallRegistration(ModuleInternalCallRegistration registration);

/// The runtime start's step: the generated list, then every module's calls.
void RegisterAllInternalCallsWithRuntime();
