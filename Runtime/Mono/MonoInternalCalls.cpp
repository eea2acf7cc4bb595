#include "Runtime/Mono/MonoInternalCalls.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntimeStartup.h"
#include "Runtime/bindings/VeltoEngineObject.h"
#include "Runtime/bindings/VeltoEngineTextAsset.h"

#include <vector>

namespace
{
// The bridge's own bindings, one registration per managed class; each
// binding file of Runtime/bindings adds its line here.
const ModuleInternalCallRegistration kBridgeBindings[] = {
    &RegisterObjectInternalCalls,
    &RegisterTextAssetInternalCalls,
};

void (*g_GeneratedRegistration)() = nullptr;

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

void SetGeneratedInternalCallRegistration(void (*registerAll)())
{
    g_GeneratedRegistration = registerAll;
}

void AddModuleInternalCallRegistration(ModuleInternalCallRegistration registration)
{
    if (registration == nullptr)
        return;
    ModuleRegistrations().push_back(registration);
    if (IsMonoRuntimeInitialized())
        registration(&AddInternalCallToRuntime);
}

void RegisterAllInternalCallsWithRuntime()
{
    if (g_GeneratedRegistration != nullptr)
        g_GeneratedRegistration();
    for (ModuleInternalCallRegistration registration : kBridgeBindings)
        registration(&AddInternalCallToRuntime);
    for (ModuleInternalCallRegistration registration : ModuleRegistrations())
        registration(&AddInternalCallToRuntime);
}
