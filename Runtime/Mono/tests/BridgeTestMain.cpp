// The main of the wrapper, invocation and script test programs: one runtime
// per process, with a stand-in for an engine behaviour class that has a
// managed class (VeltoEngine.Camera) of its own.
#include "Runtime/Mono/tests/BridgeTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterBridgeTestClasses;
    return RunScriptingTests(argc, argv, setup);
}
