#pragma once
// The animation set of a controller: one entry per clip of its clip list
// (the order of the states' leaf offsets), each with its muscle clip and
// its tables from value index to curve index, the value array constant the
// evaluation writes into, a value mask per layer and the map from the
// controller's parameters to the set's float values. The set bindings
// fill it; the animator's layer evaluation reads it.

#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/layers/LayerEvaluation.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"
#include "Runtime/objects/model/PPtr.h"

#include <cstdint>

namespace sarvel
{
struct ControllerConstant;
}

/// One clip of the set: its muscle clip, tables from value index to curve
/// index and its object-reference mapping (4-byte PPtrs), in the form the
/// layer evaluation reads.
struct AnimationSetClip : sarvel::SetClipEntry
{
};
static_assert(sizeof(PPtr<Object>) == 4, "the layer evaluation reads object references as 4 bytes");
static_assert(sizeof(AnimationSetClip) == sizeof(sarvel::SetClipEntry), "the layer evaluation indexes the clips");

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
