// One runtime per process, with the texture, shader and renderer classes the
// animation module binds to, the animation module and its bindings started
// as the player starts them.
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/animation/RegisterAnimation.h"
#include "Runtime/bindings/animation/AnimationBindings.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

namespace
{
void RegisterClasses()
{
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    InitializeAnimation();
    InitializeAnimationBindings();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    const int result = RunScriptingTests(argc, argv, setup);
    CleanupAnimationBindings();
    CleanupAnimation();
    CleanupShaders();
    CleanupTextures();
    return result;
}
