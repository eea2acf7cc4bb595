#include "Runtime/bindings/core/ScriptingValueArrays.h"

#include "Runtime/Mono/runtime/ScriptingManager.h"

const CommonScriptingClasses* GetCommonScriptingClassesOrNull()
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

MonoArray* CreateScriptingValueArray(MonoClass* elementClass, const void* data, std::size_t count,
                                     std::size_t elementSize)
{
    if (elementClass == nullptr)
        return nullptr;
    MonoArray* array = CreateScriptingArray(elementClass, count);
    if (array != nullptr && data != nullptr && count != 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, static_cast<int>(elementSize)), data, count * elementSize);
    return array;
}
