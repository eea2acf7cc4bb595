/*
 * Builds managed arrays from engine data and gives the bindings null-checked access to the shared
 * class table.
 */
#include "Runtime/bindings/core/ScriptingValueArrays.h"

#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"

const CommonScriptingClasses* GetCommonScriptingClassesOrNull()
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

MonoArray* CreateScriptingValueArray(MonoClass* elementClass, const void* data, std::size_t count,
                                     std::size_t elementSize)
{
    // A class missing from the table ends here as a null array, so callers need no check of their
    // own.
    if (elementClass == nullptr)
        return nullptr;
    MonoArray* array = CreateScriptingArray(elementClass, count);
    // CreateScriptingValueArrayStrided passes null data to get the array alone and fills it
    // itself. An empty array has no element 0 to address.
    if (array != nullptr && data != nullptr && count != 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, static_cast<int>(elementSize)), data, count * elementSize);
    return array;
}

MonoArray* CreateScriptingStringArray(const std::vector<std::string>& texts)
{
    MonoArray* array = CreateScriptingArray(mono_get_string_class(), texts.size());
    // Each string is stored before the next is made: making one may collect.
    for (std::size_t i = 0; i < texts.size(); ++i)
        SetScriptingArrayElementObject(array, i, reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(texts[i])));
    return array;
}
