#include "Runtime/objects/streaming/UTF16ToUTF8.h"
#include "Runtime/objects/streaming/UnicodeReplacement.h"

namespace
{
bool IsHighSurrogate(UInt32 unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(UInt32 unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// Writes code's UTF-8 form at out (room for four bytes); the end of it.
char* WriteCodePoint(UInt32 code, char* out)
{
    if (code < 0x80)
        *out++ = static_cast<char>(code);
    else if (code < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}
} // namespace

void AppendUTF16AsUTF8(const UInt16* units, size_t count, std::string& text)
{
    text.reserve(text.size() + count);
    // Written through a pointer into a block on the stack and appended a
    // block at a time: a string append a byte made this most of the cost
    // of passing a long script string (a preference's text) to the engine.
    constexpr size_t kBlock = 1024;
    constexpr size_t kLongestCodePoint = 4;
    char block[kBlock];
    char* out = block;
    for (size_t i = 0; i < count; ++i)
    {
        if (out > block + kBlock - kLongestCodePoint)
        {
            text.append(block, static_cast<size_t>(out - block));
            out = block;
        }
        const UInt32 unit = units[i];
        if (unit < 0x80)
            *out++ = static_cast<char>(unit);
        else if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1]))
        {
            out = WriteCodePoint(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00), out);
            ++i;
        }
        else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
            out = WriteCodePoint(kUnicodeReplacementCharacter, out);
        else
            out = WriteCodePoint(unit, out);
    }
    text.append(block, static_cast<size_t>(out - block));
}
