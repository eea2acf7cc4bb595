/*
 * Copies engine records into a managed array in one block, after checking that the array exists,
 * has the right layout and is long enough. Nothing is written unless every check passes.
 */
#include "Runtime/bindings/player/ScriptingRecordBuffer.h"

#include <cstring>

bool CopyRecordsToScriptingArray(ScriptingRaise& raise, MonoArray* items, const void* records, std::size_t count,
                                 std::size_t recordSize)
{
    if (!CheckNonNullScriptingArgument(items, raise))
        return false;
    MonoClass* arrayClass = mono_object_get_class(reinterpret_cast<MonoObject*>(items));
    MonoClass* elementClass = mono_class_get_element_class(arrayClass);
    // Only the size is compared, not the type: 12-byte records are refused by an array of 16-byte
    // values but accepted by any value type of 12 bytes.
    if (mono_class_get_rank(arrayClass) != 1 || !mono_class_is_valuetype(elementClass) ||
        static_cast<std::size_t>(mono_array_element_size(arrayClass)) != recordSize)
    {
        RaiseArgumentException(raise, "The record buffer does not hold records of %zu bytes", recordSize);
        return false;
    }
    const std::size_t length = mono_array_length(items);
    // A longer array is fine; its elements past count keep their old contents.
    if (length < count)
    {
        RaiseArgumentException(raise, "The record buffer holds %zu records, %zu are to be copied", length, count);
        return false;
    }
    // With no records the source may be null and the array empty, so neither address is touched.
    if (count != 0)
        std::memcpy(mono_array_addr_with_size(items, static_cast<int>(recordSize), 0), records, count * recordSize);
    return true;
}
