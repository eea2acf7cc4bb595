#pragma once
// The animation module and its bindings started and stopped as the player
// does, with the texture, shader and renderer classes they bind to: for the
// scripting test programs that run animations (their own, or those a
// network view observes).
#include "Runtime/animation/RegisterAnimation.h"
#include "Runtime/bindings/animation/AnimationBindings.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

inline void StartAnimationModules()
{
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    InitializeAnimation();
    InitializeAnimationBindings();
}

inline void StopAnimationModules()
{
    CleanupAnimationBindings();
    CleanupAnimation();
    CleanupShaders();
    CleanupTextures();
}
