#include "Runtime/Mono/runtime/ScriptingArrays.h"

#include "Runtime/Mono/runtime/ScriptingGCHandle.h"

#include <cstring>

std::uintptr_t GetScriptingArraySize(MonoArray* array)
{
    return array != nullptr ? mono_array_length(array) : 0;
}

std::uintptr_t GetScriptingArraySizeUnchecked(MonoArray* array)
{
    return mono_array_length(array);
}

void* GetScriptingArrayElementAddress(MonoArray* array, std::uintptr_t i, int elementSize)
{
    return mono_array_addr_with_size(array, elementSize, i);
}

MonoObject* GetScriptingArrayObjectElement(MonoArray* array, std::uintptr_t i)
{
    return *GetScriptingArrayObjectElementRef(array, i);
}

MonoObject** GetScriptingArrayObjectElementRef(MonoArray* array, std::uintptr_t i)
{
    return static_cast<MonoObject**>(GetScriptingArrayElementAddress(array, i, sizeof(MonoObject*)));
}

void SetScriptingArrayElementPointer(MonoArray* array, std::uintptr_t i, void* value)
{
    GetScriptingArrayElement<void*>(array, i) = value;
}

void SetScriptingArrayElementObject(MonoArray* array, std::uintptr_t i, MonoObject* object)
{
    StoreScriptingReferenceInArray(array, i, object);
}

MonoArray* CreateScriptingArray(MonoClass* elementClass, std::uintptr_t length)
{
    return mono_array_new(mono_domain_get(), elementClass, length);
}

MonoArray* CreateScriptingByteArray(const void* bytes, std::size_t length)
{
    MonoArray* array = CreateScriptingArray(mono_get_byte_class(), length);
    if (array != nullptr && length > 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, 1), bytes, length);
    return array;
}

MonoArray* CreateScriptingArray2D(MonoClass* elementClass, std::uintptr_t length0, std::uintptr_t length1)
{
    uintptr_t lengths[2] = {length0, length1};
    return mono_array_new_full(mono_domain_get(), mono_array_class_get(elementClass, 2), lengths, nullptr);
}

MonoArray* CreateScriptingArray3D(MonoClass* elementClass, std::uintptr_t length0, std::uintptr_t length1,
                                  std::uintptr_t length2)
{
    uintptr_t lengths[3] = {length0, length1, length2};
    return mono_array_new_full(mono_domain_get(), mono_array_class_get(elementClass, 3), lengths, nullptr);
}
