/*
 * Scans a UTF-16 text for formatting tags and records each as a change with its position, length,
 * flags and value, leaving the text itself alone. The helpers share one cursor passed by
 * reference: a tag name leaves it on the character after the name, and a value carries it on to
 * the closing '>', from where the main loop steps on. Nesting is checked at the end over the whole
 * list, and a single mismatch discards every change.
 */
#include "Runtime/text/richtext/RichTextParser.h"

#include "Runtime/core/utilities/WordUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Both tables are indexed by tag kind, so their order must follow the kind constants. The last
// four have no flag because they serve as attributes of a quad.
const char* const kNames[kRichTextKindCount] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
const int kKindFlags[kRichTextKindCount] = {kFormatBold, kFormatItalic, kFormatColor, kFormatSize, kFormatMaterial,
                                            kFormatImage, 0, 0, 0, 0};

/// A size tag's value at the text's scale, rounded; a value the scale
/// carries past an int's range stays at its end (converting such a float
/// to an int is undefined), and a scale that is not a number gives 0.
int ScaledSize(int size, float scale)
{
    // Halves go up: size 15 at scale 1.5 is 22.5 and gives 23.
    const float scaled = std::floor(static_cast<float>(size) * scale + 0.5f);
    if (std::isnan(scaled))
        return 0;
    constexpr float kLargest = 2147483520.0f; // the largest float under 2^31
    return static_cast<int>(std::clamp(scaled, -kLargest, kLargest));
}

struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};

const NamedColor kNamedColors[] = {
    {"red", ColorRGBA32(255, 0, 0, 255)},        {"cyan", ColorRGBA32(0, 255, 255, 255)},
    {"blue", ColorRGBA32(0, 0, 255, 255)},       {"darkblue", ColorRGBA32(0, 0, 160, 255)},
    {"lightblue", ColorRGBA32(173, 216, 230, 255)}, {"purple", ColorRGBA32(128, 0, 128, 255)},
    {"yellow", ColorRGBA32(255, 255, 0, 255)},   {"lime", ColorRGBA32(0, 255, 0, 255)},
    {"fuchsia", ColorRGBA32(255, 0, 255, 255)},  {"white", ColorRGBA32(255, 255, 255, 255)},
    {"silver", ColorRGBA32(192, 192, 192, 255)}, {"grey", ColorRGBA32(128, 128, 128, 255)},
    {"black", ColorRGBA32(0, 0, 0, 255)},        {"orange", ColorRGBA32(255, 165, 0, 255)},
    {"brown", ColorRGBA32(165, 42, 42, 255)},    {"maroon", ColorRGBA32(128, 0, 0, 255)},
    {"green", ColorRGBA32(0, 128, 0, 255)},      {"olive", ColorRGBA32(128, 128, 0, 255)},
    {"navy", ColorRGBA32(0, 0, 128, 255)},       {"teal", ColorRGBA32(0, 128, 128, 255)},
    {"aqua", ColorRGBA32(0, 255, 255, 255)},     {"magenta", ColorRGBA32(255, 0, 255, 255)},
};

// Lowers ASCII letters alone, so names compared through it must be written in lower case in the
// table.
UInt16 Lowered(UInt16 unit)
{
    return unit >= 'A' && unit <= 'Z' ? static_cast<UInt16>(unit + ('a' - 'A')) : unit;
}

/// The name's letters at position, none of them past the end.
bool NameAt(const UInt16* text, int count, int position, const char* name, int& end)
{
    int at = position;
    for (const char* letter = name; *letter != 0; ++letter, ++at)
    {
        if (at >= count || Lowered(text[at]) != static_cast<UInt16>(*letter))
            return false;
    }
    // Written on a full match only. It may equal count, so callers check it before reading the
    // character there.
    end = at;
    return true;
}

// Reads attributes in any order until '>' or the end of the text, and leaves i there. Flags are
// added to the ones the change already has.
void ParseQuadAttributes(const UInt16* text, int count, int& i, FormatChange& change)
{
    while (i < count && text[i] != '>')
    {
        const int kind = ParseAttributeName(text, count, i);
        if (kind < 0)
        {
            // Spaces and unknown characters are skipped one at a time, so a name is also found
            // inside a longer word: "maxwidth=2" sets the width.
            ++i;
            continue;
        }
        const std::string value = ParseAttributeValue(text, count, i, true);
        switch (kind)
        {
            case kRichTextColor:
                change.flags |= kFormatColor;
                change.color = ParseRichTextColor(value);
                break;
            case kRichTextSize:
                change.flags |= kFormatSize;
                change.size = StringToInt(value.c_str());
                break;
            case kRichTextMaterial:
                change.flags |= kFormatMaterial;
                change.materialIndex = StringToInt(value.c_str());
                break;
            case kRichTextX:
            case kRichTextY:
            case kRichTextWidth:
            case kRichTextHeight:
            {
                int consumed = 0;
                const float number = StringToFloat(value.c_str(), &consumed);
                // Indexed by distance from kRichTextX, so the four kinds must stay consecutive and
                // in this order. A value with no number in it leaves the field as it was.
                float* fields[] = {&change.quadX, &change.quadY, &change.quadWidth, &change.quadHeight};
                if (consumed > 0)
                    *fields[kind - kRichTextX] = number;
                break;
            }
            default:
                break;
        }
    }
}
} // namespace

// Returns the tag's kind, or -1 with position unchanged. For "<b>" at 0, position moves to 2, the
// '>'.
int ParseTagName(const UInt16* text, int count, int& position, bool& closing)
{
    if (position < 0 || position + 1 >= count || text[position] != '<')
        return -1;
    closing = text[position + 1] == '/';
    const int start = closing ? position + 2 : position + 1;
    for (int kind = 0; kind < kRichTextKindCount; ++kind)
    {
        int end = 0;
        if (!NameAt(text, count, start, kNames[kind], end) || end >= count)
            continue;
        const UInt16 next = text[end];
        // Checking what follows keeps "<bold>" from passing as "b". A closing tag takes no value,
        // and only a quad may go on with a space.
        if (next == '>' || (next == '=' && !closing) || (next == ' ' && kind == kRichTextQuad))
        {
            position = end;
            return kind;
        }
    }
    return -1;
}

int ParseAttributeName(const UInt16* text, int count, int& position)
{
    for (int kind = 0; kind < kRichTextKindCount; ++kind)
    {
        int end = 0;
        if (NameAt(text, count, position, kNames[kind], end) && end < count && text[end] == '=')
        {
            position = end;
            return kind;
        }
    }
    return -1;
}

// Expects position on the '='; otherwise, as for "<color>", the value is empty and position stays.
// Each unit is cut to its low byte, so 0x0141 is stored as 0x41.
std::string ParseAttributeValue(const UInt16* text, int count, int& position, bool stopAtSpace)
{
    std::string value;
    if (position >= count || text[position] != '=')
        return value;
    ++position;
    while (position < count && text[position] != '>' && !(stopAtSpace && text[position] == ' '))
        value.push_back(static_cast<char>(text[position++] & 0xff));
    // A matching pair of quotes is removed when something stands between them: 'red' becomes red,
    // while two quotes alone stay as they are.
    if (value.size() >= 3 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

ColorRGBA32 ParseRichTextColor(const std::string& value)
{
    ColorRGBA32 color(255, 255, 255, 255);
    if (!value.empty() && value[0] == '#')
    {
        std::string digits = value;
        // Short forms double each digit: "#f80" becomes "#ff8800" and "#f80c" becomes "#ff8800cc".
        if (digits.size() == 4 || digits.size() == 5)
        {
            digits = "#";
            for (size_t i = 1; i < value.size(); ++i)
                digits.append(2, value[i]);
        }
        // Alpha starts at 255, so a colour of six digits is opaque. Any other length, like an
        // unknown name, gives white.
        UInt8 bytes[4] = {255, 255, 255, 255};
        if (digits.size() == 7)
            HexToBytes(digits.c_str() + 1, 3, bytes);
        else if (digits.size() == 9)
            HexToBytes(digits.c_str() + 1, 4, bytes);
        else
            return color;
        return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColor& named : kNamedColors)
    {
        if (StrICmp(value.c_str(), named.name) == 0)
            return named.color;
    }
    return color;
}

// Keeps a stack of open flags. A closing change must equal the innermost open one in all its
// flags, so "<b><i></b></i>" fails at "</b>", and a tag left open fails at the end. An empty list
// passes.
bool ValidateFormatChanges(const FormatChanges& changes)
{
    dynamic_array<int> open(kMemTempAlloc);
    for (const FormatChange& change : changes)
    {
        if ((change.flags & kFormatClosing) == 0)
        {
            open.push_back(change.flags);
            continue;
        }
        if (open.empty() || open.back() != (change.flags & ~kFormatClosing))
            return false;
        open.pop_back();
    }
    return open.empty();
}

void ParseRichText(const UInt16* text, int count, float scale, FormatChanges& changes)
{
    changes.clear();
    for (int i = 0; i < count; ++i)
    {
        const int start = i;
        bool closing = false;
        const int kind = ParseTagName(text, count, i, closing);
        if (kind < 0)
            continue;
        FormatChange change;
        change.position = start;
        // A tag named x, y, width or height has no opening to match, so it is recorded as a bare
        // close, which fails the check at the end.
        if (kind >= kRichTextX)
            change.flags = kFormatClosing;
        else
            change.flags = kKindFlags[kind] | (closing ? kFormatClosing : 0);
        if (!closing)
        {
            switch (kind)
            {
                case kRichTextColor:
                    change.color = ParseRichTextColor(ParseAttributeValue(text, count, i, false));
                    break;
                case kRichTextSize:
                    change.size = ScaledSize(StringToInt(ParseAttributeValue(text, count, i, false).c_str()), scale);
                    break;
                case kRichTextMaterial:
                    change.materialIndex = StringToInt(ParseAttributeValue(text, count, i, false).c_str());
                    break;
                case kRichTextQuad:
                    ParseQuadAttributes(text, count, i, change);
                    break;
                default:
                    break;
            }
        }
        // i is on the '>' by now, so "<size=20>" starting at 4 ends at 12 and has length 9.
        change.length = i - start + 1;
        changes.push_back(change);
        // A quad encloses no text, so its close follows at once, with the same flags and no
        // length. A "</quad>" written in the text therefore finds nothing open and fails the
        // check.
        if (kind == kRichTextQuad && !closing)
        {
            FormatChange closer = change;
            closer.flags |= kFormatClosing;
            closer.length = 0;
            changes.push_back(closer);
        }
    }
    if (!ValidateFormatChanges(changes))
        changes.clear();
}
