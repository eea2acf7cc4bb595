#pragma once
// The engine records behind the scripts' keyboard objects (TouchScreenKeyboard
// and iPhoneKeyboard). The object's first field holds a handle of this table,
// not a pointer: a script may write anything there, so a value that names no
// live record is refused with an error and the object then answers as one
// without a record (false, the empty text, nothing done). Every keyboard
// object shares the shell's one on-screen keyboard.

#include "Runtime/Mono/runtime/MonoIncludes.h"

struct ScriptKeyboardSettings
{
    int keyboardType = 0;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

/// Makes the record (which opens the keyboard) and stores its handle in the
/// object; the field stays zero when the shell makes no record.
void CreateScriptKeyboard(MonoObject* self, const ScriptKeyboardSettings& settings, MonoString* text,
                          MonoString* placeholder);
/// The object's record; null for a null object or a zero field, and, with
/// an error naming the class, for a value that names no live record.
void* GetScriptKeyboard(MonoObject* self, const char* className);
/// Zeroes the field and frees the record on the main thread (the runtime's
/// finalizer thread calls this too); the keyboard on screen stays.
void DestroyScriptKeyboard(MonoObject* self);
/// The live records (tests).
size_t GetScriptKeyboardCount();
