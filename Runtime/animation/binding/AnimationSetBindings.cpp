/*
 * Turns a controller's clip list into one ordered list of values plus, for each clip, tables that
 * say which of its curves feeds which value. CreateAnimationSetBindings collects the bindings of
 * the usable clips in a BindingMap, sorts and deduplicates them with BindingLess, and lets
 * MergeClip decide which transform bindings stay constant. Animated bindings are numbered before
 * constant ones, and the index tables, value array constant, layer masks and parameter map all
 * rest on that numbering. The map must be sorted before any lookup and fixed before pointers into
 * it are taken.
 */
#include "Runtime/animation/binding/AnimationSetBindings.h"

#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/sarvel/values/ValueArray.h"

#include <algorithm>
#include <cstring>

namespace
{
// A state only moves upwards: new, then constant while the clips that hold the binding agree on
// its value, then animated for good. A clip that lacks the binding does not touch it.
enum BindingState : uint8_t
{
    kStateNew = 0,
    kStateConstant = 2,
    kStateAnimated = 3,
};

enum ValueKind : uint32_t
{
    kKindFloat = sarvel::kFloatType,
    kKindPPtr = sarvel::kIntType,
    kKindPosition = sarvel::kPositionType,
    kKindRotation = sarvel::kQuaternionType,
    kKindScale = sarvel::kScaleType,
    kKindNone = sarvel::kLastType,
};

// One distinct binding and what the merge learns about it. valueIndex counts within the kind, not
// over the whole value list, and stays -1 where no value is given.
struct BindingInfo
{
    GenericBinding binding;
    uint32_t kind = kKindNone;
    int32_t valueIndex = -1;
    int32_t curveCount = -1;
    uint8_t state = kStateNew;
    float constants[4] = {};
};

bool IsTransform(const GenericBinding& b)
{
    return b.classID == ClassID(Transform);
}

/// The value order: transforms by attribute and path, then the others.
bool BindingLess(const GenericBinding& a, const GenericBinding& b)
{
    const bool at = IsTransform(a), bt = IsTransform(b);
    if (at != bt)
        return at;
    // Transform bindings with the same attribute and path are equal whatever their other fields
    // hold, so they merge into one value. Comparing the attribute first groups positions, then
    // rotations, then scales.
    if (at)
    {
        if (a.attribute != b.attribute)
            return a.attribute < b.attribute;
        return a.path < b.path;
    }
    if (a.classID != b.classID)
        return a.classID < b.classID;
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script != b.script)
        return a.script < b.script;
    return a.attribute < b.attribute;
}

bool IsMuscle(const GenericBinding& b)
{
    return b.classID == ClassID(Animator) && b.customType == kMuscleCustomType;
}

// A sorted array searched by bisection, so Find is right only once the array is ordered by
// BindingLess and holds no duplicates.
struct BindingMap
{
    dynamic_array<BindingInfo> infos{kMemTempAlloc};

    BindingInfo* Find(const GenericBinding& binding)
    {
        BindingInfo* found = std::lower_bound(infos.begin(), infos.end(), binding,
                                              [](const BindingInfo& info, const GenericBinding& key) {
                                                  return BindingLess(info.binding, key);
                                              });
        return found != infos.end() && !BindingLess(binding, found->binding) ? found : nullptr;
    }
};

// Curves are numbered streamed first, then dense, then constant. With 6 streamed and 4 dense
// curves, curve 10 is the first constant one and reads element 0 of the constant data.
uint32_t ConstantCurveStart(const sarvel::Clip& clip)
{
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
}

// Walks one clip's bindings while e tracks the curve number at which each one starts. Each binding
// must already be in the map, because the result of Find is used directly; the caller fills the
// map from the same clips.
void MergeClip(const AnimationClip& clip, const sarvel::Clip& curves, BindingMap& map)
{
    const uint32_t firstConstant = ConstantCurveStart(curves);
    const float* constants = curves.m_ConstantClip.data.Get();
    uint32_t e = 0;
    for (const GenericBinding& binding : clip.GetBindingConstant().genericBindings)
    {
        BindingInfo& info = *map.Find(binding);
        const uint32_t count = GetBindingCurveCount(binding);
        // Streamed and dense curves can vary over time, and only transforms have a place among the
        // defaults, so all other bindings count as animated even if their curve lies in the
        // constant data.
        if (e < firstConstant || !IsTransform(binding))
            info.state = kStateAnimated;
        else if (info.state != kStateAnimated)
        {
            // Checked at load: the clip's bindings fit its curves.
            float values[4] = {};
            const uint32_t at = e - firstConstant;
            for (uint32_t c = 0; c < count && c < 4; ++c)
                values[c] = at + c < curves.m_ConstantClip.dataSize ? constants[at + c] : 0.0f;
            // The first constant clip sets the reference. A later one with the same bytes keeps
            // the state, while 1.0 against 2.0 makes the binding animated, since one default
            // cannot serve both clips. The comparison is bitwise, so 0.0 and -0.0 count as
            // different.
            if (info.state == kStateNew)
            {
                std::memcpy(info.constants, values, sizeof(values));
                info.state = kStateConstant;
            }
            else if (std::memcmp(info.constants, values, sizeof(float) * std::min<uint32_t>(count, 4)) != 0)
                info.state = kStateAnimated;
        }
        e += count;
    }
}

// Copies a temporary list into memory that outlives it. The copy is bytewise, so T has to be
// trivially copyable; a null allocation is returned as null.
template <class T>
T* CopyToAllocator(const dynamic_array<T>& source, sarvel::memory::Allocator& allocator)
{
    T* copy = sarvel::memory::NewArray<T>(allocator, source.size());
    if (copy != nullptr)
        std::memcpy(copy, source.data(), sizeof(T) * source.size());
    return copy;
}

// An entry of -1 marks a value for which the clip has no curve; step 7 overwrites only the entries
// the clip holds.
int16_t* NewIndexTable(uint32_t count, sarvel::memory::Allocator& allocator)
{
    int16_t* table = sarvel::memory::NewArray<int16_t>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        table[i] = -1;
    return table;
}

// Sets one byte per value, in the group of its type and at its index within that type. With no
// mask or an empty one everything is on. Otherwise floats stay on, and a transform value needs an
// element with its path hash and a weight above zero.
void FillLayerMask(const sarvel::ValueArrayConstant& constant, const sarvel::SkeletonMask* skeletonMask,
                   sarvel::ValueArrayMask& mask)
{
    const sarvel::ValueConstant* values = constant.m_ValueArray.Get();
    const bool everything = skeletonMask == nullptr || skeletonMask->m_Count == 0;
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const sarvel::ValueConstant& value = values[i];
        bool enabled = everything || value.m_Type == kKindFloat;
        if (!enabled)
        {
            const sarvel::SkeletonMaskElement* elements = skeletonMask->m_Data.Get();
            for (uint32_t k = 0; k < skeletonMask->m_Count && !enabled; ++k)
                enabled = elements[k].m_Weight > 0.0f && elements[k].m_PathHash == value.m_ID;
        }
        uint8_t* group = nullptr;
        switch (value.m_Type)
        {
        case kKindFloat: group = mask.m_FloatValues.Get(); break;
        case kKindPPtr: group = mask.m_IntValues.Get(); break;
        case kKindPosition: group = mask.m_PositionValues.Get(); break;
        case kKindRotation: group = mask.m_QuaternionValues.Get(); break;
        case kKindScale: group = mask.m_ScaleValues.Get(); break;
        default: break;
        }
        if (group != nullptr)
            group[value.m_Index] = enabled ? 1 : 0;
    }
}
} // namespace

uint32_t GetGravityWeightID()
{
    static const uint32_t id = ComputeCRC32("GravityWeight");
    return id;
}

AnimationSetBindings* CreateAnimationSetBindings(const sarvel::ControllerConstant* controller,
                                                 const PPtr<AnimationClip>* clipList, uint32_t clipCount,
                                                 sarvel::memory::Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    AnimationSet* set = CreateAnimationSet(*controller, clipCount, allocator);
    set->m_PPtrMappingStride = sizeof(PPtr<Object>);
    static_assert(sizeof(PPtr<Object>) == 4, "the layer evaluation steps through the mapping by 4 bytes");

    // 1. The clips' muscle clips.
    dynamic_array<const AnimationClip*> clips(kMemTempAlloc);
    clips.resize_initialized(clipCount, nullptr);
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        AnimationSetClip& entry = set->m_Clips[i];
        entry.m_ClipIndex = i;
        const AnimationClip* clip = clipList[i];
        const sarvel::ClipMuscleConstant* muscle = clip != nullptr ? clip->GetMuscleClip() : nullptr;
        if (muscle == nullptr || muscle->m_Clip.IsNull())
            continue;
        // The set points into the clip's own muscle data and reference mapping, so the clip must
        // outlive the set and its mapping array must not be reallocated.
        entry.m_Clip = muscle;
        clips[i] = clip;
        const dynamic_array<PPtr<Object>>& mapping = clip->GetBindingConstant().pptrCurveMapping;
        entry.m_PPtrCurveMapping = mapping.data();
        entry.m_PPtrCurveMappingCount = static_cast<uint32_t>(mapping.size());
    }

    // 2. The distinct bindings, in value order, and their states.
    BindingMap map;
    for (const AnimationClip* clip : clips)
    {
        if (clip == nullptr)
            continue;
        for (const GenericBinding& binding : clip->GetBindingConstant().genericBindings)
        {
            BindingInfo info;
            info.binding = binding;
            map.infos.push_back(info);
        }
    }
    // std::unique removes only neighbouring equals and Find bisects, so the sort has to come
    // first. Equality means that neither binding is less, which keeps it in step with BindingLess.
    std::stable_sort(map.infos.begin(), map.infos.end(),
                     [](const BindingInfo& a, const BindingInfo& b) { return BindingLess(a.binding, b.binding); });
    map.infos.erase(std::unique(map.infos.begin(), map.infos.end(),
                                [](const BindingInfo& a, const BindingInfo& b) {
                                    return !BindingLess(a.binding, b.binding) && !BindingLess(b.binding, a.binding);
                                }),
                    map.infos.end());
    // All clips are merged before any value is numbered, because a late clip can still turn a
    // constant binding into an animated one.
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        if (clips[i] != nullptr)
            MergeClip(*clips[i], *set->m_Clips[i].m_Clip->m_Clip.Get(), map);
    }

    // 3-6. Animated values first, then the constant ones; kinds and indices.
    dynamic_array<BindingInfo*> list(kMemTempAlloc);
    // The list points into map.infos, which must not grow or be reordered from here on. Each pass
    // keeps the sorted order, and only transforms can be constant. Sorted bindings position a
    // (constant), position b, rotation a and float f become position b, rotation a, f, position a.
    for (BindingInfo& info : map.infos)
    {
        if (info.state == kStateAnimated)
            list.push_back(&info);
    }
    for (BindingInfo& info : map.infos)
    {
        if (info.state == kStateConstant)
            list.push_back(&info);
    }
    uint32_t positions = 0, rotations = 0, scales = 0, floats = 0, pptrs = 0;
    dynamic_array<GenericBinding> floatBindings(kMemTempAlloc), pptrBindings(kMemTempAlloc);
    dynamic_array<TransformBinding> transformBindings(kMemTempAlloc);
    dynamic_array<float> defaults(kMemTempAlloc);
    uint32_t animatedTransforms = 0;
    // In that example position b gets index 0 and position a index 1, while rotation a and f each
    // get index 0 of their own kind. Two of the three transform bindings are animated, and
    // position a supplies three default floats.
    for (BindingInfo* info : list)
    {
        const GenericBinding& binding = info->binding;
        if (IsTransform(binding))
        {
            switch (binding.attribute)
            {
            case 1: info->kind = kKindPosition; info->valueIndex = static_cast<int32_t>(positions++); info->curveCount = 3; break;
            case 2: info->kind = kKindRotation; info->valueIndex = static_cast<int32_t>(rotations++); info->curveCount = 4; break;
            case 3: info->kind = kKindScale; info->valueIndex = static_cast<int32_t>(scales++); info->curveCount = 3; break;
            // Other attributes get no value: the kind stays kKindNone and the index -1, so step 7
            // finds no table for them.
            default: continue;
            }
            transformBindings.push_back({binding.path, binding.attribute});
            // Animated transforms all precede the constant ones, so the size at the last animated
            // one is the length of the animated prefix.
            if (info->state == kStateAnimated)
                animatedTransforms = static_cast<uint32_t>(transformBindings.size());
            else
                for (int32_t c = 0; c < info->curveCount; ++c)
                    defaults.push_back(info->constants[c]);
        }
        else if (binding.isPPtrCurve != 0)
        {
            info->kind = kKindPPtr;
            info->valueIndex = static_cast<int32_t>(pptrs++);
            info->curveCount = 1;
            pptrBindings.push_back(binding);
        }
        else if (IsMuscle(binding))
        {
            info->kind = kKindNone;
            info->valueIndex = -1;
            info->curveCount = 1;
        }
        else
        {
            info->kind = kKindFloat;
            info->valueIndex = static_cast<int32_t>(floats++);
            info->curveCount = 1;
            floatBindings.push_back(binding);
        }
    }

    // 7. Each clip's tables from value index to its curve index.
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        if (clips[i] == nullptr)
            continue;
        AnimationSetClip& entry = set->m_Clips[i];
        entry.m_PositionIndices = NewIndexTable(positions, allocator);
        entry.m_RotationIndices = NewIndexTable(rotations, allocator);
        entry.m_ScaleIndices = NewIndexTable(scales, allocator);
        entry.m_FloatIndices = NewIndexTable(floats, allocator);
        entry.m_PPtrIndices = NewIndexTable(pptrs, allocator);
        // s is the clip's running curve number; evaluated ends one past the last curve that needs
        // sampling. If 10 curves of animated bindings are followed by a constant position at 10 to
        // 12, evaluated is 10, but it becomes 13 once another clip has made that position
        // animated.
        uint32_t s = 0, evaluated = 0;
        for (const GenericBinding& binding : clips[i]->GetBindingConstant().genericBindings)
        {
            const BindingInfo& info = *map.Find(binding);
            int16_t* table = nullptr;
            switch (info.kind)
            {
            case kKindFloat: table = entry.m_FloatIndices; break;
            case kKindPPtr: table = entry.m_PPtrIndices; break;
            case kKindPosition: table = entry.m_PositionIndices; break;
            case kKindRotation: table = entry.m_RotationIndices; break;
            case kKindScale: table = entry.m_ScaleIndices; break;
            default: break;
            }
            // The tables hold 16-bit indices; a curve past them stays unsampled.
            if (table != nullptr && s <= 0x7FFF)
                table[info.valueIndex] = static_cast<int16_t>(s);
            // The clip's own numbering, which its load check holds to its
            // curve count, also for transform attributes outside 1 to 3.
            s += GetBindingCurveCount(binding);
            if (info.state == kStateAnimated)
                evaluated = s;
        }
        // The muscle clip's index array names curves too, so the count must reach past the largest
        // of them. An entry of -1 gives 0 and changes nothing.
        for (int32_t index : entry.m_Clip->m_IndexArray)
            evaluated = std::max<int64_t>(evaluated, static_cast<int64_t>(index) + 1);
        entry.m_EvaluatedCurveCount = evaluated;
    }

    // 8. The set's value array constant: floats, references, transforms.
    const uint32_t valueCount = floats + pptrs + static_cast<uint32_t>(transformBindings.size());
    dynamic_array<uint32_t> types(kMemTempAlloc);
    types.reserve(valueCount);
    types.resize_initialized(floats, kKindFloat);
    types.resize_initialized(floats + pptrs, kKindPPtr);
    for (const TransformBinding& t : transformBindings)
        types.push_back(t.attribute == 1 ? kKindPosition : t.attribute == 2 ? kKindRotation : kKindScale);
    sarvel::ValueArrayConstant* constant = sarvel::CreateValueArrayConstant(types.data(), valueCount, allocator);
    set->m_ValueArrayConstant = constant;
    sarvel::ValueConstant* values = constant->m_ValueArray.Get();
    {
        // v runs over the whole list while m_Index counts within a type. The bindings come in the
        // order in which they were numbered, so m_Index equals the valueIndex behind the clip
        // tables.
        uint32_t v = 0;
        for (uint32_t j = 0; j < floats; ++j, ++v)
        {
            values[v].m_ID = floatBindings[j].attribute;
            values[v].m_Index = j;
        }
        for (uint32_t j = 0; j < pptrs; ++j, ++v)
        {
            values[v].m_ID = pptrBindings[j].attribute;
            values[v].m_Index = j;
        }
        uint32_t kindIndex[3] = {};
        for (const TransformBinding& t : transformBindings)
        {
            values[v].m_ID = t.path;
            values[v].m_Index = kindIndex[t.attribute - 1]++;
            ++v;
        }
    }

    // 9. A mask per layer.
    for (uint32_t layer = 0; layer < controller->m_LayerCount; ++layer)
    {
        const sarvel::LayerConstant* layerConstant = controller->m_LayerArray.Get()[layer].Get();
        sarvel::ValueArrayMask* mask = sarvel::CreateValueArrayMask(constant, allocator);
        FillLayerMask(*constant, layerConstant != nullptr ? layerConstant->m_SkeletonMask.Get() : nullptr, *mask);
        set->m_LayerMasks[layer] = mask;
    }

    // 10. The controller's parameters that drive animator floats.
    const sarvel::ValueArrayConstant* parameters = controller->m_Values.Get();
    // A float on the Animator whose attribute equals a parameter's ID is driven by that parameter.
    // The map leads from parameter index to float index, and parameters without such a float are
    // not written.
    for (uint32_t j = 0; j < floats; ++j)
    {
        if (floatBindings[j].classID != ClassID(Animator) || parameters == nullptr)
            continue;
        const int32_t index = sarvel::FindValueIndex(parameters, floatBindings[j].attribute);
        if (index >= 0 && static_cast<uint32_t>(index) < set->m_ParameterCount)
            set->m_ControllerParameterMap[index] = static_cast<int32_t>(j);
    }

    // 11. The gravity weight.
    const int32_t gravity = sarvel::FindValueIndex(constant, GetGravityWeightID());
    // FindValueIndex gives a place in the whole value list, and m_Index turns it into the index
    // within the type. -1 means the value is absent.
    set->m_GravityWeightIndex = gravity >= 0 ? static_cast<int32_t>(values[gravity].m_Index) : -1;

    // 12. The lists.
    AnimationSetBindings* result = sarvel::memory::New<AnimationSetBindings>(allocator);
    result->floatBindingCount = floats;
    result->floatBindings = CopyToAllocator(floatBindings, allocator);
    result->pptrBindingCount = pptrs;
    result->pptrBindings = CopyToAllocator(pptrBindings, allocator);
    result->animatedTransformCount = animatedTransforms;
    result->transformBindingCount = static_cast<uint32_t>(transformBindings.size());
    result->transformBindings = CopyToAllocator(transformBindings, allocator);
    result->defaultValueCount = static_cast<uint32_t>(defaults.size());
    result->defaultValues = CopyToAllocator(defaults, allocator);
    result->animationSet = set;
    return result;
}

// The record goes last because it holds the pointers to the rest. AnimatorDefaults keeps a pointer
// to the animation set, so generic bindings built from it must not be evaluated afterwards.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, sarvel::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    sarvel::memory::FreeIfNotNull(bindings->floatBindings, allocator);
    sarvel::memory::FreeIfNotNull(bindings->pptrBindings, allocator);
    sarvel::memory::FreeIfNotNull(bindings->transformBindings, allocator);
    sarvel::memory::FreeIfNotNull(bindings->defaultValues, allocator);
    DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}
