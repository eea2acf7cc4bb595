/*
 * Declares the value containers as plain structs with free functions around them; each group is a
 * count and an OffsetPtr to its elements. A ValueArrayConstant comes first, because arrays and
 * masks are both created from one and take their layout from it. Copying, blending and subtracting
 * then run on arrays made this way, with masks choosing the values that take part. What an
 * allocator created is handed back to the matching destroy function together with an allocator.
 */
#pragma once
// Value arrays: the controller's parameters and every curve-driven value
// that is not a skeleton bone. A constant declares the values (identity,
// type and slot), an array holds one set of them grouped by type, a mask
// one flag per value (none for bools).

#include "Runtime/animation/sarvel/math/Float4.h"
#include "Runtime/animation/sarvel/memory/OffsetPtr.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

#include <cstdint>

namespace sarvel
{
// The codes have gaps (2 and 5 are not defined), so they cannot serve directly as indices into a
// table of the six groups.
enum ValueType : uint32_t
{
    kFloatType = 1,
    kIntType = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    // Default of ValueConstant::m_Type, so an entry that was never filled in carries none of the
    // value types above.
    kLastType = 10,
};

struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    uint32_t m_Type = kLastType;
    uint32_t m_Index = 0;
};

struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

// A value's place among all declared values differs from its place in its group: declared as
// float, float, position, the position is element 0 of m_PositionValues.
struct ValueArray
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float4> m_ScaleValues;
};

// The flag arrays run parallel to the groups of a ValueArray. A position, quaternion or scale has
// one flag for the whole float4, so its components cannot be masked apart.
struct ValueArrayMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<uint8_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<uint8_t> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<uint8_t> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<uint8_t> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<uint8_t> m_ScaleValues;
};

/// Per-group value counts of a constant: bools (with triggers), ints,
/// floats, positions, quaternions, scales.
struct ValueGroupCounts
{
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};
ValueGroupCounts CountValueGroups(const ValueArrayConstant& constant);

ValueArrayConstant* CreateValueArrayConstant(const uint32_t* typeCodes, uint32_t count, memory::Allocator& allocator);
ValueArrayConstant* CreateUniformValueArrayConstant(uint32_t typeCode, uint32_t count, memory::Allocator& allocator);
// Fills a constant the caller already has, where the two functions above return a new one.
void InitUniformValueArrayConstant(ValueArrayConstant* constant, uint32_t typeCode, uint32_t count,
                                   memory::Allocator& allocator);
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant* source, uint32_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
/// Position of the first entry with the ID, or -1.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* array, memory::Allocator& allocator);
void CopyValueArray(const ValueArray* source, ValueArray* destination);
void ValueArrayCopyGather(const ValueArrayConstant* sourceConstant, const ValueArray* source,
                          const ValueArrayConstant* destinationConstant, ValueArray* destination, const int32_t* map);
void ValueArrayCopyScatter(const ValueArrayConstant* sourceConstant, const ValueArray* source,
                           const ValueArrayConstant* destinationConstant, ValueArray* destination, const int32_t* map);
void ValueArrayCopyMasked(const ValueArray* source, ValueArray* destination, const ValueArrayMask* mask);

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
void SetValueArrayMask(ValueArrayMask* mask, bool flag);
// The destination comes first in the mask functions, while CopyValueArray takes the source first.
void CopyValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source);
void OrValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source);
void AndValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source);
void InvertValueArrayMask(ValueArrayMask* mask);

// Both output and unwrittenMask are passed non-const, so one layer's call can change what the next
// layer's call sees.
void ValueArrayBlendLayer(const ValueArray* defaults, const ValueArray* layerValues, const ValueArrayMask* layerMask,
                          float weight, bool additive, ValueArray* output, ValueArrayMask* unwrittenMask);
// arrays and weights run in parallel, with count entries each.
void ValueArrayWeightedBlend(const ValueArray* defaults, ValueArray* output, const ValueArray* const* arrays,
                             const float* weights, uint32_t count, const ValueArrayMask* mask);
// Works in place: values is both the input and the result.
void ValueArraySubtract(const ValueArray* reference, ValueArray* values, const ValueArrayMask* mask);
void ValueArrayApplyLoopDelta(const ValueArray* start, const ValueArray* stop, ValueArray* values, float t,
                              const ValueArrayMask* mask);
} // namespace sarvel
