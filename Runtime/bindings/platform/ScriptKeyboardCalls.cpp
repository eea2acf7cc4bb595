#include "Runtime/bindings/platform/ScriptKeyboardCalls.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/ScriptDeviceServices.h"
#include "Runtime/bindings/platform/ScriptKeyboardRecords.h"

namespace
{
const ScriptDeviceServices& Shell()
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
    if (GetScriptKeyboard(self, className) == nullptr || Shell().getKeyboardText == nullptr)
        return CreateScriptingStringFromCString("");
    return CreateScriptingStringFromStdString(Shell().getKeyboardText());
}

void SetScriptKeyboardText(MonoObject* self, MonoString* text, const char* className)
{
    if (GetScriptKeyboard(self, className) != nullptr && Shell().setKeyboardText != nullptr)
        Shell().setKeyboardText(ScriptingStringToStdString(text).c_str());
}

bool ScriptKeyboardActive(MonoObject* self, const char* className)
{
    return GetScriptKeyboard(self, className) != nullptr && Ask(Shell().keyboardActive, false);
}

void SetScriptKeyboardActive(MonoObject* self, bool active, const char* className)
{
    if (void* record = GetScriptKeyboard(self, className); record != nullptr && Shell().setKeyboardActive != nullptr)
        Shell().setKeyboardActive(record, active);
}

bool ScriptKeyboardDone(MonoObject* self, const char* className)
{
    return GetScriptKeyboard(self, className) != nullptr && Ask(Shell().keyboardDone, false);
}

bool ScriptKeyboardCanceled(MonoObject* self, const char* className)
{
    return GetScriptKeyboard(self, className) != nullptr && Ask(Shell().keyboardCanceled, false);
}

bool ScriptKeyboardInputHidden()
{
    return Ask(Shell().keyboardInputHidden, false);
}

void SetScriptKeyboardInputHidden(bool hidden)
{
    if (Shell().setKeyboardInputHidden != nullptr)
        Shell().setKeyboardInputHidden(hidden);
}

bool ScriptKeyboardVisible()
{
    return Ask(Shell().keyboardActive, false);
}

Rectf ScriptKeyboardArea()
{
    return Ask(Shell().keyboardArea, Rectf(0.0f, 0.0f, 0.0f, 0.0f));
}
