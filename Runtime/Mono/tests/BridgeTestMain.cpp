// The main of the wrapper, invocation and script test programs: one runtime
// per process, with a stand-in for an engine behaviour class that has a
// managed class (VeltoEngine.Camera) of its own.
#include "Runtime/Mono/tests/BridgeTestClasses.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

// The runtime keeps its metadata until the process ends and frees little of
// it at shutdown; the leak checker of sanitized builds is told so. Leaks of
// the engine's own allocations are still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\n";
}

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterBridgeTestClasses;
    return RunScriptingTests(argc, argv, setup);
}
