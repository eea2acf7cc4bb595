// The in-memory social platform's program: its players and achievements
// carry texture images, so the texture classes and the rendering bindings
// start with the runtime.
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/textures/RegisterTextures.h"

namespace
{
void RegisterClasses()
{
    InitializeTextures();
    InitializeRenderBindings();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    const int result = RunScriptingTests(argc, argv, setup);
    CleanupRenderBindings();
    CleanupTextures();
    return result;
}
