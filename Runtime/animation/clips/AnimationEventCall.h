#pragma once
// The call of one animation event into the scripts of a game object: every
// script with a method of the event's name gets it, with at most one
// argument taken from the event.

struct AnimationEvent;
class AnimationState;
class Component;

/// Nothing happens on a game object that is not active in the hierarchy.
/// state (or null) is the event's sender while its function runs.
void FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component& component);
