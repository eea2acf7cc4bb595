/*
 * Collects the internal-call registrations of the engine's modules and hands their calls to the
 * runtime. Modules add a callback to one list; the runtime start walks that list with
 * AddInternalCallToRuntime as the registrar, which picks the raw or the ordinary Mono entry by
 * looking the function up in a second list of marked addresses. A mark therefore has to be in
 * place before its function is registered.
 */
#include "Runtime/Mono/runtime/MonoInternalCalls.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
std::vector<ModuleInternalCallRegistration>& ModuleRegistrations()
{
    // Built on first use, so an add made during static initialization already finds a constructed
    // list.
    static std::vector<ModuleInternalCallRegistration> registrations;
    return registrations;
}

// A handful of calls, kept sorted by address.
std::vector<uintptr_t>& RawFunctions()
{
    static std::vector<uintptr_t> functions;
    return functions;
}
} // namespace

void MarkRawInternalCall(InternalCallFunction function)
{
    std::vector<uintptr_t>& functions = RawFunctions();
    const uintptr_t address = reinterpret_cast<uintptr_t>(function);
    const auto at = std::lower_bound(functions.begin(), functions.end(), address);
    // With 0x10 and 0x30 stored, marking 0x20 inserts before 0x30; marking 0x30 again changes
    // nothing.
    if (at == functions.end() || *at != address)
        functions.insert(at, address);
}

bool IsRawInternalCall(InternalCallFunction function)
{
    const std::vector<uintptr_t>& functions = RawFunctions();
    return std::binary_search(functions.begin(), functions.end(), reinterpret_cast<uintptr_t>(function));
}

void AddInternalCallToRuntime(const char* name, InternalCallFunction function)
{
    if (IsRawInternalCall(function))
        mono_dangerous_add_raw_internal_call(name, reinterpret_cast<const void*>(function));
    else
        mono_add_internal_call(name, reinterpret_cast<const void*>(function));
}

void AddModuleInternalCallRegistration(ModuleInternalCallRegistration registration)
{
    std::vector<ModuleInternalCallRegistration>& registrations = ModuleRegistrations();
    if (registration == nullptr ||
        std::find(registrations.begin(), registrations.end(), registration) != registrations.end())
        return;
    registrations.push_back(registration);
    // A late module stays listed as well, so later full runs include it.
    if (IsMonoRuntimeInitialized())
        registration(&AddInternalCallToRuntime);
}

void RunInternalCallRegistrations(InternalCallRegistrar registrar)
{
    for (ModuleInternalCallRegistration registration : ModuleRegistrations())
        registration(registrar);
}

void RegisterAllInternalCallsWithRuntime()
{
    RunInternalCallRegistrations(&AddInternalCallToRuntime);
}
