#pragma once
// The calls TouchScreenKeyboard and iPhoneKeyboard share: the instance calls
// act through the object's record on the one keyboard, the static ones on
// the keyboard itself. Without the shell's keyboard they answer false, the
// empty text or a zero rectangle.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/math/Rectf.h"

MonoString* ScriptKeyboardText(MonoObject* self, const char* className);
void SetScriptKeyboardText(MonoObject* self, MonoString* text, const char* className);
bool ScriptKeyboardActive(MonoObject* self, const char* className);
void SetScriptKeyboardActive(MonoObject* self, bool active, const char* className);
bool ScriptKeyboardDone(MonoObject* self, const char* className);
bool ScriptKeyboardCanceled(MonoObject* self, const char* className);

bool ScriptKeyboardInputHidden();
void SetScriptKeyboardInputHidden(bool hidden);
bool ScriptKeyboardVisible();
Rectf ScriptKeyboardArea();
