/*
 * Stores animation values in one packed array per group (bools, ints, floats, positions,
 * quaternions, scales) and copies, masks and blends them. A ValueArrayConstant describes the
 * layout: each entry's type picks the group and its m_Index the slot in that group. Value arrays
 * and masks are sized from such a constant, so slot i of a group means the same value in arrays
 * and masks built from the same one. Masks gate the blending functions slot by slot, and the layer
 * blend also keeps a mask of slots not yet written, so that the first layer to reach a slot starts
 * from the defaults. Blending and the mask operations leave the bool group alone.
 */
#include "Runtime/animation/sarvel/values/ValueArray.h"

#include <cmath>
#include <cstring>

namespace sarvel
{
namespace
{
// Storage groups, one for each packed array in a ValueArray. kNoGroup marks a type that has no
// storage, and such entries take no slot.
enum Group
{
    kBoolGroup,
    kIntGroup,
    kFloatGroup,
    kPositionGroup,
    kQuaternionGroup,
    kScaleGroup,
    kNoGroup
};

// Bools and triggers share one group, so they also share one run of slots: a bool followed by a
// trigger get bool slots 0 and 1.
Group GroupOf(uint32_t type)
{
    switch (type)
    {
    case kFloatType: return kFloatGroup;
    case kIntType: return kIntGroup;
    case kBoolType:
    case kTriggerType: return kBoolGroup;
    case kPositionType: return kPositionGroup;
    case kQuaternionType: return kQuaternionGroup;
    case kScaleType: return kScaleGroup;
    default: return kNoGroup;
    }
}

uint32_t& CountOf(ValueGroupCounts& counts, Group group)
{
    // Gives types without a group something to increment, so CountValueGroups needs no test of its
    // own. It is static because the function returns a reference, which must outlive the call. The
    // number collected here is never used.
    static uint32_t ignored;
    switch (group)
    {
    case kBoolGroup: return counts.bools;
    case kIntGroup: return counts.ints;
    case kFloatGroup: return counts.floats;
    case kPositionGroup: return counts.positions;
    case kQuaternionGroup: return counts.quaternions;
    case kScaleGroup: return counts.scales;
    default: return ignored;
    }
}

// |v|^w per lane.
float4 PowLanes(float4 magnitude, float exponent)
{
    // std::pow returns NaN for a negative base with a fractional exponent, so the sign is dropped
    // here and callers put it back. A lane of -4 with exponent 0.5 gives 2, and exponent 0 gives
    // 1, which leaves a product unchanged.
    return float4(std::pow(std::fabs(magnitude.x()), exponent), std::pow(std::fabs(magnitude.y()), exponent),
                  std::pow(std::fabs(magnitude.z()), exponent), std::pow(std::fabs(magnitude.w()), exponent));
}

// Takes the size of each lane from the first argument and its sign from the second, which restores
// the signs that PowLanes drops.
float4 WithSigns(float4 magnitude, float4 sign) { return abs4(magnitude) * sgn4(sign); }

// An empty group gets a null pointer rather than an allocation, so code that reads a group must
// check its count first. The memory comes back unfilled and each caller writes the starting
// values.
template <class T>
T* AllocateGroup(uint32_t count, size_t align, memory::Allocator& allocator)
{
    return count == 0 ? nullptr : static_cast<T*>(allocator.Allocate(sizeof(T) * count, align));
}

// One group of mask flags, so that loops can treat the groups alike whatever their value type. It
// points into the mask and owns nothing.
struct MaskGroupView
{
    uint32_t count;
    uint8_t* flags;
};

// The order of the groups is fixed, because CombineMasks pairs two masks by position in this list.
// Bools are left out, so nothing built on this list touches them. The flags can be written through
// the views even though the mask is passed as const.
void MaskGroups(const ValueArrayMask* mask, MaskGroupView (&groups)[5])
{
    groups[0] = {mask->m_IntCount, mask->m_IntValues.Get()};
    groups[1] = {mask->m_FloatCount, mask->m_FloatValues.Get()};
    groups[2] = {mask->m_PositionCount, mask->m_PositionValues.Get()};
    groups[3] = {mask->m_QuaternionCount, mask->m_QuaternionValues.Get()};
    groups[4] = {mask->m_ScaleCount, mask->m_ScaleValues.Get()};
}

// A slot outside the mask, or in a mask group without storage, counts as not set. This lets a mask
// be shorter than the array it is used with.
bool Flag(const uint8_t* flags, uint32_t count, uint32_t i) { return flags != nullptr && i < count && flags[i] != 0; }
} // namespace

// Gives the number of slots each group needs. CreateValueArray and CreateValueArrayMask both size
// their storage from it, which keeps the two in step.
ValueGroupCounts CountValueGroups(const ValueArrayConstant& constant)
{
    ValueGroupCounts counts;
    const ValueConstant* values = constant.m_ValueArray.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i)
        CountOf(counts, GroupOf(values[i].m_Type))++;
    return counts;
}

// Numbers the slots separately for each group, in entry order. The types float, int, float get the
// indices 0, 0, 1: the second float is slot 1 of the float group, although it is entry 2 of the
// constant.
ValueArrayConstant* CreateValueArrayConstant(const uint32_t* typeCodes, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = memory::New<ValueArrayConstant>(allocator, 4);
    constant->m_Count = count;
    ValueConstant* values = memory::NewArray<ValueConstant>(allocator, count, 4);
    constant->m_ValueArray = values;
    ValueGroupCounts next;
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i].m_Type = typeCodes[i];
        const Group group = GroupOf(typeCodes[i]);
        // An entry without a group keeps the index it was constructed with, since it has no slot
        // to name.
        if (group != kNoGroup)
            values[i].m_Index = CountOf(next, group)++;
    }
    return constant;
}

// Fills a constant that already exists. Its values pointer is replaced without freeing what it
// held before, so the constant should not own an entry array when it comes in.
void InitUniformValueArrayConstant(ValueArrayConstant* constant, uint32_t typeCode, uint32_t count,
                                   memory::Allocator& allocator)
{
    constant->m_Count = count;
    ValueConstant* values = memory::NewArray<ValueConstant>(allocator, count, 4);
    constant->m_ValueArray = values;
    for (uint32_t i = 0; i < count; ++i)
    {
        values[i].m_Type = typeCode;
        // All entries have the same type, so entry number and slot number are the same.
        values[i].m_Index = i;
    }
}

ValueArrayConstant* CreateUniformValueArrayConstant(uint32_t typeCode, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = memory::New<ValueArrayConstant>(allocator, 4);
    InitUniformValueArrayConstant(constant, typeCode, count, allocator);
    return constant;
}

// Copies the first count entries, ids and slot indices included. The count must not exceed the
// source's own, because it is not checked against it. With a count of zero the source is not read
// at all.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant* source, uint32_t count,
                                           memory::Allocator& allocator)
{
    ValueArrayConstant* constant = memory::New<ValueArrayConstant>(allocator, 4);
    constant->m_Count = count;
    ValueConstant* values = memory::NewArray<ValueConstant>(allocator, count, 4);
    if (count != 0)
        std::memcpy(values, source->m_ValueArray.Get(), sizeof(ValueConstant) * count);
    constant->m_ValueArray = values;
    return constant;
}

// Frees the entries before the constant, because the pointer to them lives inside it. Both must
// have come from this allocator.
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    memory::FreeIfNotNull(constant->m_ValueArray.Get(), allocator);
    allocator.Deallocate(constant);
}

// A linear search that returns the entry number, not the slot within a group. If an id occurs more
// than once, the first entry wins. A null constant gives the same -1 as an id that is not found.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    const ValueConstant* values = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (values[i].m_ID == id)
            return static_cast<int32_t>(i);
    return -1;
}

// Every slot starts with a neutral value: zero for bools, ints, floats and positions, the identity
// for quaternions and one for scales. The array keeps no link to the constant, so the caller must
// hold on to the constant to find out which slot belongs to which entry.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    ValueArray* array = memory::New<ValueArray>(allocator, 4);
    const ValueGroupCounts counts = CountValueGroups(*constant);
    array->m_BoolCount = counts.bools;
    uint8_t* bools = AllocateGroup<uint8_t>(counts.bools, 1, allocator);
    if (bools != nullptr)
        std::memset(bools, 0, counts.bools);
    array->m_BoolValues = bools;
    array->m_IntCount = counts.ints;
    int32_t* ints = AllocateGroup<int32_t>(counts.ints, 4, allocator);
    for (uint32_t i = 0; i < counts.ints; ++i)
        ints[i] = 0;
    array->m_IntValues = ints;
    array->m_FloatCount = counts.floats;
    float* floats = AllocateGroup<float>(counts.floats, 4, allocator);
    for (uint32_t i = 0; i < counts.floats; ++i)
        floats[i] = 0.0f;
    array->m_FloatValues = floats;
    // The float4 groups differ only in count, starting value and target fields, so a table of
    // member pointers lets one loop build all three. Scales start at one because they are combined
    // by multiplication, where a zero would wipe out the result.
    const struct
    {
        uint32_t count;
        float4 fill;
        uint32_t ValueArray::*countField;
        OffsetPtr<float4> ValueArray::*valuesField;
    } float4Groups[3] = {
        {counts.positions, float4(0.0f, 0.0f, 0.0f, 0.0f), &ValueArray::m_PositionCount, &ValueArray::m_PositionValues},
        {counts.quaternions, IdentityQuaternion(), &ValueArray::m_QuaternionCount, &ValueArray::m_QuaternionValues},
        {counts.scales, float4(1.0f), &ValueArray::m_ScaleCount, &ValueArray::m_ScaleValues},
    };
    for (const auto& group : float4Groups)
    {
        array->*group.countField = group.count;
        float4* values = AllocateGroup<float4>(group.count, 16, allocator);
        for (uint32_t i = 0; i < group.count; ++i)
            values[i] = group.fill;
        (array->*group.valuesField).Set(values);
    }
    return array;
}

// The group arrays go first, since their pointers are stored in the array itself. Groups that were
// empty have null pointers and are skipped.
void DestroyValueArray(ValueArray* array, memory::Allocator& allocator)
{
    if (array == nullptr)
        return;
    memory::FreeIfNotNull(array->m_BoolValues.Get(), allocator);
    memory::FreeIfNotNull(array->m_IntValues.Get(), allocator);
    memory::FreeIfNotNull(array->m_FloatValues.Get(), allocator);
    memory::FreeIfNotNull(array->m_PositionValues.Get(), allocator);
    memory::FreeIfNotNull(array->m_QuaternionValues.Get(), allocator);
    memory::FreeIfNotNull(array->m_ScaleValues.Get(), allocator);
    allocator.Deallocate(array);
}

// Copies slot for slot by group, without a constant, so both arrays should share one layout. If
// the counts differ, the shorter one decides: 5 source floats and 3 destination floats copy 3, and
// any further destination slots keep their values.
void CopyValueArray(const ValueArray* source, ValueArray* destination)
{
    auto copy = [](const void* from, uint32_t fromCount, void* to, uint32_t toCount, size_t size) {
        const uint32_t n = fromCount < toCount ? fromCount : toCount;
        // An empty group may have a null pointer, which must not be handed to memcpy.
        if (n != 0)
            std::memcpy(to, from, n * size);
    };
    copy(source->m_BoolValues.Get(), source->m_BoolCount, destination->m_BoolValues.Get(), destination->m_BoolCount, 1);
    copy(source->m_IntValues.Get(), source->m_IntCount, destination->m_IntValues.Get(), destination->m_IntCount, 4);
    copy(source->m_FloatValues.Get(), source->m_FloatCount, destination->m_FloatValues.Get(),
         destination->m_FloatCount, 4);
    copy(source->m_PositionValues.Get(), source->m_PositionCount, destination->m_PositionValues.Get(),
         destination->m_PositionCount, 16);
    copy(source->m_QuaternionValues.Get(), source->m_QuaternionCount, destination->m_QuaternionValues.Get(),
         destination->m_QuaternionCount, 16);
    copy(source->m_ScaleValues.Get(), source->m_ScaleCount, destination->m_ScaleValues.Get(),
         destination->m_ScaleCount, 16);
}

namespace
{
// The address and width of the value a constant entry names, or null when
// its type has no group or its slot lies outside the array.
void* ValueSlot(const ValueArray* array, const ValueConstant& entry, size_t& size)
{
    // The index is relative to the group, so it is checked against that group's count and not
    // against the number of entries.
    const uint32_t i = entry.m_Index;
    switch (GroupOf(entry.m_Type))
    {
    case kBoolGroup: size = 1; return i < array->m_BoolCount ? array->m_BoolValues.Get() + i : nullptr;
    case kIntGroup: size = 4; return i < array->m_IntCount ? array->m_IntValues.Get() + i : nullptr;
    case kFloatGroup: size = 4; return i < array->m_FloatCount ? array->m_FloatValues.Get() + i : nullptr;
    case kPositionGroup:
        size = 16;
        return i < array->m_PositionCount ? array->m_PositionValues.Get() + i : nullptr;
    case kQuaternionGroup:
        size = 16;
        return i < array->m_QuaternionCount ? array->m_QuaternionValues.Get() + i : nullptr;
    case kScaleGroup: size = 16; return i < array->m_ScaleCount ? array->m_ScaleValues.Get() + i : nullptr;
    default: return nullptr;
    }
}

void CopyEntry(const ValueConstant& from, const ValueArray* source, const ValueConstant& to, ValueArray* destination)
{
    // Requires the same type, not just the same group: a bool is not copied to a trigger, although
    // both live in the bool array. Equal types also guarantee that both slots have the same width,
    // so the one size variable serves both lookups.
    if (from.m_Type != to.m_Type)
        return;
    size_t size = 0;
    const void* read = ValueSlot(source, from, size);
    void* write = ValueSlot(destination, to, size);
    if (read != nullptr && write != nullptr)
        std::memcpy(write, read, size);
}
} // namespace

// The map has one element per destination entry and holds the source entry to read. With a map of
// {2, -1}, destination entry 0 takes source entry 2 and destination entry 1 keeps its value.
void ValueArrayCopyGather(const ValueArrayConstant* sourceConstant, const ValueArray* source,
                          const ValueArrayConstant* destinationConstant, ValueArray* destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant->m_ValueArray.Get();
    const ValueConstant* to = destinationConstant->m_ValueArray.Get();
    // Other negative map values become very large when cast to unsigned, so the range test turns
    // them away as well.
    for (uint32_t i = 0; i < destinationConstant->m_Count; ++i)
        if (map[i] != -1 && static_cast<uint32_t>(map[i]) < sourceConstant->m_Count)
            CopyEntry(from[map[i]], source, to[i], destination);
}

// The reverse of ValueArrayCopyGather: the map has one element per source entry and holds the
// destination entry to write. If two source entries name the same destination, the later one wins.
void ValueArrayCopyScatter(const ValueArrayConstant* sourceConstant, const ValueArray* source,
                           const ValueArrayConstant* destinationConstant, ValueArray* destination, const int32_t* map)
{
    const ValueConstant* from = sourceConstant->m_ValueArray.Get();
    const ValueConstant* to = destinationConstant->m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant->m_Count; ++i)
        if (map[i] != -1 && static_cast<uint32_t>(map[i]) < destinationConstant->m_Count)
            CopyEntry(from[i], source, to[map[i]], destination);
}

// Slots whose flag is not set keep the destination's value. The source is indexed without a check
// of its counts, so it must have every slot that the mask selects within the destination. Bools
// are not copied.
void ValueArrayCopyMasked(const ValueArray* source, ValueArray* destination, const ValueArrayMask* mask)
{
    for (uint32_t i = 0; i < destination->m_PositionCount; ++i)
        if (Flag(mask->m_PositionValues.Get(), mask->m_PositionCount, i))
            destination->m_PositionValues[i] = source->m_PositionValues[i];
    for (uint32_t i = 0; i < destination->m_QuaternionCount; ++i)
        if (Flag(mask->m_QuaternionValues.Get(), mask->m_QuaternionCount, i))
            destination->m_QuaternionValues[i] = source->m_QuaternionValues[i];
    for (uint32_t i = 0; i < destination->m_ScaleCount; ++i)
        if (Flag(mask->m_ScaleValues.Get(), mask->m_ScaleCount, i))
            destination->m_ScaleValues[i] = source->m_ScaleValues[i];
    for (uint32_t i = 0; i < destination->m_FloatCount; ++i)
        if (Flag(mask->m_FloatValues.Get(), mask->m_FloatCount, i))
            destination->m_FloatValues[i] = source->m_FloatValues[i];
    for (uint32_t i = 0; i < destination->m_IntCount; ++i)
        if (Flag(mask->m_IntValues.Get(), mask->m_IntCount, i))
            destination->m_IntValues[i] = source->m_IntValues[i];
}

// Starts with every flag cleared, so a new mask selects nothing until it is set or combined. No
// flags are allocated for bools.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    ValueArrayMask* mask = memory::New<ValueArrayMask>(allocator, 4);
    const ValueGroupCounts counts = CountValueGroups(*constant);
    const struct
    {
        uint32_t count;
        uint32_t ValueArrayMask::*countField;
        OffsetPtr<uint8_t> ValueArrayMask::*flagsField;
    } groups[5] = {
        {counts.ints, &ValueArrayMask::m_IntCount, &ValueArrayMask::m_IntValues},
        {counts.floats, &ValueArrayMask::m_FloatCount, &ValueArrayMask::m_FloatValues},
        {counts.positions, &ValueArrayMask::m_PositionCount, &ValueArrayMask::m_PositionValues},
        {counts.quaternions, &ValueArrayMask::m_QuaternionCount, &ValueArrayMask::m_QuaternionValues},
        {counts.scales, &ValueArrayMask::m_ScaleCount, &ValueArrayMask::m_ScaleValues},
    };
    for (const auto& group : groups)
    {
        mask->*group.countField = group.count;
        uint8_t* flags = AllocateGroup<uint8_t>(group.count, 1, allocator);
        if (flags != nullptr)
            std::memset(flags, 0, group.count);
        (mask->*group.flagsField).Set(flags);
    }
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    memory::FreeIfNotNull(mask->m_BoolValues.Get(), allocator);
    memory::FreeIfNotNull(mask->m_IntValues.Get(), allocator);
    memory::FreeIfNotNull(mask->m_FloatValues.Get(), allocator);
    memory::FreeIfNotNull(mask->m_PositionValues.Get(), allocator);
    memory::FreeIfNotNull(mask->m_QuaternionValues.Get(), allocator);
    memory::FreeIfNotNull(mask->m_ScaleValues.Get(), allocator);
    allocator.Deallocate(mask);
}

void SetValueArrayMask(ValueArrayMask* mask, bool flag)
{
    MaskGroupView groups[5];
    MaskGroups(mask, groups);
    for (const MaskGroupView& group : groups)
        for (uint32_t i = 0; i < group.count; ++i)
            group.flags[i] = flag ? 1 : 0;
}

namespace
{
// Runs over the destination's flags only. Source flags beyond the source's count read as false, so
// a shorter source clears the extra flags in a copy or an And and leaves them as they were in an
// Or. The result is stored as exactly 0 or 1.
template <class Combine>
void CombineMasks(ValueArrayMask* destination, const ValueArrayMask* source, Combine combine)
{
    MaskGroupView to[5], from[5];
    MaskGroups(destination, to);
    MaskGroups(source, from);
    for (int g = 0; g < 5; ++g)
        for (uint32_t i = 0; i < to[g].count; ++i)
            to[g].flags[i] = combine(to[g].flags[i] != 0, Flag(from[g].flags, from[g].count, i)) ? 1 : 0;
}
} // namespace

void CopyValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source)
{
    CombineMasks(destination, source, [](bool, bool b) { return b; });
}

void OrValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source)
{
    CombineMasks(destination, source, [](bool a, bool b) { return a || b; });
}

void AndValueArrayMask(ValueArrayMask* destination, const ValueArrayMask* source)
{
    CombineMasks(destination, source, [](bool a, bool b) { return a && b; });
}

void InvertValueArrayMask(ValueArrayMask* mask)
{
    MaskGroupView groups[5];
    MaskGroups(mask, groups);
    for (const MaskGroupView& group : groups)
        for (uint32_t i = 0; i < group.count; ++i)
            group.flags[i] = group.flags[i] != 0 ? 0 : 1;
}

// Blends one layer into output, and is meant to be called once per layer in order, with the same
// unwrittenMask. For a slot whose flag is still set, the base is the default rather than whatever
// output holds; after the write the flag is cleared and later layers build on the result. With
// base 2, layer value 6 and weight 0.25, an override gives 3 and an additive layer 3.5.
void ValueArrayBlendLayer(const ValueArray* defaults, const ValueArray* layerValues, const ValueArrayMask* layerMask,
                          float weight, bool additive, ValueArray* output, ValueArrayMask* unwrittenMask)
{
    auto unwritten = [](const OffsetPtr<uint8_t>& flags, uint32_t count, uint32_t i) {
        return Flag(flags.Get(), count, i);
    };
    auto clear = [](const OffsetPtr<uint8_t>& flags, uint32_t count, uint32_t i) {
        if (i < count)
            flags.Get()[i] = 0;
    };
    // An override at full weight takes the layer's value exactly, and a weight above one does not
    // overshoot. Additive blending ignores this flag and uses the weight as given.
    const bool full = weight >= 1.0f;
    for (uint32_t i = 0; i < output->m_PositionCount; ++i)
    {
        if (!Flag(layerMask->m_PositionValues.Get(), layerMask->m_PositionCount, i))
            continue;
        const bool fromDefault = unwritten(unwrittenMask->m_PositionValues, unwrittenMask->m_PositionCount, i);
        // The base must be read before clear is called below, because the flag decides where it
        // comes from.
        const float4 base = fromDefault ? defaults->m_PositionValues[i] : output->m_PositionValues[i];
        const float4 v = layerValues->m_PositionValues[i];
        output->m_PositionValues[i] = additive ? base + v * weight : (full ? v : base + (v - base) * weight);
        clear(unwrittenMask->m_PositionValues, unwrittenMask->m_PositionCount, i);
    }
    for (uint32_t i = 0; i < output->m_QuaternionCount; ++i)
    {
        if (!Flag(layerMask->m_QuaternionValues.Get(), layerMask->m_QuaternionCount, i))
            continue;
        const bool fromDefault = unwritten(unwrittenMask->m_QuaternionValues, unwrittenMask->m_QuaternionCount, i);
        const float4 base = fromDefault ? defaults->m_QuaternionValues[i] : output->m_QuaternionValues[i];
        float4 v = layerValues->m_QuaternionValues[i];
        float4 result;
        // The additive rotation is multiplied on the right, which matches ValueArraySubtract:
        // reference * (conj(reference) * value) gives value back for unit quaternions.
        if (additive)
            result = qmul(base, qscale(v, weight));
        else if (full)
            result = v;
        else
        {
            // q and -q are the same rotation. Flipping v when the two point apart makes the blend
            // take the shorter way round. The straight-line blend then shortens the quaternion, so
            // it has to be normalized.
            if (dot4(v, base).x() < 0.0f)
                v = -v;
            result = normalize4(base + (v - base) * weight);
        }
        output->m_QuaternionValues[i] = result;
        clear(unwrittenMask->m_QuaternionValues, unwrittenMask->m_QuaternionCount, i);
    }
    for (uint32_t i = 0; i < output->m_ScaleCount; ++i)
    {
        if (!Flag(layerMask->m_ScaleValues.Get(), layerMask->m_ScaleCount, i))
            continue;
        const bool fromDefault = unwritten(unwrittenMask->m_ScaleValues, unwrittenMask->m_ScaleCount, i);
        const float4 base = fromDefault ? defaults->m_ScaleValues[i] : output->m_ScaleValues[i];
        const float4 v = layerValues->m_ScaleValues[i];
        float4 result;
        // Scales blend by weighted product: base 1 and layer 4 at weight 0.5 give 2, where a
        // linear blend would give 2.5. Powers work on magnitudes only, so an override takes its
        // sign from whichever side has the larger weight, with the base winning at exactly 0.5.
        if (additive)
            result = base * sgn4(v) * PowLanes(v, weight);
        else if (full)
            result = v;
        else
            result = WithSigns(PowLanes(base, 1.0f - weight) * PowLanes(v, weight), weight > 0.5f ? v : base);
        output->m_ScaleValues[i] = result;
        clear(unwrittenMask->m_ScaleValues, unwrittenMask->m_ScaleCount, i);
    }
    for (uint32_t i = 0; i < output->m_FloatCount; ++i)
    {
        if (!Flag(layerMask->m_FloatValues.Get(), layerMask->m_FloatCount, i))
            continue;
        const bool fromDefault = unwritten(unwrittenMask->m_FloatValues, unwrittenMask->m_FloatCount, i);
        const float base = fromDefault ? defaults->m_FloatValues[i] : output->m_FloatValues[i];
        const float v = layerValues->m_FloatValues[i];
        output->m_FloatValues[i] = additive ? base + weight * v : (full ? v : base + weight * (v - base));
        clear(unwrittenMask->m_FloatValues, unwrittenMask->m_FloatCount, i);
    }
    for (uint32_t i = 0; i < output->m_IntCount; ++i)
    {
        if (!Flag(layerMask->m_IntValues.Get(), layerMask->m_IntCount, i))
            continue;
        const bool fromDefault = unwritten(unwrittenMask->m_IntValues, unwrittenMask->m_IntCount, i);
        const int32_t base = fromDefault ? defaults->m_IntValues[i] : output->m_IntValues[i];
        // Ints cannot be mixed, so the layer's value replaces the base only above half weight,
        // whether or not the layer is additive. The base is still written otherwise, which moves
        // the default into output before the flag is cleared.
        output->m_IntValues[i] = weight > 0.5f ? layerValues->m_IntValues[i] : base;
        clear(unwrittenMask->m_IntValues, unwrittenMask->m_IntCount, i);
    }
}

// Blends all inputs at once and overwrites the masked slots of output, whose old values are not
// read. If the weights add up to less than one and defaults is given, the defaults supply the
// rest: weights 0.5 and 0.25 leave 0.25 for them. Weights are not rescaled, so a sum above one
// makes positions and floats larger. Each input array must have every masked slot.
void ValueArrayWeightedBlend(const ValueArray* defaults, ValueArray* output, const ValueArray* const* arrays,
                             const float* weights, uint32_t count, const ValueArrayMask* mask)
{
    float sum = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        sum += weights[k];
    const bool withDefault = defaults != nullptr && sum < 1.0f;
    const float rest = 1.0f - sum;
    for (uint32_t i = 0; i < output->m_PositionCount; ++i)
    {
        if (!Flag(mask->m_PositionValues.Get(), mask->m_PositionCount, i))
            continue;
        float4 acc(0.0f);
        for (uint32_t k = 0; k < count; ++k)
            acc = acc + arrays[k]->m_PositionValues[i] * weights[k];
        if (withDefault)
            acc = acc + defaults->m_PositionValues[i] * rest;
        output->m_PositionValues[i] = acc;
    }
    for (uint32_t i = 0; i < output->m_QuaternionCount; ++i)
    {
        if (!Flag(mask->m_QuaternionValues.Get(), mask->m_QuaternionCount, i))
            continue;
        float4 acc(0.0f);
        // Each quaternion is added with the sign that agrees with the sum so far, so that two
        // forms of the same rotation do not cancel out. The first one meets a zero sum, where the
        // dot product is 0, and keeps its weight as it is.
        auto add = [&acc](float4 q, float w) { acc = acc + q * (dot4(acc, q).x() < 0.0f ? -w : w); };
        for (uint32_t k = 0; k < count; ++k)
            add(arrays[k]->m_QuaternionValues[i], weights[k]);
        if (withDefault)
            add(defaults->m_QuaternionValues[i], rest);
        output->m_QuaternionValues[i] = normalize4(acc);
    }
    for (uint32_t i = 0; i < output->m_ScaleCount; ++i)
    {
        if (!Flag(mask->m_ScaleValues.Get(), mask->m_ScaleCount, i))
            continue;
        // One is the neutral start for a product, as zero is for the sums above. Scales 2 and 8 at
        // weight 0.5 each give a magnitude of 4.
        float4 magnitude(1.0f), sign(1.0f);
        for (uint32_t k = 0; k < count; ++k)
        {
            magnitude = magnitude * PowLanes(arrays[k]->m_ScaleValues[i], weights[k]);
            sign = arrays[k]->m_ScaleValues[i];
        }
        if (withDefault)
        {
            magnitude = magnitude * PowLanes(defaults->m_ScaleValues[i], rest);
            sign = defaults->m_ScaleValues[i];
        }
        output->m_ScaleValues[i] = WithSigns(magnitude, sign);
    }
    for (uint32_t i = 0; i < output->m_FloatCount; ++i)
    {
        if (!Flag(mask->m_FloatValues.Get(), mask->m_FloatCount, i))
            continue;
        float acc = 0.0f;
        for (uint32_t k = 0; k < count; ++k)
            acc += arrays[k]->m_FloatValues[i] * weights[k];
        if (withDefault)
            acc += defaults->m_FloatValues[i] * rest;
        output->m_FloatValues[i] = acc;
    }
    for (uint32_t i = 0; i < output->m_IntCount; ++i)
    {
        if (!Flag(mask->m_IntValues.Get(), mask->m_IntCount, i) || count == 0)
            continue;
        // The value comes from the input with the largest weight, and the strict comparison lets
        // the earliest win a tie. The defaults take no part here, and with no inputs the slot
        // keeps its old value.
        uint32_t best = 0;
        for (uint32_t k = 1; k < count; ++k)
            if (weights[k] > weights[best])
                best = k;
        output->m_IntValues[i] = arrays[best]->m_IntValues[i];
    }
}

// Turns values, in place, into the difference from reference, in the form an additive
// ValueArrayBlendLayer expects: a subtraction for positions and floats, a relative rotation for
// quaternions and a ratio for scales. A float of 5 against 3 becomes 2, and a scale of 6 against 2
// becomes 3. Ints and bools stay as they are.
void ValueArraySubtract(const ValueArray* reference, ValueArray* values, const ValueArrayMask* mask)
{
    for (uint32_t i = 0; i < values->m_PositionCount; ++i)
        if (Flag(mask->m_PositionValues.Get(), mask->m_PositionCount, i))
            values->m_PositionValues[i] = values->m_PositionValues[i] - reference->m_PositionValues[i];
    for (uint32_t i = 0; i < values->m_QuaternionCount; ++i)
        if (Flag(mask->m_QuaternionValues.Get(), mask->m_QuaternionCount, i))
            values->m_QuaternionValues[i] =
                normalize4(qmul(qconj(reference->m_QuaternionValues[i]), values->m_QuaternionValues[i]));
    for (uint32_t i = 0; i < values->m_ScaleCount; ++i)
        if (Flag(mask->m_ScaleValues.Get(), mask->m_ScaleCount, i))
            values->m_ScaleValues[i] = values->m_ScaleValues[i] * rcp(reference->m_ScaleValues[i]);
    for (uint32_t i = 0; i < values->m_FloatCount; ++i)
        if (Flag(mask->m_FloatValues.Get(), mask->m_FloatCount, i))
            values->m_FloatValues[i] -= reference->m_FloatValues[i];
}

// Spreads the gap between the stop and start poses over the values in proportion to t. At t = 0
// nothing changes, and at t = 1 a value equal to stop lands on start, so the end meets the
// beginning. With start 0 and stop 10, a float of 10 at t = 1 becomes 0, and a 5 at t = 0.5 also
// becomes 0.
void ValueArrayApplyLoopDelta(const ValueArray* start, const ValueArray* stop, ValueArray* values, float t,
                              const ValueArrayMask* mask)
{
    for (uint32_t i = 0; i < values->m_PositionCount; ++i)
        if (Flag(mask->m_PositionValues.Get(), mask->m_PositionCount, i))
            values->m_PositionValues[i] =
                values->m_PositionValues[i] + (start->m_PositionValues[i] - stop->m_PositionValues[i]) * t;
    for (uint32_t i = 0; i < values->m_QuaternionCount; ++i)
        if (Flag(mask->m_QuaternionValues.Get(), mask->m_QuaternionCount, i))
        {
            // The rotation that leads from stop to start, applied on the right: stop * (conj(stop)
            // * start) gives start for unit quaternions. Swapping the factors would apply it in
            // the wrong frame.
            const float4 delta = qmul(qconj(stop->m_QuaternionValues[i]), start->m_QuaternionValues[i]);
            values->m_QuaternionValues[i] = qmul(values->m_QuaternionValues[i], qscale(delta, t));
        }
    for (uint32_t i = 0; i < values->m_ScaleCount; ++i)
        if (Flag(mask->m_ScaleValues.Get(), mask->m_ScaleCount, i))
        {
            // For scales the gap is a ratio and t is its exponent. With start 1 and stop 4 the
            // ratio is 0.25, so t = 0.5 multiplies the value by 0.5.
            const float4 ratio = start->m_ScaleValues[i] * rcp(stop->m_ScaleValues[i]);
            values->m_ScaleValues[i] = values->m_ScaleValues[i] * sgn4(ratio) * PowLanes(ratio, t);
        }
    for (uint32_t i = 0; i < values->m_FloatCount; ++i)
        if (Flag(mask->m_FloatValues.Get(), mask->m_FloatCount, i))
            values->m_FloatValues[i] += t * (start->m_FloatValues[i] - stop->m_FloatValues[i]);
}
} // namespace sarvel
