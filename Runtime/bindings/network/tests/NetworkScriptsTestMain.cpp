// One runtime per process, with the object tests' component classes, the
// legacy animation a view may observe, and the networking classes and their
// script bindings as the player registers them.
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/animation/tests/AnimationTestModules.h"
#include "Runtime/bindings/network/RegisterNetworkBindings.h"
#include "Runtime/network/RegisterNetwork.h"

namespace
{
void RegisterClasses()
{
    RegisterObjectsTestClasses();
    // A view may observe a legacy animation.
    StartAnimationModules();
    InitializeNetwork();
    InitializeNetworkBindings();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    const int result = RunScriptingTests(argc, argv, setup);
    StopAnimationModules();
    return result;
}
