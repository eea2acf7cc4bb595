#pragma once
// The native records behind the script objects LocalNotification and
// RemoteNotification. The object's first instance field holds a handle of
// the notification handle tables, never a pointer: a handle the table does
// not know (a destroyed record, another class's handle, a made-up number)
// raises a clear exception instead of being followed. A field of 0 (before
// InitWrapper, after Destroy) means no record: the bindings answer 0,
// false or null. Main thread only; a finalizer's release is queued there.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"
#include "Runtime/platform/ios/notifications/NotificationLocalWrapper.h"
#include "Runtime/platform/ios/notifications/NotificationRemoteRecord.h"

#include <cstdint>
#include <memory>

/// The handle in the object's first instance field; 0 for a null object.
uintptr_t GetNotificationHandleField(MonoObject* self);
void SetNotificationHandleField(MonoObject* self, uintptr_t handle);

/// Null for no record, and (with an exception recorded) for an unknown handle.
LocalNotificationWrapper* LocalNotificationOf(ScriptingRaise& raise, MonoObject* self);
RemoteNotificationRecord* RemoteNotificationOf(ScriptingRaise& raise, MonoObject* self);

/// A new script object of the engine class owning the record, made without
/// running a managed constructor. Null (nothing leaked) when the class is missing.
MonoObject* NewLocalNotificationObject(std::unique_ptr<LocalNotificationWrapper> wrapper);
MonoObject* NewRemoteNotificationObject(std::unique_ptr<RemoteNotificationRecord> record);

/// Destroy: frees the record and clears the field; a second call does nothing.
void DestroyLocalNotificationOf(MonoObject* self);
void DestroyRemoteNotificationOf(MonoObject* self);
