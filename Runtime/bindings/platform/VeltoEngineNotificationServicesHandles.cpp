/*
 * Ties script notification objects to native records that live in two handle tables. Creation adds
 * a record to its table and writes the handle into the object, lookup reads the handle back and
 * asks the table, and destruction clears the object and queues the removal. Local and remote
 * notifications share this path and differ in the table, class name and release function passed
 * in.
 */
#include "Runtime/bindings/platform/VeltoEngineNotificationServicesHandles.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/platform/ios/notifications/NotificationHandles.h"

namespace
{
MonoClassField* FirstInstanceField(MonoClass* klass)
{
    // Looked up each time: finalizer threads reach here too, and these
    // classes have a field or two.
    void* iterator = nullptr;
    // The handle is found by position and not by name, so it must stay the first non-static field
    // declared in the managed class. Mono does not list inherited fields here.
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        if ((mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) == 0)
            return field;
    return nullptr;
}

template <class Record>
Record* RecordOf(ScriptingRaise& raise, MonoObject* self, NotificationHandleTable<Record>& table,
                 const char* className)
{
    const uintptr_t handle = GetNotificationHandleField(self);
    if (handle == 0)
        return nullptr;
    // The table keeps ownership, so the pointer is good only until the handle is removed and
    // should not be kept between calls.
    Record* record = table.Find(handle);
    if (record == nullptr)
        RaiseVeltoException(raise, "This %s has no valid native notification (it was destroyed, or its handle "
                                   "was not made by the engine).", className);
    return record;
}

template <class Record>
MonoObject* NewObject(std::unique_ptr<Record> record, NotificationHandleTable<Record>& table, const char* className)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass(className, false) : nullptr;
    MonoObject* object = NewScriptingObject(klass);
    // The record is still owned by the parameter here and is freed on return; it moves into the
    // table once there is an object to hold its handle.
    if (object == nullptr)
        return nullptr;
    SetNotificationHandleField(object, table.Add(std::move(record)));
    return object;
}

// The release queue carries a void*, so the handle travels as a pointer-sized number. It is cast
// back here and not followed.
void ReleaseLocal(void* handle)
{
    GetLocalNotificationHandles().Remove(reinterpret_cast<uintptr_t>(handle));
}

void ReleaseRemote(void* handle)
{
    GetRemoteNotificationHandles().Remove(reinterpret_cast<uintptr_t>(handle));
}

void Destroy(MonoObject* self, MainThreadRelease release)
{
    const uintptr_t handle = GetNotificationHandleField(self);
    if (handle == 0)
        return;
    // Cleared before queueing so that a record is queued once. With handle 5, the first call
    // writes 0 and queues 5; a finalizer coming later reads 0 and returns above.
    SetNotificationHandleField(self, 0);
    // Finalizers run on the runtime's own thread; the tables are the main thread's.
    QueueReleaseOnMainThread(release, reinterpret_cast<void*>(handle));
}
} // namespace

uintptr_t GetNotificationHandleField(MonoObject* self)
{
    // A null object and a class without instance fields both read as 0, which callers take as no
    // record.
    MonoClassField* field = self != nullptr ? FirstInstanceField(mono_object_get_class(self)) : nullptr;
    if (field == nullptr)
        return 0;
    // Mono copies as many bytes as the managed field is wide, so that field must not be wider than
    // uintptr_t.
    uintptr_t handle = 0;
    mono_field_get_value(self, field, &handle);
    return handle;
}

void SetNotificationHandleField(MonoObject* self, uintptr_t handle)
{
    // Without an object or a field the handle is dropped, and the caller is not told.
    if (MonoClassField* field = self != nullptr ? FirstInstanceField(mono_object_get_class(self)) : nullptr)
        mono_field_set_value(self, field, &handle);
}

LocalNotificationWrapper* LocalNotificationOf(ScriptingRaise& raise, MonoObject* self)
{
    return RecordOf(raise, self, GetLocalNotificationHandles(), "LocalNotification");
}

RemoteNotificationRecord* RemoteNotificationOf(ScriptingRaise& raise, MonoObject* self)
{
    return RecordOf(raise, self, GetRemoteNotificationHandles(), "RemoteNotification");
}

MonoObject* NewLocalNotificationObject(std::unique_ptr<LocalNotificationWrapper> wrapper)
{
    return NewObject(std::move(wrapper), GetLocalNotificationHandles(), "LocalNotification");
}

MonoObject* NewRemoteNotificationObject(std::unique_ptr<RemoteNotificationRecord> record)
{
    return NewObject(std::move(record), GetRemoteNotificationHandles(), "RemoteNotification");
}

void DestroyLocalNotificationOf(MonoObject* self)
{
    Destroy(self, &ReleaseLocal);
}

void DestroyRemoteNotificationOf(MonoObject* self)
{
    Destroy(self, &ReleaseRemote);
}
