/*
 * Gives scripts property access to the native record behind a local notification object. The
 * instance properties first resolve the object to its LocalNotificationWrapper through
 * LocalNotificationOf; without a wrapper, getters answer a default and setters do nothing.
 * InitWrapper gives an object its wrapper unless it already holds a handle, and Destroy breaks the
 * link again. Errors are recorded in the ScriptingRaise passed along, so the functions still
 * return normally after one.
 */
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/VeltoEngineNotificationServices.h"
#include "Runtime/bindings/platform/VeltoEngineNotificationServicesHandles.h"
#include "Runtime/bindings/platform/VeltoEngineNotificationServicesUserInfo.h"
#include "Runtime/platform/ios/notifications/NotificationHandles.h"

#include <optional>
#include <string>

namespace
{
using Text = LocalNotificationWrapper::Text;

// Null stands for a text that is not set; a text that is set but empty still goes through string
// creation.
MonoString* TextToScripting(const Text& text)
{
    return text ? CreateScriptingStringFromStdString(*text) : nullptr;
}

// The mirror of TextToScripting: assigning null in a script stores no value, rather than an empty
// text.
Text TextFromScripting(MonoString* const& text)
{
    if (text == nullptr)
        return std::nullopt;
    return ScriptingStringArgToStdString(text);
}

double LocalNotification_GetFireDate(ScriptingRaise& raise, MonoObject* self)
{
    const LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self);
    // A handle field of 0 reads as 0.0 without an exception. An unknown handle also reads as 0.0,
    // but with the exception recorded.
    return wrapper != nullptr ? wrapper->GetFireDate() : 0.0;
}

void LocalNotification_SetFireDate(ScriptingRaise& raise, MonoObject* self, double seconds)
{
    if (LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self))
        wrapper->SetFireDate(seconds);
}

// Writes the getter and setter of one optional text property, where property is the script's
// spelling and Name the wrapper's. For alertBody and AlertBody it yields
// LocalNotification_get_alertBody over GetAlertBody and LocalNotification_set_alertBody over
// SetAlertBody. A new property needs a line below and two more in the registration list.
#define VELTO_LOCAL_TEXT(property, Name)                                                   \
    MonoString* LocalNotification_get_##property(ScriptingRaise& raise, MonoObject* self)   \
    {                                                                                       \
        const LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self);         \
        return wrapper != nullptr ? TextToScripting(wrapper->Get##Name()) : nullptr;        \
    }                                                                                       \
    void LocalNotification_set_##property(ScriptingRaise& raise, MonoObject* self, MonoString* text) \
    {                                                                                       \
        if (LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self))           \
            wrapper->Set##Name(TextFromScripting(text));                                    \
    }
VELTO_LOCAL_TEXT(timeZone, TimeZone)
VELTO_LOCAL_TEXT(alertBody, AlertBody)
VELTO_LOCAL_TEXT(alertAction, AlertAction)
VELTO_LOCAL_TEXT(alertLaunchImage, AlertLaunchImage)
VELTO_LOCAL_TEXT(soundName, SoundName)
#undef VELTO_LOCAL_TEXT

#define VELTO_LOCAL_VALUE(property, Name, Type, Managed, Default)                           \
    Managed LocalNotification_get_##property(ScriptingRaise& raise, MonoObject* self)       \
    {                                                                                       \
        const LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self);         \
        return wrapper != nullptr ? static_cast<Managed>(wrapper->Get##Name()) : Default;   \
    }                                                                                       \
    void LocalNotification_set_##property(ScriptingRaise& raise, MonoObject* self, Managed value) \
    {                                                                                       \
        if (LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self))           \
            wrapper->Set##Name(static_cast<Type>(value));                                   \
    }
VELTO_LOCAL_VALUE(repeatInterval, RepeatInterval, int, int, 0)
VELTO_LOCAL_VALUE(applicationIconBadgeNumber, ApplicationIconBadgeNumber, int, int, 0)
VELTO_LOCAL_VALUE(hasAction, HasAction, bool, MonoBoolean, 0)
#undef VELTO_LOCAL_VALUE

int LocalNotification_get_repeatCalendar(ScriptingRaise& raise, MonoObject* self)
{
    // Without a record: the current calendar's index, as for a wrapper holding nothing.
    const LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self);
    // The fallback wrapper is a temporary that lives for this expression and does not enter the
    // handle table.
    return wrapper != nullptr ? wrapper->GetRepeatCalendar() : LocalNotificationWrapper().GetRepeatCalendar();
}

void LocalNotification_set_repeatCalendar(ScriptingRaise& raise, MonoObject* self, int index)
{
    if (LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self))
        wrapper->SetRepeatCalendar(index);
}

MonoString* LocalNotification_get_defaultSoundName()
{
    return TextToScripting(LocalNotificationWrapper::GetDefaultSoundName());
}

MonoObject* LocalNotification_get_userInfo(ScriptingRaise& raise, MonoObject* self)
{
    const LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self);
    // The wrapper can be missing, or be there but hold no notification. Both give null, and the
    // test comes before GetUserInfo so that it is asked just of a wrapper with a notification.
    if (wrapper == nullptr || !wrapper->HasNotification())
        return nullptr;
    return NSDictionaryToHashtable(raise, wrapper->GetUserInfo());
}

void LocalNotification_set_userInfo(ScriptingRaise& raise, MonoObject* self, MonoObject* dictionary)
{
    LocalNotificationWrapper* wrapper = LocalNotificationOf(raise, self);
    // Checked before the conversion, so without a notification the dictionary is not looked at and
    // cannot raise.
    if (wrapper == nullptr || !wrapper->HasNotification())
        return;
    // The new value is built in this local and moved in after a successful conversion, so a failed
    // one leaves the wrapper's earlier user info as it was. A success that leaves the optional
    // empty is handed on too.
    std::optional<HostUserNotifications::PropertyListValue> userInfo;
    if (ScriptingDictionaryToNSDictionary(raise, dictionary, userInfo))
        wrapper->SetUserInfo(std::move(userInfo));
}

void LocalNotification_InitWrapper(ScriptingRaise&, MonoObject* self)
{
    // A second call replaces nothing: the first wrapper stays the object's own.
    if (GetNotificationHandleField(self) != 0)
        return;
    // The table takes ownership of the wrapper and returns the handle that stands for it; the
    // script object gets just that number. Since Destroy sets the field back to 0, calling
    // InitWrapper after it creates a fresh wrapper.
    SetNotificationHandleField(self, GetLocalNotificationHandles().Add(LocalNotificationWrapper::Create()));
}

void LocalNotification_Destroy(ScriptingRaise&, MonoObject* self)
{
    // The field is cleared at once, while removal of the record is queued for the main thread, so
    // a finalizer can call this.
    DestroyLocalNotificationOf(self);
}
} // namespace

void RegisterLocalNotificationInternalCalls(InternalCallRegistrar registrar)
{
// The functions listed here take a ScriptingRaise&, which is why they are registered through the
// InternalCall template and not by plain address.
#define VELTO_LOCAL_CALL(member) \
    registrar("VeltoEngine.LocalNotification::" #member, InternalCall<&LocalNotification_##member>())
    VELTO_LOCAL_CALL(GetFireDate);
    VELTO_LOCAL_CALL(SetFireDate);
    VELTO_LOCAL_CALL(get_timeZone);
    VELTO_LOCAL_CALL(set_timeZone);
    VELTO_LOCAL_CALL(get_alertBody);
    VELTO_LOCAL_CALL(set_alertBody);
    VELTO_LOCAL_CALL(get_alertAction);
    VELTO_LOCAL_CALL(set_alertAction);
    VELTO_LOCAL_CALL(get_alertLaunchImage);
    VELTO_LOCAL_CALL(set_alertLaunchImage);
    VELTO_LOCAL_CALL(get_soundName);
    VELTO_LOCAL_CALL(set_soundName);
    VELTO_LOCAL_CALL(get_repeatInterval);
    VELTO_LOCAL_CALL(set_repeatInterval);
    VELTO_LOCAL_CALL(get_repeatCalendar);
    VELTO_LOCAL_CALL(set_repeatCalendar);
    VELTO_LOCAL_CALL(get_hasAction);
    VELTO_LOCAL_CALL(set_hasAction);
    VELTO_LOCAL_CALL(get_applicationIconBadgeNumber);
    VELTO_LOCAL_CALL(set_applicationIconBadgeNumber);
    VELTO_LOCAL_CALL(get_userInfo);
    VELTO_LOCAL_CALL(set_userInfo);
    VELTO_LOCAL_CALL(InitWrapper);
    VELTO_LOCAL_CALL(Destroy);
#undef VELTO_LOCAL_CALL
    // This one has no ScriptingRaise& and no object, so it stays outside the macro.
    registrar("VeltoEngine.LocalNotification::get_defaultSoundName",
              ToInternalCallFunction(&LocalNotification_get_defaultSoundName));
}
