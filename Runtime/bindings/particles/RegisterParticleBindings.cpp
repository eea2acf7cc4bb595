#include "Runtime/bindings/particles/RegisterParticleBindings.h"

#include "Runtime/Mono/runtime/MonoInternalCalls.h"

namespace
{
void RegisterParticleBindingsInternalCalls(InternalCallRegistrar registrar)
{
    RegisterParticleSystemInternalCalls(registrar);
    RegisterParticleSystemRendererInternalCalls(registrar);
}
} // namespace

void InitializeParticleBindings()
{
    AddModuleInternalCallRegistration(&RegisterParticleBindingsInternalCalls);
}

void CleanupParticleBindings()
{
    // The registration list belongs to the bridge and ends with it.
}
