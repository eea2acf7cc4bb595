// One runtime per process, with the texture, shader and renderer classes the
// animation module binds to, the animation module and its bindings started
// as the player starts them.
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/animation/tests/AnimationTestModules.h"

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &StartAnimationModules;
    const int result = RunScriptingTests(argc, argv, setup);
    StopAnimationModules();
    return result;
}
