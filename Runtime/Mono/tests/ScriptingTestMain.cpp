// The main of the scripting test programs: one runtime per process.
#include "Runtime/Mono/tests/ScriptingTestStart.h"

int main(int argc, char** argv)
{
    return RunScriptingTests(argc, argv);
}
