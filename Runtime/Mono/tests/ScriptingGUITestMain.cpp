// The main of the scripting test program whose scripts serialize GUI styles
// and rect offsets: the immediate-mode GUI's bindings join the engine's.
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.initializeBindings = &InitializeIMGUIBindings;
    return RunScriptingTests(argc, argv, setup);
}
