#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/bindings/animation/AnimationBindings.h"

void RegisterAnimationBindingsInternalCalls(InternalCallRegistrar registrar)
{
    RegisterAnimationClipInternalCalls(registrar);
    RegisterAnimationInternalCalls(registrar);
}

void InitializeAnimationBindings()
{
    AddModuleInternalCallRegistration(&RegisterAnimationBindingsInternalCalls);
}

void CleanupAnimationBindings()
{
}
