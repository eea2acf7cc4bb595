// One runtime per process, with the object tests' component classes and the
// whole 2D physics module registered as the player registers it.
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/physics2d/RegisterPhysics2D.h"

namespace
{
void RegisterClasses()
{
    RegisterObjectsTestClasses();
    InitializePhysics2D();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    return RunScriptingTests(argc, argv, setup);
}
