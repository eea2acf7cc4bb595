#include "Runtime/Mono/runtime/MonoInternalCalls.h"

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<ModuleInternalCallRegistration>& ModuleRegistrations()
{
    static std::vector<ModuleInternalCallRegistration> registrations;
    return registrations;
}
} // namespace

void AddInternalCallToRuntime(const char* name, InternalCallFunction function)
{
    mono_add_internal_call(name, reinterpret_cast<const void*>(function));
}

void AddModuleInternalCallRegistration(ModuleInternalCallRegistration registration)
{
    std::vector<ModuleInternalCallRegistration>& registrations = ModuleRegistrations();
    if (registration == nullptr ||
        std::find(registrations.begin(), registrations.end(), registration) != registrations.end())
        return;
    registrations.push_back(registration);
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
