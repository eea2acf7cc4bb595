#pragma once
// The animation bindings' entry in the engine's module list and the calls of
// each managed class: AnimationClip and AnimationEvent; Animation and
// AnimationState; Avatar and HumanTrait; AvatarBuilder;
// AnimatorOverrideController and AnimationInfo; Animator.

#include "Runtime/player/managers/InternalCallTable.h"

void InitializeAnimationBindings();
void CleanupAnimationBindings();

/// Every animation binding's calls, one managed class after the other.
void RegisterAnimationBindingsInternalCalls(InternalCallRegistrar registrar);

void RegisterAnimationClipInternalCalls(InternalCallRegistrar registrar);
void RegisterAnimationInternalCalls(InternalCallRegistrar registrar);
void RegisterAvatarInternalCalls(InternalCallRegistrar registrar);
void RegisterAvatarBuilderInternalCalls(InternalCallRegistrar registrar);
void RegisterAnimatorOverrideControllerInternalCalls(InternalCallRegistrar registrar);
void RegisterAnimatorInternalCalls(InternalCallRegistrar registrar);
