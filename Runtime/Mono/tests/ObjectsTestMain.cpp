// The main of the object, search and message test programs: one runtime per
// process, with the test programs' engine component classes.
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterObjectsTestClasses;
    return RunScriptingTests(argc, argv, setup);
}
