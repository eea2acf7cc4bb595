// The glyphs a dynamic font packs into its texture, byte for byte against
// what FreeType draws in the separate reference program (which uses nothing
// of the engine): sizes 8, 16 and 33, rendering modes 0 to 3, styles 0 to 3,
// on a regular-only face (synthetic styles) and on the bold file. Glyphs
// are cut out of the texture by their uv rectangle, turned ones turned back.

#include "Runtime/text/tests/GlyphReferenceOutput.h"
#include "Runtime/text/tests/TextTestSupport.h"
#include "Runtime/text/unicode/UTF16String.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct GlyphCase
{
    const char* file;
    int size;
    int mode;
    int style;
};

std::vector<GlyphCase> AllCases()
{
    std::vector<GlyphCase> cases;
    for (const char* file : {"truetype/dejavu/DejaVuSans.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf"})
        for (int size : {8, 16, 33})
            for (int mode = 0; mode < 4; ++mode)
                for (int style = 0; style < 4; ++style)
                    cases.push_back({file, size, mode, style});
    return cases;
}

constexpr const char* kText = "AgÅ@W|";
} // namespace

TEST(GlyphReference, TextureGlyphsEqualFreeTypesOwnBytes)
{
    int compared = 0;
    for (const GlyphCase& c : AllCases())
    {
        SCOPED_TRACE(std::string(c.file) + " size " + std::to_string(c.size) + " mode " + std::to_string(c.mode) +
                     " style " + std::to_string(c.style));
        std::vector<ReferenceGlyph> reference;
        ASSERT_TRUE(RunGlyphReference(DebianFontPath(c.file), c.size, c.mode, c.style, kText, reference));
        ASSERT_EQ(reference.size(), 6u);

        Font* font = MakeDynamicFont(c.file, 16, c.mode);
        const UTF16String units(kText);
        ASSERT_TRUE(font->CacheFontForText(units.data(), units.length(), c.size, c.style, FormatChanges(kMemTempAlloc)));
        for (const ReferenceGlyph& expected : reference)
        {
            SCOPED_TRACE(expected.code);
            ASSERT_TRUE(expected.present);
            CutGlyph cut;
            ASSERT_TRUE(CutGlyphFromTexture(*font, expected.code, c.size, c.style, cut));
            EXPECT_EQ(cut.width, expected.width);
            EXPECT_EQ(cut.rows, expected.rows);
            EXPECT_EQ(cut.left, expected.left);
            EXPECT_EQ(cut.top, expected.top);
            EXPECT_EQ(cut.advance, expected.advance);
            EXPECT_EQ(cut.bytes, expected.bytes);
            ++compared;
        }
        DestroyFont(font);
    }
    EXPECT_EQ(compared, 2 * 3 * 4 * 4 * 6);
}
