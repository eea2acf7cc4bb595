/*
 * Hands the animation classes to the object model's module registration, one call per class and in
 * a fixed order. It creates no objects and keeps no state.
 */
#include "Runtime/animation/AnimationClasses.h"

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/clips/Motion.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/controller/AnimatorOverrideController.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

// The class name is pasted into all three arguments: Motion gives ClassID(Motion),
// &RegisterClass_Motion and &Motion::RegisterClassInfo, so a class listed here needs all three
// under the same name.
#define VELTO_ADD_ANIMATION_CLASS(Class) \
    AddModuleNativeClass(ClassID(Class), &RegisterClass_##Class, &Class::RegisterClassInfo)

void RegisterAnimationClasses()
{
    // The module's order: the state-machine classes take their places
    // between these.
    VELTO_ADD_ANIMATION_CLASS(Animation);
    VELTO_ADD_ANIMATION_CLASS(AnimatorOverrideController);
    VELTO_ADD_ANIMATION_CLASS(Motion);
    VELTO_ADD_ANIMATION_CLASS(AnimationClip);
    VELTO_ADD_ANIMATION_CLASS(Avatar);
    VELTO_ADD_ANIMATION_CLASS(Animator);
    VELTO_ADD_ANIMATION_CLASS(RuntimeAnimatorController);
    VELTO_ADD_ANIMATION_CLASS(AnimatorController);
}
