#include "Runtime/bindings/platform/ScriptKeyboardCalls.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/ScriptDeviceServices.h"
#include "Runtime/bindings/platform/ScriptKeyboardRecords.h"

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
} // namespace

MonoString* ScriptKeyboardText(MonoObject* self, const char* className)
{
    if (GetScriptKeyboard(self, className) == nullptr || KeyboardDevice().getKeyboardText == nullptr)
        return CreateScriptingStringFromCString("");
    return CreateScriptingStringFromStdString(KeyboardDevice().getKeyboardText());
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
