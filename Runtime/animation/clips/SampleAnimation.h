#pragma once
// A clip sampled onto a game object at one time, without a component that
// plays it: the clip's curves are written through the legacy bindings.

class AnimationClip;
class GameObject;

void SampleAnimationOnGameObject(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
