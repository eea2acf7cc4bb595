/*
 * Allocates an animation set sized from a controller and a clip count, and later frees it with
 * everything it owns. Creation leaves the value array constant unset and the parameter map
 * unbound, for the set bindings to fill. Both functions must be given the same allocator, as each
 * block goes back to the one passed in.
 */
#include "Runtime/animation/binding/AnimationSet.h"

#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"

using sarvel::memory::FreeIfNotNull;

AnimationSet* CreateAnimationSet(const sarvel::ControllerConstant& controller, uint32_t clipCount,
                                 sarvel::memory::Allocator& allocator)
{
    AnimationSet* set = sarvel::memory::New<AnimationSet>(allocator);
    set->m_LayerCount = controller.m_LayerCount;
    set->m_ClipCount = clipCount;
    set->m_Clips = sarvel::memory::NewArray<AnimationSetClip>(allocator, clipCount);
    set->m_MaxBlendedClipCount = sarvel::ComputeBlendedClipCapacity(controller);
    set->m_LayerMasks = sarvel::memory::NewArray<sarvel::ValueArrayMask*>(allocator, controller.m_LayerCount);
    const sarvel::ValueArrayConstant* values = controller.m_Values.Get();
    // A controller without values gets a count of 0, so the map below has no entries.
    set->m_ParameterCount = values != nullptr ? values->m_Count : 0;
    set->m_ControllerParameterMap = sarvel::memory::NewArray<int32_t>(allocator, set->m_ParameterCount);
    // Zero is a valid value index, so unbound parameters are marked with -1.
    for (uint32_t i = 0; i < set->m_ParameterCount; ++i)
        set->m_ControllerParameterMap[i] = -1;
    return set;
}

void DestroyAnimationSet(AnimationSet* set, sarvel::memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    // Contents go before the arrays that hold them, and the set goes last because its counts drive
    // both loops.
    for (uint32_t layer = 0; layer < set->m_LayerCount; ++layer)
        sarvel::DestroyValueArrayMask(set->m_LayerMasks[layer], allocator);
    FreeIfNotNull(set->m_LayerMasks, allocator);
    for (uint32_t i = 0; i < set->m_ClipCount; ++i)
    {
        // Of each clip only these five index tables are freed; the muscle clip is left alone.
        AnimationSetClip& clip = set->m_Clips[i];
        for (int16_t* table :
             {clip.m_PositionIndices, clip.m_RotationIndices, clip.m_ScaleIndices, clip.m_FloatIndices, clip.m_PPtrIndices})
            FreeIfNotNull(table, allocator);
    }
    FreeIfNotNull(set->m_Clips, allocator);
    FreeIfNotNull(set->m_ControllerParameterMap, allocator);
    sarvel::DestroyValueArrayConstant(set->m_ValueArrayConstant, allocator);
    allocator.Deallocate(set);
}
