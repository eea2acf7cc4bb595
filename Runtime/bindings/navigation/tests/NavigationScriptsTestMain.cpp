// One runtime per process, with the object tests' component classes and the
// navigation classes and calls registered as the player registers them.
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/navigation/NavigationBindings.h"
#include "Runtime/navigation/RegisterNavigation.h"

namespace
{
void RegisterClasses()
{
    RegisterObjectsTestClasses();
    RegisterNavigationClasses();
    AddModuleInternalCallRegistration(&RegisterNavigationInternalCalls);
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    return RunScriptingTests(argc, argv, setup);
}
