/*
 * Converts text between UTF-8 engine strings and UTF-16 managed strings. The creating functions
 * turn null or refused text into the current domain's empty string, so their callers get no null
 * on that account. In the other direction, short ASCII strings are narrowed one unit to one byte,
 * and everything else goes through the UTF-16 to UTF-8 encoder. Callers choose between an owned
 * std::string and a pointer into a buffer they supply.
 */
#include "Runtime/Mono/runtime/ScriptingStrings.h"

#include "Runtime/objects/streaming/UTF16ToUTF8.h"

#include <cstring>

namespace
{
MonoString* OrEmpty(MonoString* string)
{
    // The runtime's string constructors return null for text they cannot convert, and this is
    // where that null becomes an empty string.
    return string != nullptr ? string : mono_string_empty(mono_domain_get());
}
} // namespace

MonoString* CreateScriptingString(const char* utf8)
{
    return OrEmpty(mono_string_new(mono_domain_get(), utf8 != nullptr ? utf8 : ""));
}

MonoString* CreateScriptingStringFromStdString(const std::string& text)
{
    // Only the pointer is passed on, so the text ends at its first zero byte;
    // CreateScriptingStringWithLength is the call that keeps zeros inside.
    return CreateScriptingString(text.c_str());
}

MonoString* CreateScriptingStringFromCString(const char* text)
{
    return CreateScriptingString(text);
}

MonoString* CreateScriptingStringWithLength(const char* text, size_t length)
{
    if (text == nullptr || length == 0)
        return mono_string_empty(mono_domain_get());
    return OrEmpty(mono_string_new_len(mono_domain_get(), text, static_cast<unsigned int>(length)));
}

MonoString* UTF16StringToScriptingString(const UInt16* text)
{
    if (text == nullptr)
        return mono_string_empty(mono_domain_get());
    // Counts UTF-16 units, not characters: a surrogate pair adds 2.
    int32_t length = 0;
    while (text[length] != 0)
        ++length;
    return OrEmpty(mono_string_new_utf16(mono_domain_get(), text, length));
}

std::string ScriptingStringToStdString(MonoString* string)
{
    if (string == nullptr)
        return std::string();
    const int length = mono_string_length(string);
    if (length == 0)
        return std::string();
    const UInt16* chars = reinterpret_cast<const UInt16*>(mono_string_chars(string));
    // NarrowAsciiUTF16 does not know the size of its destination, so this test is what keeps the
    // writes inside the array.
    if (length <= kScriptingStringFastPathLength)
    {
        char narrow[kScriptingStringFastPathLength];
        // When a unit of 128 or more turns up, the bytes narrowed so far are dropped and the
        // encoder starts again from the first unit.
        if (NarrowAsciiUTF16(narrow, chars, static_cast<size_t>(length)))
            return std::string(narrow, static_cast<size_t>(length));
    }
    // Not the runtime's converter: it gives no text at all for a lone surrogate.
    std::string result;
    AppendUTF16AsUTF8(chars, static_cast<size_t>(length), result);
    return result;
}

const char* ScriptingStringToCString(MonoString* string, ScriptingCStringBuffer& buffer)
{
    const int length = string != nullptr ? mono_string_length(string) : 0;
    if (length == 0)
        return "";
    const UInt16* chars = reinterpret_cast<const UInt16*>(mono_string_chars(string));
    // The length test must stay first, as it bounds the narrowing. A string of 256 units fills
    // indexes 0 to 255 and its terminator goes to index 256, which is why the buffer has one byte
    // more than the limit.
    if (length <= kScriptingStringFastPathLength && NarrowAsciiUTF16(buffer.ascii, chars, static_cast<size_t>(length)))
    {
        buffer.ascii[length] = '\0';
        return buffer.ascii;
    }
    // The returned pointer belongs to the buffer, so using the same buffer for a second string
    // invalidates or overwrites the first text.
    buffer.other = ScriptingStringToStdString(string);
    return buffer.other.c_str();
}

std::string ScriptingStringArgToStdString(MonoString* const& stringRef)
{
    return ScriptingStringToStdString(stringRef);
}

int GetScriptingStringLength(MonoString* const& stringRef)
{
    return stringRef != nullptr ? mono_string_length(stringRef) : 0;
}

bool IsAsciiUTF16(const UInt16* chars, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (chars[i] >= 128)
            return false;
    }
    return true;
}

bool NarrowAsciiUTF16(char* destination, const UInt16* chars, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (chars[i] >= 128)
            return false;
        destination[i] = static_cast<char>(chars[i]);
    }
    return true;
}
