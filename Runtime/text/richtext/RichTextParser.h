#pragma once
// Inline markup of drawn text: <b>, <i>, <color=...>, <size=N>,
// <material=N> and <quad .../>-style image quads, parsed into FormatChange
// records in text order. The text itself is never changed; layout skips the
// characters each record covers. Badly nested markup yields no records at
// all, so the text is laid out plainly, tags included.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <string>

enum FormatChangeFlags
{
    kFormatBold = 1,
    kFormatItalic = 2,
    kFormatColor = 4,
    kFormatSize = 8,
    kFormatMaterial = 16,
    kFormatImage = 32,
    kFormatClosing = 32768,
};

/// Kinds of tag and attribute names, in the order they are tried.
enum RichTextKind
{
    kRichTextBold = 0,
    kRichTextItalic,
    kRichTextColor,
    kRichTextSize,
    kRichTextMaterial,
    kRichTextQuad,
    kRichTextX,
    kRichTextY,
    kRichTextWidth,
    kRichTextHeight,
    kRichTextKindCount,
};

struct FormatChange
{
    /// Index of the tag's "<".
    int position = 0;
    /// Characters up to and including its ">"; 0 for a quad's closing record.
    int length = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int size = 0;
    int materialIndex = 0;
    float quadX = 0.0f;
    float quadY = 0.0f;
    float quadWidth = 1.0f;
    float quadHeight = 1.0f;
    /// FormatChangeFlags.
    int flags = 0;
};

using FormatChanges = dynamic_array<FormatChange>;

/// Fills changes (emptied first) from count units of text; sizes of size
/// tags are multiplied by scale and rounded.
void ParseRichText(const UInt16* text, int count, float scale, FormatChanges& changes);

/// The tag's kind at position (which moves past the name), or -1 with the
/// position unchanged; closing tells a "</".
int ParseTagName(const UInt16* text, int count, int& position, bool& closing);
/// The attribute's kind at position (which moves onto its "="), or -1.
int ParseAttributeName(const UInt16* text, int count, int& position);
/// The value after the "=" at position, each unit cut to 8 bits, quotes
/// around it dropped; the position ends on the stopping character.
std::string ParseAttributeValue(const UInt16* text, int count, int& position, bool stopAtSpace);
/// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (either case) or a colour name;
/// white for anything else.
ColorRGBA32 ParseRichTextColor(const std::string& value);
/// The records nest properly: every closing record closes the innermost
/// open one of the same flags, and nothing stays open.
bool ValidateFormatChanges(const FormatChanges& changes);
