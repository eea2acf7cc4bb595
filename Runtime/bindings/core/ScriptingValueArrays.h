#pragma once
// What the bindings share for value types crossing the boundary: managed
// bools, bounds, and arrays of value elements. A result array is created
// first and filled after, so no managed address is held across the
// allocation; an argument array is read through element 0 and its length
// by an engine setter that copies before returning.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

struct CommonScriptingClasses;

/// A managed bool: its low 8 bits, any non-zero value true.
inline bool ScriptingBoolToBool(MonoBoolean value)
{
    return (value & 0xFF) != 0;
}

/// VeltoEngine.Bounds: centre, then extents.
struct ScriptingBounds
{
    Vector3f center;
    Vector3f extents;
};
static_assert(sizeof(ScriptingBounds) == 24, "VeltoEngine.Bounds is six packed floats");

/// The bridge's table of managed classes; null before the scripting manager exists.
const CommonScriptingClasses* GetCommonScriptingClassesOrNull();

/// A new array of count elements of elementClass holding a copy of
/// count * elementSize bytes (none copied for null data); null without the class.
MonoArray* CreateScriptingValueArray(MonoClass* elementClass, const void* data, std::size_t count,
                                     std::size_t elementSize);

/// A new string array of the texts (UTF-8); null before the scripting manager exists.
MonoArray* CreateScriptingStringArray(const std::vector<std::string>& texts);

/// The same from engine data count elements long, one stride apart (a
/// vertex channel); Iterator dereferences to the element.
template <class Iterator>
MonoArray* CreateScriptingValueArrayStrided(MonoClass* elementClass, Iterator source, std::size_t count)
{
    using Element = std::remove_cvref_t<decltype(*source)>;
    MonoArray* array = CreateScriptingValueArray(elementClass, nullptr, count, sizeof(Element));
    if (array == nullptr || count == 0)
        return array;
    // Nothing allocates while the elements are written: the address holds.
    char* out = static_cast<char*>(GetScriptingArrayElementAddress(array, 0, sizeof(Element)));
    for (std::size_t i = 0; i < count; ++i, ++source)
        std::memcpy(out + i * sizeof(Element), &*source, sizeof(Element));
    return array;
}

/// Element 0 of a value array (null when empty) with the length in count.
template <class T>
const T* GetScriptingArrayValues(MonoArray* array, UInt32& count)
{
    count = static_cast<UInt32>(GetScriptingArraySize(array));
    return count != 0 ? static_cast<const T*>(GetScriptingArrayElementAddress(array, 0, sizeof(T))) : nullptr;
}
