// The font asset's lookups over static fonts of hand-made records.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/text/tests/TextTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Both ends are included: 65 to 90 gives 26 codes. A last below first gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> codes;
    for (int code = first; code <= last; ++code)
        codes.push_back(code);
    return codes;
}
} // namespace

TEST(Font, FullCodesAboveTheSignedByteAreFoundAndNeverAlias)
{
    // Baked 32-126 and 160-255: "é" is there, U+0161 (whose low byte is 'a'
    // after upper-casing) is not.
    std::vector<int> codes = Range(32, 126);
    const std::vector<int> high = Range(160, 255);
    codes.insert(codes.end(), high.begin(), high.end());
    Font* font = MakeStaticFont(codes);
    font->SetConvertCase(1);
    font->CacheRects();
    EXPECT_TRUE(font->HasCharacter(0xe9, 0, 0));
    EXPECT_FLOAT_EQ(font->GetCharacterWidth(0xe9, 0, 0), 10.0f);
    EXPECT_FALSE(font->HasCharacter(0x161, 0, 0));
    // A character the font lacks measures 0 instead of borrowing another's width.
    EXPECT_FLOAT_EQ(font->GetCharacterWidth(0x161, 0, 0), 0.0f);
    Rectf vert, uv;
    // Starts true so that the check below proves the call resets it even for a missing character.
    bool flipped = true;
    font->GetCharacterRenderInfo(0x161, 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 0.0f);
    EXPECT_FALSE(flipped);
    DestroyFont(font);
}

TEST(Font, CaseConversionAndStartOffsetShapeTheIndex)
{
    Font* font = MakeStaticFont(Range(65, 90), 32);
    // Without conversion only the offset is taken off: 97 - 32 = 65.
    EXPECT_EQ(font->GetCharacterIndex('a'), 'a' - 32);
    font->SetConvertCase(1);
    // The case is changed first and the offset taken off after: 65 - 32 = 33.
    EXPECT_EQ(font->GetCharacterIndex('a'), 'A' - 32);
    // Only the capitals are baked, so 'q' is found through 'Q'.
    EXPECT_TRUE(font->HasCharacter('q', 0, 0));
    font->SetConvertCase(2);
    EXPECT_EQ(font->GetCharacterIndex('A'), 'a' - 32);
    // Below the start offset is no index at all.
    font->SetConvertCase(0);
    // 10 - 32 is negative and must not reach the table.
    EXPECT_FALSE(font->HasCharacter(10, 0, 0));
    DestroyFont(font);
}

TEST(Font, RecordsFromDataAreCheckedBeforeTheyIndexTheTable)
{
    Font* font = MakeStaticFont({});
    dynamic_array<CharacterInfo> records(kMemTempAlloc);
    CharacterInfo unnamed;
    unnamed.width = 3;
    for (int i = 0; i < 8; ++i)
        records.push_back(unnamed); // index -1 each: found as its position
    CharacterInfo first;
    first.index = 65;
    first.width = 5;
    CharacterInfo later = first;
    later.width = 7;
    CharacterInfo huge;
    huge.index = 0x7fffffff;
    huge.width = 9;
    records.push_back(first);
    records.push_back(later);
    records.push_back(huge);
    font->SetCharacterInfo(records);
    // The eighth unnamed record sits at position 7 and answers for that code.
    EXPECT_FLOAT_EQ(font->GetCharacterWidth(7, 0, 0), 3.0f);
    // Two records name code 65; the later one wins.
    EXPECT_FLOAT_EQ(font->GetCharacterWidth(65, 0, 0), 7.0f);
    EXPECT_FALSE(font->HasCharacter(0xffff, 0, 0));
    // Taking this offset from 0xffff gives 0x8000feff, which is past the int range; the lookup
    // must still end in "not there".
    font->SetAsciiStartOffset(-0x7fffff00);
    EXPECT_FALSE(font->HasCharacter(0xffff, 0, 0));
    DestroyFont(font);
}

TEST(Font, KerningComparesFullCodes)
{
    Font* font = MakeStaticFont(Range(32, 126));
    // The low byte of 0x141 is 0x41, the code of 'A'. Comparing bytes alone would mix up the two
    // pairs and return -2 where -5 is due.
    font->SetKerningValues({{{'A', 'V'}, -2.0f}, {{0x141, 'V'}, -5.0f}});
    float offset = 0;
    ASSERT_TRUE(font->GetKerning('A', 'V', offset));
    EXPECT_FLOAT_EQ(offset, -2.0f);
    ASSERT_TRUE(font->GetKerning(0x141, 'V', offset));
    EXPECT_FLOAT_EQ(offset, -5.0f);
    // The order of a pair matters, and 0x241 again shares only its low byte with 'A'.
    EXPECT_FALSE(font->GetKerning('V', 'A', offset));
    EXPECT_FALSE(font->GetKerning(0x241, 'V', offset));
    DestroyFont(font);
}

TEST(Font, OverridesOnAStaticFontAreReportedAndIgnored)
{
    testsupport::LogCapture log;
    Font* font = MakeStaticFont(Range(32, 126));
    EXPECT_FLOAT_EQ(font->GetCharacterWidth('A', 14, 0), 10.0f); // its own size: no override
    EXPECT_FALSE(log.Contains("only supported for dynamic fonts"));
    EXPECT_FLOAT_EQ(font->GetCharacterWidth('A', 20, 1), 10.0f);
    EXPECT_TRUE(log.Contains("Font size and style overrides are only supported for dynamic fonts."));
    EXPECT_FLOAT_EQ(font->GetLineSpacing(0), 16.0f);
    // Spacing scales with the size asked for: 28 over the font's 14 doubles 16 to 32.
    EXPECT_FLOAT_EQ(font->GetLineSpacing(28), 32.0f);
    font->SetFontSize(0);
    // With a font size of 0 there is no ratio to form, so the plain spacing comes back.
    EXPECT_FLOAT_EQ(font->GetLineSpacing(28), 16.0f);
    log.Clear();
    font->SetFontNames({"Arial"});
    EXPECT_TRUE(log.Contains("Font.names can only be set for dynamic fonts."));
    DestroyFont(font);
}
