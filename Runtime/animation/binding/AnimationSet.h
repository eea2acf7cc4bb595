#pragma once
// The animation set of a controller: one entry per clip of its clip list
// (the order of the states' leaf offsets), each with its muscle clip and
// its tables from value index to curve index, the value array constant the
// evaluation writes into, a value mask per layer and the map from the
// controller's parameters to the set's float values. The set bindings
// fill it; the animator's layer evaluation reads it.

#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"
#include "Runtime/objects/model/PPtr.h"

#include <cstdint>

namespace sarvel
{
struct ControllerConstant;
}

struct AnimationSetClip
{
    /// First, so that the clip table reads the muscle clip at each entry.
    const sarvel::ClipMuscleConstant* m_Clip = nullptr;
    uint32_t m_ClipIndex = 0;
    uint32_t m_EvaluatedCurveCount = 0;
    /// By value index of each kind; -1 where the clip has no such curve.
    int16_t* m_PositionIndices = nullptr;
    int16_t* m_RotationIndices = nullptr;
    int16_t* m_ScaleIndices = nullptr;
    int16_t* m_FloatIndices = nullptr;
    int16_t* m_PPtrIndices = nullptr;
    /// The clip's own object-reference table, indexed by sampled value.
    const PPtr<Object>* m_PPtrCurveMapping = nullptr;
    uint32_t m_PPtrCurveMappingCount = 0;
};

struct AnimationSet
{
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    AnimationSetClip* m_Clips = nullptr;
    /// Clips blended at once by one layer.
    uint32_t m_MaxBlendedClipCount = 0;
    sarvel::ValueArrayConstant* m_ValueArrayConstant = nullptr;
    /// One per layer, null until the set bindings make them.
    sarvel::ValueArrayMask** m_LayerMasks = nullptr;
    /// One per controller value: the set's float value that drives it, or -1.
    uint32_t m_ParameterCount = 0;
    int32_t* m_ControllerParameterMap = nullptr;
    int32_t m_GravityWeightIndex = -1;
    /// Bytes from one object-reference mapping entry to the next; -1 until set.
    int32_t m_PPtrMappingStride = -1;

    sarvel::ClipTable GetClipTable() const
    {
        sarvel::ClipTable table;
        table.m_Entries = reinterpret_cast<const uint8_t*>(m_Clips);
        table.m_EntryStride = sizeof(AnimationSetClip);
        table.m_Count = m_ClipCount;
        return table;
    }
};

/// Twice the most clips any blend tree of the controller blends, at least 2.
AnimationSet* CreateAnimationSet(const sarvel::ControllerConstant& controller, uint32_t clipCount,
                                 sarvel::memory::Allocator& allocator);
/// Null is ignored.
void DestroyAnimationSet(AnimationSet* set, sarvel::memory::Allocator& allocator);
