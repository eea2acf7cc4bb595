#include "Runtime/animation/tests/AnimationTestClasses.h"

#include "Runtime/Mono/runtime/RegisterMonoClasses.h"
#include "Runtime/animation/AnimationClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

void RegisterAnimationTestClasses()
{
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    RegisterMonoClasses();
    RegisterAnimationClasses();
}

void CleanupAnimationTestClasses()
{
    CleanupShaders();
    CleanupTextures();
}
