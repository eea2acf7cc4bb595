#pragma once
// Where the managed references of an object lie, read once per class from
// the runtime's field metadata: the reference fields of the class and its
// base classes, with those of embedded value types flattened in. Strings are
// left out (they hold no references), and so are enums, pointers and plain
// numbers. One table serves one liveness walk.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

struct LivenessClassLayout
{
    /// Byte offsets of the reference slots from the start of the object (the
    /// offsets of a value type's fields include an object header too).
    std::vector<std::size_t> referenceOffsets;
    /// For arrays: elements are references; else they are values laid out by
    /// elementLayout (null when the elements hold no references).
    bool isArray = false;
    bool elementsAreReferences = false;
    const LivenessClassLayout* elementLayout = nullptr;
    std::size_t elementSize = 0;
    /// 0 not reported, 1 reported, 2 reported with the tag bit (see LivenessState.h).
    int qualifies = 0;

    /// Whether an object of the class can reference another object.
    bool HasReferences() const
    {
        return isArray ? (elementsAreReferences || elementLayout != nullptr) : !referenceOffsets.empty();
    }
};

class LivenessClassLayouts
{
public:
    /// filterClass as LivenessState takes it.
    explicit LivenessClassLayouts(MonoClass* filterClass) : m_FilterClass(filterClass) {}

    const LivenessClassLayout& Get(MonoClass* klass);

    /// Whether a field of this type is read by the walk: references other
    /// than strings, and value types that are not enums.
    static bool IsReferenceField(MonoType* type);
    static bool IsValueField(MonoType* type);

    /// Appends the reference offsets of the value type's fields, each moved
    /// by base (the place of the value in its holder, minus an object header).
    void AppendValueReferences(MonoClass* valueClass, std::ptrdiff_t base, std::vector<std::size_t>& offsets);

private:
    LivenessClassLayout Compute(MonoClass* klass);
    int Classify(MonoClass* klass) const;

    MonoClass* m_FilterClass;
    // Node-based, so a layout stays where it is while others are added.
    std::unordered_map<MonoClass*, LivenessClassLayout> m_Layouts;
};
