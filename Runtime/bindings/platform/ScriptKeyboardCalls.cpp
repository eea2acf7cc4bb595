#include "Runtime/bindings/platform/ScriptKeyboardCalls.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/ScriptDeviceServices.h"
#include "Runtime/bindings/platform/ScriptKeyboardRecords.h"

#include <cstdint>
#include <string>

namespace
{
const ScriptDeviceServices& KeyboardDevice()
{
    return GetScriptDeviceServices();
}

template <class Result>
Result Ask(Result (*query)(), Result fallback)
{
    return query != nullptr ? query() : fallback;
}

// The last text handed to scripts, as the shell gave it and as the managed
// string made of it: a text field reads the keyboard's text on every
// repaint, and while nothing is typed the same string goes back, so a
// steady frame allocates nothing. Strings are immutable, so sharing one is
// safe. The handle is weak: the string may be collected, and is then made
// again. Main thread.
struct LastKeyboardText
{
    std::string text;
    std::uint32_t handle = 0;
    std::int32_t domainID = -1;
};

LastKeyboardText& LastText()
{
    static LastKeyboardText last;
    return last;
}

MonoString* SharedKeyboardString(const std::string& text)
{
    LastKeyboardText& last = LastText();
    MonoDomain* domain = mono_domain_get();
    const std::int32_t domainID = domain != nullptr ? mono_domain_get_id(domain) : -1;
    if (last.handle != 0 && last.domainID == domainID && last.text == text)
    {
        if (MonoObject* kept = mono_gchandle_get_target(last.handle))
            return reinterpret_cast<MonoString*>(kept);
    }
    // A handle of a domain that is gone is dropped, not freed: its table went with it.
    if (last.handle != 0 && last.domainID == domainID)
        mono_gchandle_free(last.handle);
    MonoString* made = CreateScriptingStringFromStdString(text);
    last.text = text;
    last.handle = made != nullptr ? mono_gchandle_new_weakref(reinterpret_cast<MonoObject*>(made), false) : 0;
    last.domainID = domainID;
    return made;
}
} // namespace

MonoString* ScriptKeyboardText(MonoObject* self, const char* className)
{
    if (GetScriptKeyboard(self, className) == nullptr || KeyboardDevice().getKeyboardText == nullptr)
        return CreateScriptingStringFromCString("");
    return SharedKeyboardString(KeyboardDevice().getKeyboardText());
}

void SetScriptKeyboardText(MonoObject* self, MonoString* text, const char* className)
{
    if (GetScriptKeyboard(self, className) != nullptr && KeyboardDevice().setKeyboardText != nullptr)
        KeyboardDevice().setKeyboardText(ScriptingStringToStdString(text).c_str());
}

bool ScriptKeyboardActive(MonoObject* self, const char* className)
{
    return GetScriptKeyboard(self, className) != nullptr && Ask(KeyboardDevice().keyboardActive, false);
}

void SetScriptKeyboardActive(MonoObject* self, bool active, const char* className)
{
    if (void* record = GetScriptKeyboard(self, className);
        record != nullptr && KeyboardDevice().setKeyboardActive != nullptr)
        KeyboardDevice().setKeyboardActive(record, active);
}

bool ScriptKeyboardDone(MonoObject* self, const char* className)
{
    return GetScriptKeyboard(self, className) != nullptr && Ask(KeyboardDevice().keyboardDone, false);
}

bool ScriptKeyboardCanceled(MonoObject* self, const char* className)
{
    return GetScriptKeyboard(self, className) != nullptr && Ask(KeyboardDevice().keyboardCanceled, false);
}

bool ScriptKeyboardInputHidden()
{
    return Ask(KeyboardDevice().keyboardInputHidden, false);
}

void SetScriptKeyboardInputHidden(bool hidden)
{
    if (KeyboardDevice().setKeyboardInputHidden != nullptr)
        KeyboardDevice().setKeyboardInputHidden(hidden);
}

bool ScriptKeyboardVisible()
{
    return Ask(KeyboardDevice().keyboardActive, false);
}

Rectf ScriptKeyboardArea()
{
    return Ask(KeyboardDevice().keyboardArea, Rectf(0.0f, 0.0f, 0.0f, 0.0f));
}
