/*
 * Gathers the animation classes' calls in one function and hands its address to the module
 * registration at start. The registrations themselves run when that function is called with a
 * registrar; CleanupAnimationBindings does nothing.
 */
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/bindings/animation/AnimationBindings.h"

void RegisterAnimationBindingsInternalCalls(InternalCallRegistrar registrar)
{
    RegisterAnimationClipInternalCalls(registrar);
    RegisterAnimationInternalCalls(registrar);
    RegisterAvatarInternalCalls(registrar);
    RegisterAvatarBuilderInternalCalls(registrar);
    RegisterAnimatorOverrideControllerInternalCalls(registrar);
    RegisterAnimatorInternalCalls(registrar);
}

void InitializeAnimationBindings()
{
    AddModuleInternalCallRegistration(&RegisterAnimationBindingsInternalCalls);
}

void CleanupAnimationBindings()
{
}
