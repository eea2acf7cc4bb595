// Dynamic fonts over the Debian font files: glyphs packed into the texture,
// orientation, rebuilds and growth, the size bound and the rebuild notice.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/renderers/textmesh/TextMesh.h"
#include "Runtime/text/font/FontFrame.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/text/tests/TextTestSupport.h"
#include "Runtime/text/unicode/UTF16String.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
constexpr const char* kDejaVuSans = "truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "truetype/dejavu/DejaVuSans-Bold.ttf";

// Size 0 asks for the font's own size. The empty change list means tags in the text would count as
// plain characters.
bool Request(Font& font, const std::string& text, int size = 0, int style = 0)
{
    const UTF16String units(text);
    return font.CacheFontForText(units.data(), units.length(), size, style, FormatChanges(kMemTempAlloc));
}

// The pointer leads into the font's own records, so tests look an entry up again after a further
// request instead of keeping the old pointer.
const CharacterInfo* Entry(Font& font, int ch, int size = 0, int style = 0)
{
    if (!font.HasCharacterInTexture(ch, size, style))
        return nullptr;
    for (const CharacterInfo& info : font.GetCharacterRects())
    {
        // Records at the font's own size carry size 0, so on a font of size 16 a search for 16 has
        // to look for 0.
        const int wanted = size == font.GetFontSize() ? 0 : size;
        if (info.index == static_cast<UInt32>(ch) && info.size == wanted && info.style == style)
            return &info;
    }
    return nullptr;
}

// Shared by the tests of this file. One that counts rebuilds zeroes it first and takes the
// callback off again at its end, so the count does not run on into the next test.
int g_Rebuilds = 0;
void CountRebuild(Font&)
{
    ++g_Rebuilds;
}
} // namespace

TEST(DynamicFont, LoadingPrependsTheFamilyNameToTheNames)
{
    Font* font = MakeDynamicFont(kDejaVuSans, 16, 0, {"Verdana"});
    ASSERT_EQ(font->GetFontNames().size(), 2u);
    // The name read from the font file comes first and the name passed in moves to index 1.
    EXPECT_EQ(font->GetFontNames()[0], "DejaVu Sans");
    EXPECT_EQ(font->GetFontNames()[1], "Verdana");
    DestroyFont(font);
}

TEST(DynamicFont, RequestedCharactersEnterTheTextureAtTheirSize)
{
    Font* font = MakeDynamicFont(kDejaVuSans, 16);
    // Loading alone puts no glyph into the texture; it takes a request.
    EXPECT_EQ(Entry(*font, 'A'), nullptr);
    ASSERT_TRUE(Request(*font, "AB", 16));
    ASSERT_NE(Entry(*font, 'A'), nullptr);
    // Asked for as 16 but recorded as 0, because 16 is the font's own size. The request for 20
    // below keeps its number.
    EXPECT_EQ(Entry(*font, 'A')->size, 0);
    ASSERT_TRUE(Request(*font, "AB", 20));
    ASSERT_NE(Entry(*font, 'B', 20), nullptr);
    EXPECT_EQ(Entry(*font, 'B', 20)->size, 20);
    // Control characters never enter; a space does, with its advance and no area.
    ASSERT_TRUE(Request(*font, "\t \n"));
    EXPECT_EQ(Entry(*font, '\t'), nullptr);
    const CharacterInfo* space = Entry(*font, ' ');
    ASSERT_NE(space, nullptr);
    EXPECT_GT(space->width, 0.0f);
    EXPECT_EQ(space->vert.width, 0.0f);
    DestroyFont(font);
}

TEST(DynamicFont, WiderThanTallGlyphsAreStoredTransposed)
{
    Font* font = MakeDynamicFont(kDejaVuSans, 32);
    ASSERT_TRUE(Request(*font, "-|"));
    const CharacterInfo* dash = Entry(*font, '-');
    const CharacterInfo* bar = Entry(*font, '|');
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(bar, nullptr);
    // A dash is wider than tall and gets turned; the bar is already upright and stays as it is.
    EXPECT_TRUE(dash->flipped);
    EXPECT_FALSE(bar->flipped);
    // The quad keeps the glyph's own shape; the cell is turned.
    EXPECT_GT(dash->vert.width, -dash->vert.height);
    // The uv rectangle is a fraction of the texture, so multiplying by the texture's size gives
    // pixels. Heights in both uv and vert are negative here, hence the minus signs.
    const float cellWidth = dash->uv.width * font->GetTextureWidth();
    const float cellHeight = -dash->uv.height * font->GetTextureHeight();
    // Width and height change places: a dash 10 wide and 3 high takes a cell 3 wide and 10 high.
    EXPECT_FLOAT_EQ(cellWidth, -dash->vert.height);
    EXPECT_FLOAT_EQ(cellHeight, dash->vert.width);
    DestroyFont(font);
}

TEST(DynamicFont, SyntheticBoldWidensOnlyFacesWithoutABoldStyle)
{
    Font* regular = MakeDynamicFont(kDejaVuSans, 32);
    Font* bold = MakeDynamicFont(kDejaVuSansBold, 32);
    ASSERT_TRUE(Request(*regular, "M", 0, 0));
    ASSERT_TRUE(Request(*regular, "M", 0, kFontStyleBold));
    ASSERT_TRUE(Request(*bold, "M", 0, 0));
    ASSERT_TRUE(Request(*bold, "M", 0, kFontStyleBold));
    const float plain = Entry(*regular, 'M')->vert.width;
    // For a plain width of 28 the bold one must lie within 2 pixels of 35.
    EXPECT_NEAR(Entry(*regular, 'M', 0, kFontStyleBold)->vert.width, plain * 1.25f, 2.0f);
    // This file is bold already, so asking for bold must not widen it a second time; the widths
    // match exactly.
    EXPECT_FLOAT_EQ(Entry(*bold, 'M', 0, kFontStyleBold)->vert.width, Entry(*bold, 'M')->vert.width);
    DestroyFont(regular);
    DestroyFont(bold);
}

TEST(DynamicFont, AFullTextureIsRebuiltWithThisFramesCharactersThenGrows)
{
    SetFontTextureRebuiltCallback(&CountRebuild);
    g_Rebuilds = 0;
    Font* font = MakeDynamicFont(kDejaVuSans, 32);
    ASSERT_EQ(font->GetTextureWidth(), 256);
    // The frame number is set by hand, because a rebuild keeps the characters of the current frame
    // and drops those asked for earlier. Both requests under one number would not show the
    // difference.
    SetFontFrameCountWithoutTimeManager(1);
    std::string first;
    // The 40 codes run from '!' to 'H' and fit the starting texture, so no rebuild is due yet.
    for (int ch = 0x21; ch < 0x21 + 40; ++ch)
        first.push_back(static_cast<char>(ch));
    ASSERT_TRUE(Request(*font, first));
    EXPECT_EQ(g_Rebuilds, 0);

    // A later frame: 600 distinct characters do not fit 256 x 256 at 32 px.
    SetFontFrameCountWithoutTimeManager(2);
    UTF16String many;
    std::string utf8;
    for (int ch = 0x100; ch < 0x100 + 600; ++ch)
    {
        // Each code is below the surrogate range, so one unit is a whole character and survives
        // the way through UTF-8 and back.
        const UInt16 unit = static_cast<UInt16>(ch);
        utf8 += UTF16String(&unit, 1).ToUTF8();
    }
    many.AssignUTF8(utf8);
    ASSERT_TRUE(font->CacheFontForText(many.data(), many.length(), 0, 0, FormatChanges(kMemTempAlloc)));
    // The area is compared, so growth of either side counts.
    EXPECT_GT(font->GetTextureWidth() * font->GetTextureHeight(), 256 * 256);
    // Rebuilding and growing within one request give a single notice.
    EXPECT_EQ(g_Rebuilds, 1);
    // The earlier frame's characters went with the rebuild; this frame's are all in.
    EXPECT_FALSE(font->HasCharacterInTexture('!', 0, 0));
    for (int i = 0; i < many.length(); ++i)
        ASSERT_TRUE(font->HasCharacterInTexture(many[i], 0, 0)) << i;
    SetFontTextureRebuiltCallback(nullptr);
    DestroyFont(font);
}

TEST(DynamicFont, ARebuildFlushesTheTextMeshCache)
{
    Font* font = MakeDynamicFont(kDejaVuSans, 32);
    // Puts a mesh made with this font into the cache, so that there is something to flush.
    TextMeshGenerator::Get(UTF16String("cached"), font, 0, 0, 0, 4, 1, true, false, ColorRGBA32(255, 255, 255, 255),
                           0, 0);
    // At least one and not exactly one, because the cache is shared and may hold meshes from
    // elsewhere.
    ASSERT_GE(TextMeshGenerator::GetCacheSize(), 1);
    ASSERT_TRUE(font->ResetCachedTexture());
    std::string utf8;
    for (int ch = 0x100; ch < 0x100 + 300; ++ch)
    {
        const UInt16 unit = static_cast<UInt16>(ch);
        utf8 += UTF16String(&unit, 1).ToUTF8();
    }
    // Three hundred new characters at 48 pixels outgrow the texture, which is what brings on the
    // rebuild.
    ASSERT_TRUE(Request(*font, utf8, 48));
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 0);
    DestroyFont(font);
}

TEST(DynamicFont, GlyphsLargerThanTheTextureLimitAreMissingWithOneWarning)
{
    testsupport::LogCapture log;
    Font* font = MakeDynamicFont(kDejaVuSans, 16);
    // The tag sets 100000 for A and B alone; C after the closing tag is back at the font's own
    // size.
    const UTF16String text("<size=100000>AB</size>C");
    FormatChanges changes(kMemTempAlloc);
    ParseRichText(text.data(), text.length(), 1.0f, changes);
    // The request still succeeds: an impossible size leaves its characters out without failing the
    // rest of the text.
    ASSERT_TRUE(font->CacheFontForText(text.data(), text.length(), 0, 0, changes));
    EXPECT_FALSE(font->HasCharacterInTexture('A', 100000, 0));
    EXPECT_TRUE(font->HasCharacterInTexture('C', 0, 0));
    // The texture must not grow for glyphs that could never fit.
    EXPECT_EQ(font->GetTextureWidth(), 256);
    int warnings = 0;
    for (const testsupport::LoggedEntry& entry : log.Entries())
        warnings += entry.message.find("larger than the font texture allows") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    DestroyFont(font);
}

TEST(DynamicFont, ACharacterNoFaceHasIsEnteredOnce)
{
    Font* font = MakeDynamicFont(kDejaVuSans, 16, 0, {"No Such Family"});
    // U+0378 is unassigned: no face has it.
    const UInt16 missing = 0x378;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(font->CacheFontForText(&missing, 1, 0, 0, FormatChanges(kMemTempAlloc)));
    // The first request leaves an empty record of width 0, and the next two find it instead of
    // adding another.
    EXPECT_EQ(font->GetCharacterRects().size(), 1u);
    EXPECT_FLOAT_EQ(font->GetCharacterWidth(missing, 0, 0), 0.0f);
    DestroyFont(font);
}

namespace
{
/// The font file with every outline of at least 29 bytes replaced by one
/// triangle 32,000 units across (4,687 pixels at 300): a spoiled glyph table
/// whose glyphs fit no texture. The empty ones (the space) stay.
std::vector<char> WithOversizedGlyphs(std::vector<char> bytes)
{
    // Font files store numbers with the high byte first. The cast to UInt8 keeps a byte of 0x80 or
    // more from turning negative and spoiling the sum.
    auto read16 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<UInt8>(bytes[at]) << 8 | static_cast<UInt8>(bytes[at + 1]));
    };
    auto read32 = [&](size_t at) { return read16(at) << 16 | read16(at + 2); };
    // Searches the table directory: 16-byte records from byte 12, with the name first and the
    // table's offset 8 bytes in. An absent table gives 0.
    auto table = [&](const char* tag) {
        for (uint32_t i = 0; i < read16(4); ++i)
            if (std::string(bytes.data() + 12 + 16 * i, 4) == tag)
                return read32(12 + 16 * i + 8);
        return 0u;
    };
    const uint32_t glyf = table("glyf"), loca = table("loca");
    const bool longOffsets = read16(table("head") + 50) != 0;
    const uint32_t glyphs = read16(table("maxp") + 4);
    // Short offsets are stored halved, so a stored 50 means byte 100. Asking for the offset one
    // past the last glyph is valid, as the list has one entry more than there are glyphs.
    auto offset = [&](uint32_t glyph) { return longOffsets ? read32(loca + 4 * glyph) : 2 * read16(loca + 2 * glyph); };
    // One contour of three on-curve points, every coordinate a 16-bit delta.
    const int16_t triangle[] = {1, -30000, -30000, 2000, 2000, 2, 0};
    const uint8_t flags[] = {1, 1, 1};
    // Three x steps, then three y steps, each from the point before: (-30000, -30000), (2000,
    // -30000), (2000, 2000).
    const int16_t deltas[] = {-30000, 32000, 0, -30000, 0, 32000};
    for (uint32_t glyph = 0; glyph < glyphs; ++glyph)
    {
        size_t at = glyf + offset(glyph);
        // The new outline takes 14 + 3 + 12 = 29 bytes. A shorter one is skipped, since writing
        // there would run into the next glyph; the offsets stay as they are, so nothing may move.
        if (glyf + offset(glyph + 1) < at + 29)
            continue;
        auto put16 = [&](int16_t value) {
            // Going through uint16_t makes the shift work on the bit pattern: -30000 is 0x8ad0 and
            // is written as 8a, d0.
            bytes[at++] = static_cast<char>(static_cast<uint16_t>(value) >> 8);
            bytes[at++] = static_cast<char>(value & 0xff);
        };
        for (int16_t value : triangle)
            put16(value);
        for (uint8_t flag : flags)
            bytes[at++] = static_cast<char>(flag);
        for (int16_t value : deltas)
            put16(value);
    }
    return bytes;
}

// The range must stay below the surrogates at 0xd800, as each code becomes a single unit. A first
// of 0x20 and a count of 95 run from the space to '~'.
std::string Characters(int first, int count)
{
    std::string utf8;
    for (int ch = first; ch < first + count; ++ch)
    {
        const UInt16 unit = static_cast<UInt16>(ch);
        utf8 += UTF16String(&unit, 1).ToUTF8();
    }
    return utf8;
}
} // namespace

TEST(DynamicFont, ATextTheTextureCannotHoldRebuildsOnceAFrameReportsOnceAndDrawsWhatFits)
{
    testsupport::LogCapture log;
    SetFontTextureRebuiltCallback(&CountRebuild);
    g_Rebuilds = 0;
    SetFontFrameCountWithoutTimeManager(100);
    Font* font = MakeDynamicFont(kDejaVuSans, 16);
    // A text mesh: a rebuild of the font's texture remakes it, and so asks for its characters again.
    const std::string text = Characters(0x100, 500);
    TextMesh* mesh = ProduceObject<TextMesh>();
    mesh->Reset();
    mesh->SetFontSize(300);
    mesh->SetFont(PPtr<Object>(font));
    // Taken after size and font are set, so that only rebuilds caused by SetText enter the
    // difference.
    const int before = mesh->GetRebuildCount();
    mesh->SetText(text);
    EXPECT_EQ(g_Rebuilds, 1);
    EXPECT_EQ(mesh->GetRebuildCount() - before, 2) << "the text's own and the font rebuild's";
    // Counts over the whole log at each call, so a later result of 1 means that nothing was added
    // since the first report.
    auto reports = [&] {
        int count = 0;
        for (const testsupport::LoggedEntry& entry : log.Entries())
            count += entry.message.find("Failed to generate dynamic font texture") != std::string::npos;
        return count;
    };
    EXPECT_EQ(reports(), 1);
    const UTF16String units(text);
    int held = 0;
    // Some characters are in and some are not: the failed request keeps what it could place.
    for (int i = 0; i < units.length(); ++i)
        held += font->HasCharacterInTexture(units[i], 300, 0);
    EXPECT_GT(held, 100) << "what fits is drawn";
    EXPECT_LT(held, units.length());
    // Both sides stand at the limit, so the failure comes only after growth is used up.
    EXPECT_EQ(font->GetTextureWidth(), Font::GetTextureSizeLimit());
    EXPECT_EQ(font->GetTextureHeight(), Font::GetTextureSizeLimit());

    // The same frame asks again without a rebuild; a later frame may rebuild once more, silently.
    EXPECT_FALSE(Request(*font, text, 300));
    EXPECT_EQ(g_Rebuilds, 1);
    SetFontFrameCountWithoutTimeManager(101);
    EXPECT_FALSE(Request(*font, text, 300));
    EXPECT_LE(g_Rebuilds, 2);
    EXPECT_EQ(reports(), 1);

    SetFontTextureRebuiltCallback(nullptr);
    // The mesh goes first, as it refers to the font.
    DestroyObjectAndFree(mesh);
    DestroyFont(font);
}

TEST(DynamicFont, OutlinesLargerThanAnyTextureAreEnteredEmptyWithoutARebuild)
{
    SetFontTextureRebuiltCallback(&CountRebuild);
    g_Rebuilds = 0;
    Font* font = MakeDynamicFontOfBytes(WithOversizedGlyphs(ReadDebianFont(kDejaVuSans)), 16);
    // At 300 pixels every spoiled outline is 4,687 across; the space is whole.
    ASSERT_TRUE(Request(*font, Characters(0x20, 95), 300));
    for (int ch : {'A', '~'})
    {
        const CharacterInfo* entry = Entry(*font, ch, 300);
        // Unlike the characters of a size that is too large, these do have records, with no area
        // in the quad or the texture.
        ASSERT_NE(entry, nullptr) << ch;
        EXPECT_EQ(entry->vert.width, 0.0f) << ch;
        EXPECT_EQ(entry->uv.width, 0.0f) << ch;
    }
    ASSERT_NE(Entry(*font, ' ', 300), nullptr);
    EXPECT_GT(Entry(*font, ' ', 300)->width, 0.0f);
    // Neither a rebuild nor growth could make room, so neither may be tried.
    EXPECT_EQ(g_Rebuilds, 0);
    EXPECT_EQ(font->GetTextureWidth(), 256);
    SetFontTextureRebuiltCallback(nullptr);
    DestroyFont(font);
}

TEST(DynamicFont, PaddingAndSpacingOutOfRangeNeitherOverflowNorLayCellsOverEachOther)
{
    // A font file's padding and spacing, as read: below zero they count as
    // zero, so no cell covers another; past the font's size as its size, so
    // the sums stay in range and the texture holds the characters without
    // growing to its limit.
    struct Case
    {
        int padding, spacing;
    };
    // Twice 1174405120 and the largest int plus 1 both leave the int range. The last pair is an
    // ordinary one that must come through the same checks.
    const Case cases[] = {
        {1174405120, 1}, {1, std::numeric_limits<int>::max()}, {std::numeric_limits<int>::min(), 1}, {-40, -40}, {2, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "padding " << c.padding << ", spacing " << c.spacing);
        testsupport::LogCapture log;
        SetFontFrameCountWithoutTimeManager(200);
        Font* font = MakeDynamicFont(kDejaVuSans, 16);
        // Both are set before the first request, so every cell is laid out with them.
        font->SetCharacterPadding(c.padding);
        font->SetCharacterSpacing(c.spacing);
        const std::string text = "ABCDEFGHijkl";
        EXPECT_TRUE(Request(*font, text));
        std::vector<Rectf> cells;
        for (char ch : text)
        {
            const CharacterInfo* info = Entry(*font, ch);
            ASSERT_NE(info, nullptr) << ch;
            const float w = static_cast<float>(font->GetTextureWidth()), h = static_cast<float>(font->GetTextureHeight());
            // The uv height is negative, so y plus height is the lower edge. With y 0.5 and height
            // -0.25 in a texture 256 high, the cell starts at 64 and is 64 high. The overlap test
            // below needs such positive sizes.
            cells.emplace_back(info->uv.x * w, (info->uv.y + info->uv.height) * h, info->uv.width * w, -info->uv.height * h);
            EXPECT_GT(cells.back().width, 0.0f) << ch;
            EXPECT_GT(cells.back().height, 0.0f) << ch;
        }
        int reports = 0;
        for (const testsupport::LoggedEntry& entry : log.Entries())
            reports += entry.message.find("Failed to generate dynamic font texture") != std::string::npos;
        EXPECT_EQ(reports, 0);
        EXPECT_LT(font->GetTextureWidth(), Font::GetTextureSizeLimit());
        for (size_t i = 0; i < cells.size(); ++i)
        {
            // Starting past i compares each pair once and no cell with itself: 66 pairs for the 12
            // characters.
            for (size_t j = i + 1; j < cells.size(); ++j)
            {
                const Rectf& a = cells[i];
                const Rectf& b = cells[j];
                // The comparisons are strict, so cells that merely touch pass: one ending at 10
                // does not overlap one starting at 10.
                EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
                    << text[i] << " over " << text[j];
            }
        }
        DestroyFont(font);
    }
}
