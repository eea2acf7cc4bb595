// The diagnostics scripting tests: one runtime per process, with stand-ins
// of the texture classes.
#include "Runtime/Mono/tests/DiagnosticsTestSupport.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterDiagnosticsTestClasses;
    return RunScriptingTests(argc, argv, setup);
}
