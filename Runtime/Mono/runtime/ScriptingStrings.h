#pragma once
// Engine text to managed strings and back. Engine text is UTF-8; managed
// strings are UTF-16. Text the runtime refuses (not valid UTF-8) becomes the
// empty managed string, never null. Every creating call needs an attached
// thread.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <string>

/// Strings of at most this many UTF-16 units that are all ASCII are narrowed
/// without the runtime's conversion.
constexpr int kScriptingStringFastPathLength = 256;

/// A managed string of zero-terminated UTF-8 text (null counts as empty).
MonoString* CreateScriptingString(const char* utf8);
MonoString* CreateScriptingStringFromStdString(const std::string& text);
MonoString* CreateScriptingStringFromCString(const char* text);
/// UTF-8 text of a given byte length; zeros inside are kept.
MonoString* CreateScriptingStringWithLength(const char* text, size_t length);
/// Zero-terminated UTF-16 text (null counts as empty).
MonoString* UTF16StringToScriptingString(const UInt16* text);

/// UTF-8 engine text; empty for null.
std::string ScriptingStringToStdString(MonoString* string);
/// The same for a string argument an internal call receives by reference.
std::string ScriptingStringArgToStdString(MonoString* const& stringRef);

/// Room for a string's UTF-8 text on the caller's stack: an internal call
/// that only reads a name (a message's) takes no memory for it.
struct ScriptingCStringBuffer
{
    char ascii[kScriptingStringFastPathLength + 1];
    std::string other;
};
/// The string's zero-terminated UTF-8 text, in `buffer` (its ASCII room when
/// it fits); "" for null. Valid while the buffer is.
const char* ScriptingStringToCString(MonoString* string, ScriptingCStringBuffer& buffer);
/// Length in UTF-16 units; 0 for null.
int GetScriptingStringLength(MonoString* const& stringRef);

/// True when every unit is below 128.
bool IsAsciiUTF16(const UInt16* chars, size_t count);
/// Copies units below 128 as bytes; false at the first unit of 128 or more
/// (the bytes before it are written).
bool NarrowAsciiUTF16(char* destination, const UInt16* chars, size_t count);
