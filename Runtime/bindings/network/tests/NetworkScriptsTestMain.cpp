// One runtime per process, with the object tests' component classes, the
// legacy animation a view may observe, and the networking classes and their
// script bindings as the player registers them.
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/animation/RegisterAnimation.h"
#include "Runtime/bindings/animation/AnimationBindings.h"
#include "Runtime/bindings/network/RegisterNetworkBindings.h"
#include "Runtime/network/RegisterNetwork.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

namespace
{
void RegisterClasses()
{
    RegisterObjectsTestClasses();
    // A view may observe a legacy animation, which binds to these.
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    InitializeAnimation();
    InitializeAnimationBindings();
    InitializeNetwork();
    InitializeNetworkBindings();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    const int result = RunScriptingTests(argc, argv, setup);
    CleanupAnimationBindings();
    CleanupAnimation();
    CleanupShaders();
    CleanupTextures();
    return result;
}
