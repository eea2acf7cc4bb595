#pragma once
// Run-time edits of legacy key curves: cutting to a range with an optional
// closing loop key, one float curve merged into a component of a vector or
// rotation curve, and rotation curves kept on one quaternion hemisphere. Keys
// added or moved with automatic tangents are the curve's own operations.

#include "Runtime/core/math/AnimationCurve.h"

class AnimationClip;

/// The key at time between k0 and k1 (Hermite value and slope in both
/// slopes; the nearer key's value, flat, outside the segment).
template <class T>
TypedKeyframe<T> InterpolateKey(const TypedKeyframe<T>& k0, const TypedKeyframe<T>& k1, float time);

/// The keys of source within [start, end], cut keys interpolated, shifted to
/// begin at start. False (destination untouched) for fewer than 2 keys or a
/// range narrower than 0.001 inside the keys.
template <class T>
bool CutCurve(const TypedAnimationCurve<T>& source, TypedAnimationCurve<T>& destination, float start, float end);

/// A key at time repeating the first key, with loop tangents at both ends.
template <class T>
void AddLoopFrame(TypedAnimationCurve<T>& curve, float time);

/// Both slopes of key index from its neighbours, weight -1..1 towards the
/// right or left one.
template <class T>
void CalculateSmoothTangent(TypedAnimationCurve<T>& curve, int index, float weight)
{
    SmoothTangents(curve, index, weight);
}
/// The same with the first and the last key neighbours of each other.
template <class T>
void CalculateSmoothTangentLoop(TypedAnimationCurve<T>& curve, int index, float weight);


/// Merges curve into component of vectorCurve: keys are added where either
/// curve has one, and the component takes the float curve's values and slopes.
template <class T>
void SetCurveComponent(const AnimationCurve& curve, int component, TypedAnimationCurve<T>& vectorCurve);

/// Negates keys so neighbours lie on one hemisphere, then smooths every key.
void EnsureQuaternionContinuity(AnimationCurveQuat& curve);
void EnsureQuaternionContinuityOfLastKey(AnimationCurveQuat& curve);

/// Appends to destination the curves of source cut to [min(a, b), max(a, b)],
/// clamped on both ends, with a loop key one frame after the range's end
/// when loopFrame.
void CopyClipCurveRange(const AnimationClip& source, AnimationClip& destination, float a, float b, bool loopFrame);
