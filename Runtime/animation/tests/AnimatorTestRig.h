#pragma once
// Clips and controllers for the animator's tests, made by the builder's
// own code from Hermite keys and controller descriptions: a clip's muscle
// constant with its transform bindings, and a controller whose every state
// plays that clip.

#include "DataBuilder/sarvel/SarvelSources.h"
#include "Runtime/core/animationbinding/IAnimationBinding.h"

#include <nlohmann/json.hpp>

#include <vector>

class AnimationClip;
class AnimatorController;

namespace animatortest
{
/// One layer, one looping state "Move" that plays the clip.
extern const char* const kOneStateController;
/// Idle loops; Speed above 0.5 crosses to Run in 0.25 of Idle's length;
/// the Jump trigger goes back at once. Also an int Mode (3) and a bool
/// Grounded (true).
extern const char* const kTwoStateController;

/// Three curves per bound vector, in binding order.
struct ClipSource
{
    std::vector<GenericBinding> bindings;
    std::vector<sarvelsources::CurveSource> curves;
};

/// The binding of a motion curve (an animator muscle curve).
GenericBinding MotionCurveBinding();

/// A transform binding by path ("" the root): 1 position, 2 rotation, 3 scale.
GenericBinding TransformCurveBinding(const char* path, uint32_t attribute);
/// A straight line from one value at 0 to another at 1.
sarvelsources::CurveSource Line(sarvelsources::CurveKind kind, float from, float to);
/// Three streamed keys at 0, 0.4 and 1 with uneven slopes.
sarvelsources::CurveSource Bend(float a, float b, float c);

/// The clip's muscle constant (one second, generic, looping when asked)
/// and bindings; motionSlots maps muscle clip slots to curves ("0" to "6":
/// the motion transform's t and q), null for none.
void FillClip(AnimationClip& clip, const ClipSource& source, bool loopTime = false,
              const nlohmann::json& motionSlots = nullptr);
/// The controller of the description with the clip at every state, its
/// clip bindings built.
void FillController(AnimatorController& controller, const char* description, AnimationClip& clip);
} // namespace animatortest
