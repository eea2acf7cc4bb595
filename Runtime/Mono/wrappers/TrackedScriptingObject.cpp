/*
 * Ties a native record to one managed object in both directions: the record keeps a pinned GC
 * handle, the object keeps the record's address. A request goes through the handle first and makes
 * a new object only when that yields nothing; the release undoes both links and sets the handle
 * back to 0, so a later request starts afresh.
 */
#include "Runtime/Mono/wrappers/TrackedScriptingObject.h"

#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

namespace
{
// The first instance field in the object (the lowest offset over the class
// and its bases): where the record's address goes.
MonoClassField* RecordAddressField(MonoClass* klass)
{
    MonoClassField* first = nullptr;
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        // The runtime lists just the fields a class declares itself, so each class on the way up
        // needs a new enumeration, started by a null iterator.
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
                continue;
            // With a derived field at offset 24 and a base field at 16, the base one wins although
            // it is met later.
            if (first == nullptr || mono_field_get_offset(field) < mono_field_get_offset(first))
                first = field;
        }
    }
    return first;
}

void StoreRecordAddress(MonoObject* object, TrackedScriptingRecord* record)
{
    MonoClassField* field = RecordAddressField(mono_object_get_class(object));
    if (field == nullptr)
        return;
    // A native address in an IntPtr field: no write barrier.
    std::memcpy(reinterpret_cast<char*>(object) + mono_field_get_offset(field), &record, sizeof(record));
}
} // namespace

MonoObject* GetOrCreateTrackedScriptingObject(TrackedScriptingRecord* record, MonoClass* klass)
{
    if (record == nullptr)
        return nullptr;
    if (record->handle != 0)
    {
        if (MonoObject* target = GetScriptingGCHandleTarget(record->handle))
            return target;
        // A handle whose target is gone still takes a slot in the runtime's table; overwriting it
        // without this call would leak the slot.
        mono_gchandle_free(record->handle);
        record->handle = 0;
    }
    // Checked before anything is allocated, so StoreRecordAddress() below is sure to find a field.
    if (klass == nullptr || RecordAddressField(klass) == nullptr)
    {
        ErrorString(std::string("The managed class ") + (klass ? GetScriptingClassName(klass) : "(null)") +
                    " has no field for its native record");
        return nullptr;
    }
    MonoObject* object = NewScriptingObject(klass);
    if (object == nullptr)
        return nullptr;
    record->handle = mono_gchandle_new(object, true);
    StoreRecordAddress(object, record);
    return object;
}

void ReleaseTrackedScriptingObject(TrackedScriptingRecord* record)
{
    if (record == nullptr || record->handle == 0)
        return;
    // Scripts may hold the object longer than the record lives; from here on it carries a null
    // address instead of a dangling one.
    if (MonoObject* target = GetScriptingGCHandleTarget(record->handle))
        StoreRecordAddress(target, nullptr);
    mono_gchandle_free(record->handle);
    record->handle = 0;
}
