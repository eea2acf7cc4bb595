#pragma once
// The one registration path of internal calls: every module that binds
// script calls (the bindings, the tests' probes) adds its registration here
// from its Initialize<Module>(); the runtime's start hands every added
// registration its add-internal-call entry, in the order they were added. A
// name is "Namespace.Class::member".

#include "Runtime/player/managers/InternalCallTable.h"

/// Hands one (full name, engine function) pair to the runtime. The
/// registrar every module's registration receives. A function marked raw is
/// registered for a call without the collector's safe state.
void AddInternalCallToRuntime(const char* name, InternalCallFunction function);

/// Marks a wrapper as one the runtime may call raw (RawInternalCall does it;
/// main thread, before the registration runs).
void MarkRawInternalCall(InternalCallFunction function);
bool IsRawInternalCall(InternalCallFunction function);

/// One engine module's registration of its calls.
using ModuleInternalCallRegistration = void (*)(InternalCallRegistrar registrar);
/// Adds a module's registration to those run at start-up; when the runtime
/// is up already it runs at once. Adding one twice keeps the first.
void AddModuleInternalCallRegistration(ModuleInternalCallRegistration registration);

/// Runs every added registration into the registrar, in order (the runtime
/// start, and a check of what would be registered).
void RunInternalCallRegistrations(InternalCallRegistrar registrar);

/// The runtime start's step: every module's calls.
void RegisterAllInternalCallsWithRuntime();
