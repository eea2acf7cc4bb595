// One runtime per process, with the object tests' component classes and the
// whole 2D physics module registered as the player registers it.
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/bindings/physics2d/Physics2DBindings.h"
#include "Runtime/bindings/physics2d/Physics2DPlayerModule.h"
#include "Runtime/physics2d/world/Physics2DClasses.h"

namespace
{
void RegisterClasses()
{
    RegisterObjectsTestClasses();
    RegisterPhysics2DClasses();
    InstallPhysics2DPlayerModule();
    AddModuleInternalCallRegistration(&RegisterPhysics2DInternalCalls);
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    return RunScriptingTests(argc, argv, setup);
}
