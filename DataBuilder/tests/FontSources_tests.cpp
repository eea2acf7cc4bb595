// Fonts whose bytes the builder takes from the Debian font files: the bytes,
// the metrics at the font's size and the family prepended at load; refused
// when the file is missing, leaves the font root, or is of another family.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FontFileInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class FontSources : public DataBuilderTest
{
protected:
    std::string WriteFontSources(const std::string& name, const std::string& font)
    {
        const std::string folder = PathOf("font-sources/" + name);
        WriteText(JoinPath(folder, "fonts.json"),
                  R"({"objects": [{"id": 1, "class": "Font", "fields": {"m_FontSize": 16, "m_FontNames": ["Arial"]},
                      "font": )" + font + "}]}");
        return folder;
    }
};

constexpr const char* kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
} // namespace

TEST_F(FontSources, AFontTakesTheFilesBytesAndItsMetricsAtItsSize)
{
    const std::string sources = WriteFontSources(
        "good", R"({"file": "truetype/liberation2/LiberationSans-Regular.ttf", "family": "Liberation Sans"})");
    const std::string data = PathOf("font-data/good");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    std::string bytes;
    ASSERT_TRUE(ReadFileToString(kLiberation, bytes));
    float ascent = 0, lineSpacing = 0;
    ASSERT_TRUE(ReadFontMemoryMetrics(bytes.data(), bytes.size(), 16, ascent, lineSpacing));

    OpenDataFolder(data);
    const std::vector<int> ids = LoadFile("fonts");
    ASSERT_EQ(ids.size(), 1u);
    auto* font = dynamic_cast<Font*>(Object::FindObjectByInstanceID(ids[0]));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(std::string(font->GetFontData().begin(), font->GetFontData().end()), bytes);
    EXPECT_EQ(font->GetAscent(), ascent);
    EXPECT_EQ(font->GetLineSpacing(16), lineSpacing);
    EXPECT_EQ(font->GetFontNames(), (std::vector<std::string>{"Liberation Sans", "Arial"}));
    DestroyLoaded();
}

TEST_F(FontSources, FontFilesThatCannotBeUsedAreRefused)
{
    struct Case
    {
        const char* name;
        const char* font;
        const char* expected;
    };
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
        EXPECT_EQ(log.Count(c.expected), 1) << log.Dump();
    }
}
