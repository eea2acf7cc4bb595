#pragma once
// A clip sampled onto a game object at one time, without a component that
// plays it: an animator on the object is offered the clip first; otherwise
// the clip's curves are written through the legacy bindings.

class AnimationClip;
class GameObject;

/// 0 when the curves were written here, non-zero when the animator took
/// the sample over.
int SampleAnimationOnGameObject(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
