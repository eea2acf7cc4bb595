#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/VeltoEngineNotificationServices.h"
#include "Runtime/bindings/platform/VeltoEngineNotificationServicesHandles.h"
#include "Runtime/bindings/platform/VeltoEngineNotificationServicesUserInfo.h"

namespace
{
// The texts are empty, not null, when the payload had none.
MonoString* RemoteNotification_get_alertBody(ScriptingRaise& raise, MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteNotificationOf(raise, self);
    return record != nullptr ? CreateScriptingStringFromStdString(record->alertBody) : nullptr;
}

MonoBoolean RemoteNotification_get_hasAction(ScriptingRaise& raise, MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteNotificationOf(raise, self);
    return record != nullptr && record->hasAction;
}

int RemoteNotification_get_applicationIconBadgeNumber(ScriptingRaise& raise, MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteNotificationOf(raise, self);
    return record != nullptr ? record->applicationIconBadgeNumber : 0;
}

MonoString* RemoteNotification_get_soundName(ScriptingRaise& raise, MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteNotificationOf(raise, self);
    return record != nullptr ? CreateScriptingStringFromStdString(record->soundName) : nullptr;
}

MonoObject* RemoteNotification_get_userInfo(ScriptingRaise& raise, MonoObject* self)
{
    const RemoteNotificationRecord* record = RemoteNotificationOf(raise, self);
    return record != nullptr ? NSDictionaryToHashtable(raise, record->userInfo) : nullptr;
}

void RemoteNotification_Destroy(ScriptingRaise&, MonoObject* self)
{
    DestroyRemoteNotificationOf(self);
}
} // namespace

void RegisterRemoteNotificationInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_REMOTE_CALL(member) \
    registrar("VeltoEngine.RemoteNotification::" #member, InternalCall<&RemoteNotification_##member>())
    VELTO_REMOTE_CALL(get_alertBody);
    VELTO_REMOTE_CALL(get_hasAction);
    VELTO_REMOTE_CALL(get_applicationIconBadgeNumber);
    VELTO_REMOTE_CALL(get_soundName);
    VELTO_REMOTE_CALL(get_userInfo);
    VELTO_REMOTE_CALL(Destroy);
#undef VELTO_REMOTE_CALL
}
