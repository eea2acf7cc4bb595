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

void AppendCodePoint(UInt32 code, std::string& text)
{
    if (code < 0x80)
        text += static_cast<char>(code);
    else if (code < 0x800)
    {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}
} // namespace

void AppendUTF16AsUTF8(const UInt16* units, size_t count, std::string& text)
{
    text.reserve(text.size() + count);
    for (size_t i = 0; i < count; ++i)
    {
        const UInt32 unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1]))
        {
            AppendCodePoint(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00), text);
            ++i;
        }
        else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
            AppendCodePoint(kUnicodeReplacementCharacter, text);
        else
            AppendCodePoint(unit, text);
    }
}
