#pragma once
// The set bindings of a controller's clip list: the binding lists of every
// clip merged into one ordered list of values (transforms first, ordered by
// attribute and path, then the rest by class, reference flag, custom type,
// path, script and attribute), so that the clips' order does not matter.
// Transform curves that hold one value in every clip are listed last and
// kept as defaults, written once instead of evaluated.

#include "Runtime/animation/binding/AnimationSet.h"
#include "Runtime/core/animationbinding/IAnimationBinding.h"

class AnimationClip;

struct TransformBinding
{
    uint32_t path = 0;
    /// 1 position, 2 rotation, 3 scale.
    uint32_t attribute = 0;
};

struct AnimationSetBindings
{
    uint32_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint32_t pptrBindingCount = 0;
    GenericBinding* pptrBindings = nullptr;
    /// The leading transform bindings some clip animates.
    uint32_t animatedTransformCount = 0;
    uint32_t transformBindingCount = 0;
    TransformBinding* transformBindings = nullptr;
    /// The values of the constant transform bindings: 3 floats per position
    /// or scale, 4 per rotation, in transform-binding order.
    uint32_t defaultValueCount = 0;
    float* defaultValues = nullptr;
    AnimationSet* animationSet = nullptr;
};

/// Null for a null controller. Missing clips and clips without a muscle
/// clip keep empty entries.
AnimationSetBindings* CreateAnimationSetBindings(const sarvel::ControllerConstant* controller,
                                                 const PPtr<AnimationClip>* clips, uint32_t clipCount,
                                                 sarvel::memory::Allocator& allocator);
/// Null is ignored.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, sarvel::memory::Allocator& allocator);

/// The ID of the gravity weight value, CRC-32 of "GravityWeight".
uint32_t GetGravityWeightID();
