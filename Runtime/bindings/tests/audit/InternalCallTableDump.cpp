// Prints the name of every internal call the bindings (the rendering, text,
// particle, animation, immediate-mode GUI and networking ones included) hand the runtime,
// one a line, in the order the runtime receives them: the host's table for
// the registration audit.
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"
#include "Runtime/bindings/particles/RegisterParticleBindings.h"
#include "Runtime/bindings/animation/AnimationBindings.h"
#include "Runtime/bindings/network/RegisterNetworkBindings.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/bindings/text/RegisterTextBindings.h"

#include <cstdio>

int main()
{
    InitializeBindings();
    InitializeRenderBindings();
    InitializeTextBindings();
    InitializeParticleBindings();
    InitializeAnimationBindings();
    InitializeIMGUIBindings();
    InitializeNetworkBindings();
    RunInternalCallRegistrations([](const char* name, InternalCallFunction) { std::printf("%s\n", name); });
    CleanupNetworkBindings();
    CleanupIMGUIBindings();
    CleanupAnimationBindings();
    CleanupParticleBindings();
    CleanupTextBindings();
    CleanupRenderBindings();
    CleanupBindings();
    return 0;
}
