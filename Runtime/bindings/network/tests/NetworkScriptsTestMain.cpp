// One runtime per process, with the object tests' component classes, the
// networking classes and their script bindings as the player registers them.
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/network/RegisterNetworkBindings.h"
#include "Runtime/network/RegisterNetwork.h"

namespace
{
void RegisterClasses()
{
    RegisterObjectsTestClasses();
    InitializeNetwork();
    InitializeNetworkBindings();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    return RunScriptingTests(argc, argv, setup);
}
