/*
 * Backs the script notification services: it reads received notifications from the
 * NotificationStore, hands script-made ones to the platform's scheduling, and passes on push
 * registration with its token and error. Records going out are wrapped in new script objects that
 * own them, and objects coming in are resolved back to their wrapper first. Received notifications
 * are read by count and then index, so an index holds only as long as the store's list is
 * unchanged.
 */
#include "Runtime/bindings/platform/VeltoEngineNotificationServices.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/VeltoEngineNotificationServicesHandles.h"
#include "Runtime/platform/ios/notifications/NotificationScheduling.h"
#include "Runtime/platform/ios/notifications/NotificationStore.h"


namespace
{
NotificationStore& Store()
{
    return NotificationStore::Get();
}

// With a count of 3, index 2 passes while 3 and -1 fail; with a count of 0 no index passes.
// Raising does not leave the function, so callers must return on false themselves.
bool InBounds(ScriptingRaise& raise, int index, int count)
{
    if (index >= 0 && index < count)
        return true;
    RaiseVeltoException(raise, "Index out of bounds.");
    return false;
}

int NotificationServices_get_localNotificationCount()
{
    return Store().GetLocalNotificationCount();
}

MonoObject* NotificationServices_GetLocalNotification(ScriptingRaise& raise, int index)
{
    if (!InBounds(raise, index, Store().GetLocalNotificationCount()))
        return nullptr;
    // The record is handed over as a unique_ptr to a newly made object, so asking twice for the
    // same index does not give the same script object.
    return NewLocalNotificationObject(Store().GetLocalNotification(index));
}

/// The argument's wrapper; null (with the exception recorded) for a null
/// argument or an unknown handle, and for an object without a record.
const LocalNotificationWrapper* ArgumentWrapper(ScriptingRaise& raise, MonoObject* notification)
{
    if (!CheckNonNullScriptingArgument(notification, raise))
        return nullptr;
    // An object whose handle field is 0 gives null with no exception, so scheduling, presenting or
    // cancelling it silently does nothing.
    return LocalNotificationOf(raise, notification);
}

void NotificationServices_ScheduleLocalNotification(ScriptingRaise& raise, MonoObject* notification)
{
    if (const LocalNotificationWrapper* wrapper = ArgumentWrapper(raise, notification))
        ScheduleLocalNotification(*wrapper);
}

void NotificationServices_PresentLocalNotificationNow(ScriptingRaise& raise, MonoObject* notification)
{
    if (const LocalNotificationWrapper* wrapper = ArgumentWrapper(raise, notification))
        PresentLocalNotificationNow(*wrapper);
}

void NotificationServices_CancelLocalNotification(ScriptingRaise& raise, MonoObject* notification)
{
    if (const LocalNotificationWrapper* wrapper = ArgumentWrapper(raise, notification))
        CancelLocalNotification(*wrapper);
}

void NotificationServices_CancelAllLocalNotifications()
{
    CancelAllLocalNotifications();
}

MonoArray* NotificationServices_get_scheduledLocalNotifications(ScriptingRaise& raise)
{
    // The vector owns the wrappers until they are moved out, so the early return below frees them
    // all.
    std::vector<std::unique_ptr<LocalNotificationWrapper>> scheduled = GetScheduledLocalNotifications();
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("LocalNotification", false) : nullptr;
    // No manager and an unknown class both end here. The class is needed for the array itself, so
    // this is settled before anything is allocated.
    if (klass == nullptr)
    {
        RaiseVeltoException(raise, "The engine class LocalNotification is missing.");
        return nullptr;
    }
    // The loop allocates more managed objects, and any allocation can start a collection. The
    // handle keeps the array alive meanwhile, and the pointer is fetched from it again for each
    // use.
    ScriptingObjectHandle array(reinterpret_cast<MonoObject*>(CreateScriptingArray(klass, scheduled.size())));
    for (size_t i = 0; i < scheduled.size(); ++i)
    {
        // Ownership moves into the new script object and leaves a null entry behind; the vector
        // keeps its size, so the loop bound holds. If no object could be made, the array element
        // is set to null.
        MonoObject* element = NewLocalNotificationObject(std::move(scheduled[i]));
        SetScriptingArrayElementObject(reinterpret_cast<MonoArray*>(array.Get()), i, element);
    }
    return reinterpret_cast<MonoArray*>(array.Get());
}

int NotificationServices_get_remoteNotificationCount()
{
    return Store().GetRemoteNotificationCount();
}

MonoObject* NotificationServices_GetRemoteNotification(ScriptingRaise& raise, int index)
{
    if (!InBounds(raise, index, Store().GetRemoteNotificationCount()))
        return nullptr;
    return NewRemoteNotificationObject(Store().GetRemoteNotification(index));
}

void NotificationServices_ClearLocalNotifications()
{
    Store().ClearLocalNotifications();
}

void NotificationServices_ClearRemoteNotifications()
{
    Store().ClearRemoteNotifications();
}

void NotificationServices_RegisterForRemoteNotificationTypes(int types)
{
    // The cast keeps the bits, so -1 arrives with all bits set. The getter for enabled types casts
    // back the other way.
    Store().RegisterForRemoteNotifications(static_cast<unsigned>(types));
}

void NotificationServices_UnregisterForRemoteNotifications()
{
    Store().UnregisterForRemoteNotifications();
}

int NotificationServices_get_enabledRemoteNotificationTypes()
{
    return static_cast<int>(Store().GetEnabledRemoteNotificationTypes());
}

MonoArray* NotificationServices_get_deviceToken()
{
    // Null means there is no token yet, which differs from a token of length 0. The token is
    // passed as bytes with an explicit size, so a zero byte inside does not cut it short.
    const std::optional<std::string>& token = Store().GetDeviceToken();
    if (!token)
        return nullptr;
    return CreateScriptingByteArray(token->data(), token->size());
}

MonoString* NotificationServices_get_registrationError()
{
    // No error is reported to scripts as null, so they can test for it directly.
    const std::optional<std::string> error = Store().GetRegistrationError();
    return error ? CreateScriptingStringFromStdString(*error) : nullptr;
}
} // namespace

void RegisterNotificationServicesInternalCalls(InternalCallRegistrar registrar)
{
// Functions taking a ScriptingRaise& use this macro and the others use the plain one below. If a
// function gains or loses that parameter, its line has to change macro as well.
#define VELTO_SERVICES_CALL(member) \
    registrar("VeltoEngine.NotificationServices::" #member, InternalCall<&NotificationServices_##member>())
#define VELTO_SERVICES_PLAIN_CALL(member)                           \
    registrar("VeltoEngine.NotificationServices::" #member, \
              ToInternalCallFunction(&NotificationServices_##member))
    VELTO_SERVICES_PLAIN_CALL(get_localNotificationCount);
    VELTO_SERVICES_CALL(GetLocalNotification);
    VELTO_SERVICES_CALL(ScheduleLocalNotification);
    VELTO_SERVICES_CALL(PresentLocalNotificationNow);
    VELTO_SERVICES_CALL(CancelLocalNotification);
    VELTO_SERVICES_PLAIN_CALL(CancelAllLocalNotifications);
    VELTO_SERVICES_CALL(get_scheduledLocalNotifications);
    VELTO_SERVICES_PLAIN_CALL(get_remoteNotificationCount);
    VELTO_SERVICES_CALL(GetRemoteNotification);
    VELTO_SERVICES_PLAIN_CALL(ClearLocalNotifications);
    VELTO_SERVICES_PLAIN_CALL(ClearRemoteNotifications);
    VELTO_SERVICES_PLAIN_CALL(RegisterForRemoteNotificationTypes);
    VELTO_SERVICES_PLAIN_CALL(UnregisterForRemoteNotifications);
    VELTO_SERVICES_PLAIN_CALL(get_enabledRemoteNotificationTypes);
    VELTO_SERVICES_PLAIN_CALL(get_deviceToken);
    VELTO_SERVICES_PLAIN_CALL(get_registrationError);
#undef VELTO_SERVICES_PLAIN_CALL
#undef VELTO_SERVICES_CALL
}
