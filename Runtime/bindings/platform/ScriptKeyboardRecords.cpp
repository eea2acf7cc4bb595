/*
 * Ties a managed keyboard object to the shell's record through a table handle kept in the object's
 * native slot. Creation stores the handle, lookups resolve it, and destruction takes it out of
 * both slot and table before queueing the record's release for the main thread. The object never
 * holds the record's own address.
 */
#include "Runtime/bindings/platform/ScriptKeyboardRecords.h"

#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/ScriptDeviceServices.h"
#include "Runtime/core/utilities/HandleTable.h"
#include "Runtime/core/utilities/LogReport.h"

#include <atomic>

namespace
{
HandleTable& Keyboards()
{
    static HandleTable table;
    return table;
}

void DestroyRecordOnMainThread(void* record)
{
    const ScriptDeviceServices& services = GetScriptDeviceServices();
    if (services.destroyKeyboard != nullptr)
        services.destroyKeyboard(record);
}

/// The field, read and written whole: the finalizer thread may clear it.
std::atomic<void*>& HandleField(MonoObject* self)
{
    static_assert(sizeof(std::atomic<void*>) == sizeof(void*), "the handle field is one pointer");
    return *reinterpret_cast<std::atomic<void*>*>(&WrappedNativeSlot<void>(self));
}
} // namespace

void CreateScriptKeyboard(MonoObject* self, const ScriptKeyboardSettings& settings, MonoString* text,
                          MonoString* placeholder)
{
    if (self == nullptr)
        return;
    // A second construction on one object replaces its record.
    DestroyScriptKeyboard(self);
    const ScriptDeviceServices& services = GetScriptDeviceServices();
    if (services.createKeyboard == nullptr)
        return;
    const std::string textUTF8 = ScriptingStringToStdString(text);
    const std::string placeholderUTF8 = ScriptingStringToStdString(placeholder);
    void* record = services.createKeyboard(textUTF8.c_str(), settings.keyboardType, settings.autocorrection,
                                           settings.multiline, settings.secure, settings.alert,
                                           placeholderUTF8.c_str());
    // If the table gives no handle, nothing could ever find the record again, so it is freed at
    // once.
    void* handle = Keyboards().Add(record);
    if (record != nullptr && handle == nullptr)
        DestroyRecordOnMainThread(record);
    HandleField(self).store(handle);
}

void* GetScriptKeyboard(MonoObject* self, const char* className)
{
    if (self == nullptr)
        return nullptr;
    // The handle is loaded once, so the check, the lookup and the message all speak of the same
    // value.
    void* handle = HandleField(self).load();
    if (handle == nullptr)
        return nullptr;
    void* record = Keyboards().Resolve(handle);
    if (record == nullptr)
        ErrorString(FormatString("%s: the keyboard handle %p names no live keyboard record", className, handle));
    return record;
}

void DestroyScriptKeyboard(MonoObject* self)
{
    if (self == nullptr)
        return;
    // The exchange lets just one caller have the handle when a script and the finalizer arrive
    // together; the other gets null and leaves.
    void* handle = HandleField(self).exchange(nullptr);
    if (handle == nullptr)
        return;
    if (void* record = Keyboards().Remove(handle))
        QueueReleaseOnMainThread(&DestroyRecordOnMainThread, record);
}

size_t GetScriptKeyboardCount()
{
    // Records still waiting in the release queue have already left the table and are not counted.
    return Keyboards().GetLiveCount();
}
