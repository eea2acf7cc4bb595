#pragma once
// The check that a managed value record is laid out as its native mirror:
// each named field at the mirror's offset and the same size. The records
// are read and written by their memory, so a mismatch must stop the call.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"

#include <cstdint>
#include <initializer_list>

struct ManagedFieldCheck
{
    const char* name;
    int offset;
};

inline bool ManagedFieldsMatch(MonoClass* klass, std::initializer_list<ManagedFieldCheck> fields, int size)
{
    if (klass == nullptr)
        return false;
    for (const ManagedFieldCheck& field : fields)
        if (GetValueFieldOffset(klass, field.name) != field.offset)
            return false;
    std::uint32_t alignment = 0;
    return mono_class_value_size(klass, &alignment) == size;
}
