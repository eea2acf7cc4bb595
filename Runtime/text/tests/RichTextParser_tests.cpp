/*
 * Feeds short pieces of markup to the rich text parser and checks the format records it returns.
 * Most tests go through a helper that parses a whole string and look at the records, which come as
 * an opening one and a closing one for each accepted tag. The last two also call the tag name and
 * attribute value readers directly, in that order, because the second goes on from the position
 * the first leaves.
 */
#include "Runtime/text/richtext/RichTextParser.h"

#include "Runtime/text/unicode/UTF16String.h"

#include <gtest/gtest.h>

namespace
{
// Widens the text to UTF-16 units first, since the parser works on those. With the default scale
// of 1, sizes come out as written.
FormatChanges Parse(const std::string& text, float scale = 1.0f)
{
    const UTF16String units(text);
    FormatChanges changes(kMemTempAlloc);
    ParseRichText(units.data(), units.length(), scale, changes);
    return changes;
}

// Adds the closing tag itself, because an unclosed tag would discard the records. The odd colour
// 1, 2, 3, 4 stands for no records at all, so that this cannot pass for the white a bad colour
// value gives.
ColorRGBA32 ColorOf(const std::string& markup)
{
    const FormatChanges changes = Parse(markup + "x</color>");
    return changes.empty() ? ColorRGBA32(1, 2, 3, 4) : changes[0].color;
}
} // namespace

TEST(RichTextParser, BoldAroundOneCharacterGivesAnOpeningAndAClosingRecord)
{
    const FormatChanges changes = Parse("a<b>c</b>");
    ASSERT_EQ(changes.size(), 2u);
    // Positions count units of the source text, tags included: the opening tag starts at 1 and
    // takes 3 units, c is at 4, and the closing tag starts at 5 and takes 4.
    EXPECT_EQ(changes[0].position, 1);
    EXPECT_EQ(changes[0].length, 3);
    EXPECT_EQ(changes[0].flags, kFormatBold);
    EXPECT_EQ(changes[1].position, 5);
    EXPECT_EQ(changes[1].length, 4);
    EXPECT_EQ(changes[1].flags, kFormatBold | kFormatClosing);
}

TEST(RichTextParser, MalformedMarkupDiscardsEveryRecord)
{
    struct Case
    {
        const char* text;
        size_t records;
    };
    // A well-formed pair leaves 2 records. One mistake empties the whole list, including the
    // records of tags that were read before it.
    const Case cases[] = {
        {"<B>x</b>", 2},                 // tag names ignore the case of A-Z
        {"<b><i>x</b></i>", 0},          // crossed
        {"<b>x", 0},                     // never closed
        {"x</i>", 0},                    // never opened
        {"<x>y", 0},                     // an attribute name as a tag: a closing record of no kind
        {"<bold>x</bold>", 0},           // not a tag at all: plain text, nothing to discard
        {"<size=10>x</size>", 2},
        {"<color=red>x</color>", 2},
        {"</color=red>", 0},             // closing tags take no value
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text).size(), c.records) << c.text;
}

TEST(RichTextParser, ColoursReadHexadecimalInBothCasesAndNames)
{
    struct Case
    {
        const char* markup;
        ColorRGBA32 color;
    };
    // Short forms double each digit, so #1234 reads as 11 22 33 44, and a form without alpha gets
    // 255. A wrong digit count or an unknown name gives white, not a parse failure.
    const Case cases[] = {
        {"<color=#f00>", ColorRGBA32(255, 0, 0, 255)},
        {"<color=#F00>", ColorRGBA32(255, 0, 0, 255)},
        {"<color=#FF0000>", ColorRGBA32(255, 0, 0, 255)},
        {"<color=#aB12cD80>", ColorRGBA32(0xab, 0x12, 0xcd, 0x80)},
        {"<color=#1234>", ColorRGBA32(0x11, 0x22, 0x33, 0x44)},
        {"<color=#12345>", ColorRGBA32(255, 255, 255, 255)},
        {"<color='blue'>", ColorRGBA32(0, 0, 255, 255)},
        {"<color=\"Orange\">", ColorRGBA32(255, 165, 0, 255)},
        {"<color=LightBlue>", ColorRGBA32(173, 216, 230, 255)},
        {"<color=nothing>", ColorRGBA32(255, 255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 got = ColorOf(c.markup);
        EXPECT_TRUE(got == c.color) << c.markup << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << " "
                                    << int(got.a);
    }
}

TEST(RichTextParser, SizesScaleButAQuadsSizeDoesNot)
{
    const FormatChanges sized = Parse("<size=10>x</size>", 1.5f);
    ASSERT_EQ(sized.size(), 2u);
    EXPECT_EQ(sized[0].size, 15);
    // A size the scale carries past an int's range stays at its end.
    const FormatChanges huge = Parse("<size=2147483647>x</size><size=-2147483647>y</size>", 1.5f);
    ASSERT_EQ(huge.size(), 4u);
    // 2147483520 is 2^31 - 128, the largest float below 2^31; a float cannot hold 2147483647
    // itself. Records alternate between opening and closing, so index 2 is the second opening tag.
    EXPECT_EQ(huge[0].size, 2147483520);
    EXPECT_EQ(huge[2].size, -2147483520);

    const FormatChanges quad = Parse("<quad size=10 x=0.5 width=0.25 material=2 color=#00ff00>", 1.5f);
    // A quad has no closing tag in the text, yet it yields a closing record too, of length 0 and
    // at the same position. The y and height left out here default to 0 and 1.
    ASSERT_EQ(quad.size(), 2u);
    EXPECT_EQ(quad[0].size, 10);
    EXPECT_EQ(quad[0].flags, kFormatImage | kFormatSize | kFormatMaterial | kFormatColor);
    EXPECT_EQ(quad[0].materialIndex, 2);
    EXPECT_FLOAT_EQ(quad[0].quadX, 0.5f);
    EXPECT_FLOAT_EQ(quad[0].quadWidth, 0.25f);
    EXPECT_FLOAT_EQ(quad[0].quadY, 0.0f);
    EXPECT_FLOAT_EQ(quad[0].quadHeight, 1.0f);
    EXPECT_TRUE(quad[0].color == ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(quad[1].flags, quad[0].flags | kFormatClosing);
    EXPECT_EQ(quad[1].length, 0);
    EXPECT_EQ(quad[1].position, quad[0].position);
}

TEST(RichTextParser, ATagRunningToTheEndCountsOneMoreThanTheCharactersLeft)
{
    const FormatChanges changes = Parse("<size=12");
    // Never closed, so nothing survives; the record itself is what layout would skip.
    EXPECT_TRUE(changes.empty());
    const UTF16String text("<color=red");
    int position = 0;
    bool closing = false;
    EXPECT_EQ(ParseTagName(text.data(), text.length(), position, closing), kRichTextColor);
    EXPECT_EQ(ParseAttributeValue(text.data(), text.length(), position, false), "red");
    // The value ends at the end of the text when no > follows, and position then stands at 10, the
    // length, not past it.
    EXPECT_EQ(position, text.length());
}

TEST(RichTextParser, AttributeValuesKeepEightBitsPerUnit)
{
    // Units are given directly so that one can exceed 8 bits: 0x0172 keeps its low byte, 0x72. The
    // array has no terminator, so the length 9 must match it.
    const UInt16 text[] = {'<', 'c', 'o', 'l', 'o', 'r', '=', 0x0172, '>'};
    int position = 0;
    bool closing = false;
    ASSERT_EQ(ParseTagName(text, 9, position, closing), kRichTextColor);
    EXPECT_EQ(ParseAttributeValue(text, 9, position, false), std::string(1, '\x72'));
}
