// Fonts whose bytes the builder takes from the Debian font files: the bytes,
// the metrics at the font's size and the family prepended at load; refused
// when the file is missing, leaves the font root, or is of another family;
// and static fonts baked from them.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FontFileInfo.h"
#include "Runtime/text/tests/GlyphReferenceOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Fixture for sources that hold a font entry. Each test writes a fonts.json, builds it into a data
// folder, and then either loads the result or checks the reported refusal. Sources and data go to
// folders named after the case, so no two builds here share one.
class FontSources : public DataBuilderTest
{
protected:
    // Splices font in unquoted as the value of "font", so it must be one complete JSON value. The
    // object has a size of 16, the name Arial and no m_Texture; the tests below rely on all three.
    std::string WriteFontSources(const std::string& name, const std::string& font)
    {
        const std::string folder = PathOf("font-sources/" + name);
        WriteText(JoinPath(folder, "fonts.json"),
                  R"({"objects": [{"id": 1, "class": "Font", "fields": {"m_FontSize": 16, "m_FontNames": ["Arial"]},
                      "font": )" + font + "}]}");
        return folder;
    }
};

// The same file as the relative path "truetype/liberation2/..." in the source below, which the
// builder resolves under /usr/share/fonts.
constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

TEST_F(FontSources, AFontTakesTheFilesBytesAndItsMetricsAtItsSize)
{
    const std::string sources = WriteFontSources(
        "good", R"({"file": "truetype/liberation2/LiberationSans-Regular.ttf", "family": "Liberation Sans"})");
    const std::string data = PathOf("font-data/good");
    {
        // This capture covers the build alone; its scope ends before the data folder is opened.
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    std::string bytes;
    // The expected bytes come straight from the font file, not from anything the builder wrote.
    ASSERT_TRUE(ReadFileToString(kLiberation, bytes));
    float ascent = 0, lineSpacing = 0;
    // 16 repeats the m_FontSize that WriteFontSources gives the font; the two must change
    // together.
    ASSERT_TRUE(ReadFontMemoryMetrics(bytes.data(), bytes.size(), 16, ascent, lineSpacing));

    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("fonts");
    ASSERT_EQ(ids.size(), 1u);
    // dynamic_cast passes null through, so the one check below covers both an id with no object
    // and an object of another class.
    auto* font = dynamic_cast<Font*>(Object::FindObjectByInstanceID(ids[0]));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    // Built from iterators, so zero bytes inside the font data do not cut the comparison short.
    EXPECT_EQ(std::string(font->GetFontData().begin(), font->GetFontData().end()), bytes);
    // Compared without a tolerance: the stored value must be exactly what the metrics reader gives
    // for this size.
    EXPECT_EQ(font->GetAscent(), ascent);
    EXPECT_EQ(font->GetLineSpacing(16), lineSpacing);
    EXPECT_EQ(font->GetFontNames(), (std::vector<std::string>{"Liberation Sans", "Arial"}));
    DestroyLoaded();
}

TEST_F(FontSources, FontFilesThatCannotBeUsedAreRefused)
{
    // The name labels the trace and also names the source and data folders, so it must be unique
    // among the cases.
    struct Case
    {
        const char* name;
        const char* font;
        const char* expected;
    };
    // The first case names a readable font and only the family differs, so the font itself must be
    // opened to refuse it. The last is complete and correct apart from "bold", which leaves the
    // extra key as the only reason to refuse.
    const Case cases[] = {
        {"other family", R"({"file": "truetype/dejavu/DejaVuSans.ttf", "family": "Liberation Sans"})",
         "is of the family \"DejaVu Sans\", not \"Liberation Sans\""},
        {"missing file", R"({"file": "truetype/none/None.ttf", "family": "None"})",
         "cannot read /usr/share/fonts/truetype/none/None.ttf"},
        {"leaving the root", R"({"file": "../../etc/passwd", "family": "x"})", "must be a path inside"},
        {"no family", R"({"file": "truetype/dejavu/DejaVuSans.ttf"})", "\"family\" must give the family"},
        {"unknown key", R"({"file": "truetype/dejavu/DejaVuSans.ttf", "family": "DejaVu Sans", "bold": 1})",
         "unknown key \"bold\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string sources = WriteFontSources(c.name, c.font);
        const std::string data = PathOf(std::string("font-data/") + c.name);
        BuildLogCapture log;
        EXPECT_FALSE(DataBuilder::BuildDataFolder(sources, data));
        // Exactly one: a refusal that is silent, worded differently or reported twice fails here.
        EXPECT_EQ(log.Count(c.expected), 1) << log.Dump();
    }
}

// A baked font is static: its glyphs drawn into its texture (filled after
// the font, so the bake must wait for it) as FreeType draws them, the
// characters by full code, its kerning FreeType's, sorted by full codes.
TEST_F(FontSources, ABakedFontIsAStaticAtlasOfTheGlyphsFreeTypeDraws)
{
    // Written out by hand because WriteFontSources makes a single object, while a bake also needs
    // a Texture2D for the font to reference.
    const std::string sources = PathOf("font-sources/baked");
    // The bake size of 14 differs on purpose from the m_FontSize of 16, so the checks below can
    // tell which one the built font follows.
    WriteText(JoinPath(sources, "fonts.json"), R"({"objects": [
        {"id": 1, "class": "Font", "fields": {"m_FontSize": 16, "m_Texture": {"id": 2}},
         "font": {"file": "truetype/dejavu/DejaVuSans.ttf", "family": "DejaVu Sans",
                  "bake": {"size": 14, "mode": 1, "characters": "32-126,160-255"}}},
        {"id": 2, "class": "Texture2D", "fields": {}}]})");
    const std::string data = PathOf("font-data/baked");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(path, bytes));
    float ascent = 0, lineSpacing = 0;
    // Measured at the bake's 14, not at the 16 in the fields.
    ASSERT_TRUE(ReadFontMemoryMetrics(bytes.data(), bytes.size(), 14, ascent, lineSpacing));
    std::vector<int> codes;
    // Rebuilds the list "32-126,160-255" by skipping 127 to 159: 95 codes and 96 codes, 191 in
    // all, in rising order.
    for (int code = 32; code <= 255; ++code)
        if (code <= 126 || code >= 160)
            codes.push_back(code);
    std::vector<FontKerningPair> pairs;
    ASSERT_TRUE(ReadFontMemoryKerning(bytes.data(), bytes.size(), 14, codes, pairs));
    // Guards the kerning check at the end, which would pass on an empty list as 0 equal to 0.
    ASSERT_GT(pairs.size(), 100u);

    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("fonts");
    ASSERT_EQ(ids.size(), 2u);
    auto* font = dynamic_cast<Font*>(Object::FindObjectByInstanceID(ids[0]));
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsDynamic());
    EXPECT_TRUE(font->GetFontData().empty());
    // The bake's size has replaced the 16 from the source's fields.
    EXPECT_EQ(font->GetFontSize(), 14);
    EXPECT_EQ(font->GetAscent(), ascent);
    EXPECT_EQ(font->GetLineSpacing(14), lineSpacing);
    // One rectangle for each of the 191 codes, the space included although it draws nothing.
    EXPECT_EQ(font->GetCharacterRects().size(), codes.size());

    std::vector<ReferenceGlyph> expected;
    // 14 and 1 repeat the bake's size and mode. All the characters lie in the baked ranges; Å is
    // 197 and é is 233.
    ASSERT_TRUE(RunGlyphReference(path, 14, 1, 0, "AgÅ@W|é", expected));
    for (const ReferenceGlyph& glyph : expected)
    {
        SCOPED_TRACE(glyph.code);
        CutGlyph cut;
        // The glyph is cut back out of the atlas, so this tests its rectangle and its pixels
        // together: a correct bitmap at the wrong place fails.
        ASSERT_TRUE(CutGlyphFromTexture(*font, glyph.code, 0, 0, cut));
        EXPECT_EQ(cut.width, glyph.width);
        EXPECT_EQ(cut.rows, glyph.rows);
        EXPECT_EQ(cut.bytes, glyph.bytes);
        EXPECT_EQ(font->GetCharacterWidth(glyph.code, 0, 0), static_cast<float>(glyph.advance));
    }
    // 0x161 is 353, outside the baked ranges, but its low byte 0x61 is the baked "a". A lookup
    // that kept only eight bits would wrongly find it.
    EXPECT_FALSE(font->HasCharacter(0x161, 0, 0));

    size_t found = 0;
    for (const FontKerningPair& pair : pairs)
    {
        float offset = 0.0f;
        // Adds 1 for a pair that is present with the exact offset. The && reads offset only after
        // GetKerning has reported the pair.
        found += font->GetKerning(pair.first, pair.second, offset) && offset == pair.offset;
    }
    EXPECT_EQ(found, pairs.size());
    // With every expected pair found above, equal sizes also rule out extra pairs.
    EXPECT_EQ(font->GetKerningValues().size(), pairs.size());
    DestroyLoaded();
}

TEST_F(FontSources, BadBakesAreRefused)
{
    struct Case
    {
        const char* name;
        const char* bake;
        const char* expected;
    };
    // The numbers sit just past or well outside the limits: mode 4 after 3, a range running
    // backwards, 70000 above 65535. The last bake is valid in itself and fails because the font
    // from WriteFontSources has no m_Texture. The other cases lack the texture too, yet must still
    // report their own error.
    const Case cases[] = {
        {"no size", R"({"mode": 1, "characters": "65"})", "takes \"size\", \"mode\" and \"characters\""},
        {"huge size", R"({"size": 100000, "mode": 1, "characters": "65"})", "from 1 to 500"},
        {"bad mode", R"({"size": 14, "mode": 4, "characters": "65"})", "rendering mode from 0 to 3"},
        {"bad range", R"({"size": 14, "mode": 1, "characters": "90-65"})", "must list codes and ranges"},
        {"past 16 bits", R"({"size": 14, "mode": 1, "characters": "65-70000"})", "must list codes and ranges"},
        {"no texture", R"({"size": 14, "mode": 1, "characters": "65"})", "needs an m_Texture that is a Texture2D"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The file and family match, which leaves the bake as the only part at fault. The "bake "
        // prefix keeps these folders apart from those of the other refusal test.
        const std::string sources = WriteFontSources(
            std::string("bake ") + c.name, std::string(R"({"file": "truetype/dejavu/DejaVuSans.ttf", "family": "DejaVu Sans", "bake": )") +
                                                c.bake + "}");
        const std::string data = PathOf(std::string("font-data/bake ") + c.name);
        BuildLogCapture log;
        EXPECT_FALSE(DataBuilder::BuildDataFolder(sources, data));
        EXPECT_EQ(log.Count(c.expected), 1) << log.Dump();
    }
}

} // namespace
