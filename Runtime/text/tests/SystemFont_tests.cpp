// The system fonts: the built-in catalogue per band of system versions, the
// font folder's stand-in (every link's target read with its expected family),
// the folder listing, and characters a font lacks found through the system
// fonts, byte-equal to FreeType's own drawing of the file that stands in.

#include "Host/SystemFonts/HostSystemFonts.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/text/freetype/FontFileInfo.h"
#include "Runtime/text/freetype/FreeTypeGlue.h"
#include "Runtime/text/systemfonts/SystemFontCatalogue.h"
#include "Runtime/text/systemfonts/SystemFontLookup.h"
#include "Runtime/text/tests/GlyphReferenceOutput.h"
#include "Runtime/text/tests/TextTestSupport.h"
#include "Runtime/text/unicode/UTF16String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>

namespace
{
/// Starts the system font lists over for a band; restores 8.0 on exit.
struct BandScope
{
    explicit BandScope(SystemFontBand band) { Reset(band); }
    // Goes back to 8.0, not to the band that was set before, so these scopes must follow one
    // another and not nest.
    ~BandScope() { Reset(kSystemFontBand80); }
    static void Reset(SystemFontBand band)
    {
        // The band comes first, so that the lists created at the end are made under it. The old
        // index and lists are dropped in between, or answers found under the previous band could
        // remain.
        SetSystemFontBand(band);
        ForgetSystemFontIndex();
        DestroySystemFontLists();
        CreateSystemFontLists();
    }
};

// The fill takes its band from a global setting, so that is switched for the call and put back
// afterwards. The catalogue has to start empty, since a filled one is not filled again.
SystemFontCatalogue Filled(SystemFontBand band)
{
    const SystemFontBand before = GetSystemFontBand();
    SetSystemFontBand(band);
    SystemFontCatalogue catalogue;
    FillSystemFontCatalogue(catalogue);
    SetSystemFontBand(before);
    return catalogue;
}

// The catalogue maps a file's key to a second map, from face index to that face's row; this adds
// up the sizes of the inner maps.
size_t FaceCount(const SystemFontCatalogue& catalogue)
{
    size_t faces = 0;
    for (const auto& file : catalogue)
        faces += file.second.size();
    return faces;
}

// The pointer leads into the catalogue passed in, so it must not outlive it. A missing key and a
// missing face both give null.
const SystemFontFaceInfo* Row(const SystemFontCatalogue& catalogue, const char* key, int face)
{
    const auto file = catalogue.find(key);
    if (file == catalogue.end())
        return nullptr;
    const auto row = file->second.find(face);
    return row == file->second.end() ? nullptr : &row->second;
}

// Takes the highest face index plus one, so faces 0 and 1 give 2. That equals the number of faces
// only while the indices run without a gap, which EachListHasItsKeysAndFaces checks. A key that is
// not listed gives 0.
int KeyFaceCount(const SystemFontCatalogue& catalogue, const char* key)
{
    const auto file = catalogue.find(key);
    return file == catalogue.end() ? 0 : file->second.rbegin()->first + 1;
}

// kSystemFontBandNone is left out because its catalogue is empty and has no rows to look for.
constexpr SystemFontBand kBands[] = {kSystemFontBand42, kSystemFontBand50, kSystemFontBand60, kSystemFontBand70,
                                     kSystemFontBand80};

/// Which bands of kBands a row is in, by the lists' names.
struct TellingRow
{
    std::vector<SystemFontBand> bands;
    const char* key;
    int face;
    const char* family;
    const char* style;
    int styleFlags;
    int faceFlags;
};

// For rows expected in every band of kBands. It copies that array, so it has to stay below it.
const std::vector<SystemFontBand> kAll(std::begin(kBands), std::end(kBands));
} // namespace

// The flags run from the oldest version to the newest, and the newest one set decides the band.
// Without the first flag, as here with none set, there is no catalogue.
TEST(SystemFontCatalogue, BandsFollowTheVersionFlags)
{
    EXPECT_EQ(SystemFontBandForVersionFlags(true, true, true, true, true), kSystemFontBand80);
    EXPECT_EQ(SystemFontBandForVersionFlags(true, true, true, true, false), kSystemFontBand70);
    EXPECT_EQ(SystemFontBandForVersionFlags(true, true, true, false, false), kSystemFontBand60);
    EXPECT_EQ(SystemFontBandForVersionFlags(true, true, false, false, false), kSystemFontBand50);
    // 4.3 has the 4.2 flag only; 4.1 none.
    EXPECT_EQ(SystemFontBandForVersionFlags(true, false, false, false, false), kSystemFontBand42);
    EXPECT_EQ(SystemFontBandForVersionFlags(false, false, false, false, false), kSystemFontBandNone);
}

TEST(SystemFontCatalogue, EachListHasItsKeysAndFaces)
{
    // keys counts the files in a list and faces the rows over all of them, so a row lost from a
    // file with several faces shows up in the second number alone. The band without a catalogue
    // must give 0 for both.
    const struct
    {
        SystemFontBand band;
        size_t keys, faces;
    } cases[] = {{kSystemFontBand80, 123, 297}, {kSystemFontBand70, 119, 301}, {kSystemFontBand60, 96, 221},
                 {kSystemFontBand50, 95, 187},  {kSystemFontBand42, 88, 174},  {kSystemFontBandNone, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.band));
        const SystemFontCatalogue catalogue = Filled(c.band);
        EXPECT_EQ(catalogue.size(), c.keys);
        EXPECT_EQ(FaceCount(catalogue), c.faces);
        for (const auto& file : catalogue)
        {
            // Face indices run from 0 without a gap; every row is scalable.
            int expected = 0;
            // The inner map iterates in order of index, so a plain counter finds a gap or a list
            // that does not start at 0. KeyFaceCount relies on this.
            for (const auto& face : file.second)
            {
                EXPECT_EQ(face.first, expected++) << file.first;
                EXPECT_NE(face.second.faceFlags & 1, 0) << file.first;
                EXPECT_NE(face.second.familyName, nullptr);
            }
        }
    }
}

// Each row must be found with exactly these values in the bands it names and must not appear with
// them in the others. One key may take several rows: AppleColorEmoji has 2073 in the 4.2 list and
// 2105 in the 5.0 list.
TEST(SystemFontCatalogue, TellingRowsHoldInTheirListsOnly)
{
    const std::vector<TellingRow> rows = {
        {{kSystemFontBand50, kSystemFontBand60, kSystemFontBand70, kSystemFontBand80},
         "AcademyEngraved", 0, "Academy Engraved LET", "Plain", 0, 2073},
        {{kSystemFontBand70, kSystemFontBand80}, "AlNile", 0, "Al Nile", "Regular", 0, 2073},
        {{kSystemFontBand70, kSystemFontBand80}, "AlNile", 1, "Al Nile", "Bold", 2, 2073},
        {{kSystemFontBand42}, "AppleColorEmoji", 0, "Apple Color Emoji", "Regular", 0, 2073},
        {{kSystemFontBand50}, "AppleColorEmoji", 0, "Apple Color Emoji", "Regular", 0, 2105},
        {{kSystemFontBand60, kSystemFontBand70, kSystemFontBand80}, "AppleColorEmoji@2x", 0, "Apple Color Emoji",
         "Regular", 0, 2105},
        {{kSystemFontBand42}, "AppleGothic", 0, "AppleGothic", "Regular", 0, 2105},
        {{kSystemFontBand50, kSystemFontBand60, kSystemFontBand70, kSystemFontBand80}, "AppleGothic", 0,
         "AppleGothic", "Regular", 0, 537},
        {kAll, "GeorgiaBoldItalic", 0, "Georgia", "Bold Italic", 3, 2073},
        {kAll, "CourierNew", 0, "Courier New", "Regular", 0, 2079},
        {{kSystemFontBand80}, "AppleSDGothicNeo-Bold", 0, "Apple SD Gothic Neo", "Bold", 0, 57},
        {{kSystemFontBand80}, "Kohinoor", 0, "Kohinoor Devanagari", "Book", 0, 601},
        {kAll, "Fallback", 0, ".PhoneFallback", "Regular", 0, 2073},
        {{kSystemFontBand42, kSystemFontBand50, kSystemFontBand60, kSystemFontBand70}, "PhoneKeyCaps", 0,
         ".PhoneKeyCaps", "Regular", 2, 2137},
        {{kSystemFontBand80}, "PhoneKeyCaps", 0, ".PhoneKeyCaps", "Regular", 0, 2137},
        {{kSystemFontBand42}, "_PO_HiraginoMinchoProNW6", 0, "Hiragino Mincho ProN", "W6", 2, 57},
        {{kSystemFontBand42}, "STHeiti-Light", 0, "Heiti TC", "Light", 0, 2075},
        {{kSystemFontBand50, kSystemFontBand60, kSystemFontBand80}, "STHeiti-Light", 0, "Heiti TC", "Light", 0, 2105},
        {{kSystemFontBand70}, "STHeiti-Light", 0, ".HeitiUI TC", "Light", 0, 2105},
        {{kSystemFontBand70, kSystemFontBand80}, "_H_HelveticaNeueInterface", 0, ".Helvetica Neue Interface",
         "Regular", 0, 2137},
        {{kSystemFontBand70, kSystemFontBand80}, "_H_HelveticaNeueInterface", 1, ".Helvetica Neue Interface",
         "Regular", 0, 2137},
        {{kSystemFontBand70, kSystemFontBand80}, "Savoye", 1, ".Savoye LET CC.", "Plain", 0, 2073},
        {{kSystemFontBand42, kSystemFontBand60, kSystemFontBand70, kSystemFontBand80}, "_H_ChalkboardSE", 2,
         "Chalkboard SE", "Bold", 0, 2137},
        // A row the rule makes: the key's words, "Regular", no flags, 2073.
        {kAll, "Arial", 0, "Arial", "Regular", 0, 2073},
    };
    for (const SystemFontBand band : kBands)
    {
        // Filled once per band and shared by all the rows, as the rows only read it.
        const SystemFontCatalogue catalogue = Filled(band);
        for (const TellingRow& row : rows)
        {
            SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.face) + " band " +
                         std::to_string(static_cast<int>(band)));
            const SystemFontFaceInfo* found = Row(catalogue, row.key, row.face);
            const bool inBand = std::find(row.bands.begin(), row.bands.end(), band) != row.bands.end();
            if (!inBand)
            {
                // Another list may hold the key with other values.
                if (found != nullptr)
                {
                    // The check fails only when all four values agree. PhoneKeyCaps in the 8.0
                    // list differs from the row of the older bands in its style flags alone, 0
                    // against 2, and that is enough to pass.
                    EXPECT_FALSE(std::string(found->familyName) == row.family &&
                                 std::string(found->styleName) == row.style && found->styleFlags == row.styleFlags &&
                                 found->faceFlags == row.faceFlags);
                }
                continue;
            }
            // This must be an ASSERT, since the lines below read through the pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found->familyName, row.family);
            EXPECT_STREQ(found->styleName, row.style);
            EXPECT_EQ(found->styleFlags, row.styleFlags);
            EXPECT_EQ(found->faceFlags, row.faceFlags);
        }
    }
}

// Fills all five lists side by side, which works because Filled returns a catalogue of its own and
// puts the band back each time.
TEST(SystemFontCatalogue, KeysAndFaceCountsThatDifferBetweenLists)
{
    const SystemFontCatalogue v80 = Filled(kSystemFontBand80), v70 = Filled(kSystemFontBand70),
                              v60 = Filled(kSystemFontBand60), v50 = Filled(kSystemFontBand50),
                              v42 = Filled(kSystemFontBand42);
    EXPECT_EQ(KeyFaceCount(v80, "AlNile"), 2);
    // A count of 0 means that the key itself is not in the list.
    EXPECT_EQ(KeyFaceCount(v60, "AlNile"), 0);
    EXPECT_EQ(KeyFaceCount(v70, "STHeiti-Light"), 10);
    const SystemFontFaceInfo* neue = Row(v70, "_H_HelveticaNeue", 11);
    // Index 11 is past the end of a shorter face list, where Row would give null, so the test
    // stops here before reading the names.
    ASSERT_NE(neue, nullptr);
    EXPECT_STREQ(neue->familyName, ".Helvetica Neue Interface");
    EXPECT_STREQ(neue->styleName, "Bold");
    EXPECT_EQ(neue->styleFlags, 2);
    EXPECT_EQ(KeyFaceCount(v42, "_PO_Papyrus"), 2);
    for (const SystemFontCatalogue* catalogue : {&v80, &v70, &v60, &v50, &v42})
    {
        // Case-sensitive keys; "Arial" has one face.
        EXPECT_EQ(catalogue->count("arial"), 0u);
        EXPECT_EQ(KeyFaceCount(*catalogue, "Arial"), 1);
        EXPECT_EQ(Row(*catalogue, "Arial", 1), nullptr);
    }
    // The emoji font changes its key between these two lists: 5.0 has the plain name and 6.0 the
    // one with @2x, so neither key may turn up in the other's list.
    EXPECT_EQ(v50.count("AppleColorEmoji@2x"), 0u);
    EXPECT_EQ(v60.count("AppleColorEmoji"), 0u);
    EXPECT_EQ(KeyFaceCount(v42, "_H_HelveticaNeueExtras"), 8);
    EXPECT_EQ(KeyFaceCount(v70, "_H_HelveticaNeueExtras"), 2);
    EXPECT_EQ(KeyFaceCount(v80, "_H_HelveticaNeueExtras"), 3);

    // A filled catalogue is left alone by a second fill, whatever the band.
    SystemFontCatalogue catalogue = v80;
    // The 4.2 list has 88 keys and the copied 8.0 one 123, so a refill from scratch would show in
    // the size. No BandScope is at work here, so the band is set back by hand two lines down.
    SetSystemFontBand(kSystemFontBand42);
    FillSystemFontCatalogue(catalogue);
    SetSystemFontBand(kSystemFontBand80);
    EXPECT_EQ(catalogue.size(), 123u);
}

TEST(SystemFontLookup, CataloguedFilesAreNotOpenedAndOthersAreReadThroughFreeType)
{
    {
        // Both halves have a block of their own, so that this scope has gone back to 8.0 before
        // the next one sets its band.
        BandScope scope(kSystemFontBand80);
        // The folder does not exist, so the answer can come only from the catalogue, whose key is
        // the file name without its extension.
        const FontFaceInfo arial = GetFontFaceInfo("/nowhere/Arial.ttf", 0);
        EXPECT_TRUE(arial.found);
        EXPECT_EQ(arial.familyName, "Arial");
        EXPECT_EQ(arial.faceCount, 1);
        // A catalogued file without the face: missing, and not read.
        const FontFaceInfo second = GetFontFaceInfo("/nowhere/Arial.ttf", 1);
        // The face is missing but the count still tells how many the file has, so a caller can
        // tell a wrong index from an unknown file.
        EXPECT_FALSE(second.found);
        EXPECT_EQ(second.faceCount, 1);
        // A file the catalogue does not list is read.
        const FontFaceInfo dejavu = GetFontFaceInfo(DebianFontPath("truetype/dejavu/DejaVuSans.ttf"), 0);
        EXPECT_TRUE(dejavu.found);
        EXPECT_EQ(dejavu.familyName, "DejaVu Sans");
    }
    {
        BandScope scope(kSystemFontBandNone);
        const std::string folder = HostSystemFonts::GetSystemFontFolder();
        // Without a catalogue the same file name is opened for real, and the family is that of the
        // font standing in for it: Liberation Sans, not Arial.
        const FontFaceInfo arial = GetFontFaceInfo(JoinPath(folder, "Arial.ttf"), 0);
        EXPECT_TRUE(arial.found);
        EXPECT_EQ(arial.familyName, "Liberation Sans");
        // The path that was found above under the 8.0 catalogue now fails, because there is no
        // file to read.
        EXPECT_FALSE(GetFontFaceInfo("/nowhere/Arial.ttf", 0).found);
    }
}

TEST(SystemFontLookup, TheFolderListsFontFilesInAnyCaseAndNothingWhenUnreadable)
{
    testsupport::TempFolder temp;
    const std::string& folder = temp.Path();
    // The last extension decides, in any case, so e.ttf.bak is left out. The contents are not
    // fonts, which shows that listing does not depend on reading them.
    for (const char* name : {"B.TTF", "a.ttc", "c.Otf", "d.dfont", "notes.txt", "e.ttf.bak"})
        testsupport::WriteText(JoinPath(folder, name), "x");
    // The variable belongs to the whole process and replaces the usual font folder until it is
    // unset at the end of the test.
    setenv("VELTO_SYSTEM_FONTS", folder.c_str(), 1);
    std::vector<std::string> paths;
    GetFontPaths(paths);
    // The order is compared as well: B.TTF comes before a.ttc, as capitals sort before small
    // letters by byte value.
    EXPECT_EQ(paths, (std::vector<std::string>{JoinPath(folder, "B.TTF"), JoinPath(folder, "a.ttc"),
                                               JoinPath(folder, "c.Otf"), JoinPath(folder, "d.dfont")}));
    setenv("VELTO_SYSTEM_FONTS", JoinPath(folder, "missing").c_str(), 1);
    GetFontPaths(paths);
    // The vector still held the four paths of the first call, so this also shows that the list is
    // emptied when the folder cannot be read.
    EXPECT_TRUE(paths.empty());
    unsetenv("VELTO_SYSTEM_FONTS");
}

TEST(SystemFontFolder, EveryLinkReadsWithTheFamilyTheTableExpects)
{
    int count = 0;
    const HostSystemFonts::SystemFontFile* files = HostSystemFonts::GetSystemFontFiles(count);
    // Changes together with the table: an entry added to or removed from it needs a new count
    // here.
    ASSERT_EQ(count, 26);
    const std::string folder = HostSystemFonts::GetSystemFontFolder();
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE(files[i].name);
        // The target is read before the link, so that a font missing from the machine stops the
        // test here, while a bad link is reported below and the loop goes on to the next entry.
        const FontFaceInfo target =
            ReadFontFileFaceInfo(JoinPath(HostSystemFonts::kDebianFontRoot, files[i].debianFile), 0);
        ASSERT_TRUE(target.found);
        EXPECT_EQ(target.familyName, files[i].family);
        // The build's folder links the phone's name to it.
        const FontFaceInfo link = ReadFontFileFaceInfo(JoinPath(folder, files[i].name), 0);
        EXPECT_TRUE(link.found);
        EXPECT_EQ(link.familyName, files[i].family);
    }
}

namespace
{
/// Requests the text in the font at size 16 and compares every character
/// with the reference program over referenceFile.
void ExpectGlyphsFrom(Font& font, const std::string& utf8, const char* referenceFile)
{
    // A failed ASSERT leaves this helper but not the calling test, which therefore still destroys
    // its font. Size 16, mode 0 and style 0 must match how the callers make their fonts, or the
    // bytes would differ.
    std::vector<ReferenceGlyph> reference;
    ASSERT_TRUE(RunGlyphReference(DebianFontPath(referenceFile), 16, 0, 0, utf8, reference));
    const UTF16String units(utf8);
    // The characters have to be requested before they are cut out, as this call is what puts them
    // into the texture.
    ASSERT_TRUE(font.CacheFontForText(units.data(), units.length(), 16, 0, FormatChanges(kMemTempAlloc)));
    for (const ReferenceGlyph& expected : reference)
    {
        SCOPED_TRACE(expected.code);
        CutGlyph cut;
        ASSERT_TRUE(CutGlyphFromTexture(font, expected.code, 16, 0, cut));
        EXPECT_EQ(cut.width, expected.width);
        EXPECT_EQ(cut.rows, expected.rows);
        // The top is not compared here: CutGlyphFromTexture works it out with the ascent of the
        // font that was asked, which need not be the file that drew the glyph.
        EXPECT_EQ(cut.left, expected.left);
        EXPECT_EQ(cut.advance, expected.advance);
        EXPECT_EQ(cut.bytes, expected.bytes);
    }
}
} // namespace

TEST(SystemFontFallback, AFontWithoutDataDrawsItsNamedSystemFont)
{
    // Declared before the font, so the lists are started over only after the font has been
    // destroyed.
    BandScope scope(kSystemFontBand80);
    // With no file given, the name is all the font has to go by. The 8.0 catalogue is what ties
    // Verdana to its file, and the glyphs must be those of the DejaVu Sans file standing in for
    // it.
    Font* verdana = MakeDynamicFont(nullptr, 16, 0, {"Verdana"});
    ExpectGlyphsFrom(*verdana, "Ag", "truetype/dejavu/DejaVuSans.ttf");
    DestroyFont(verdana);
}

TEST(SystemFontFallback, ACharacterTheFontLacksComesFromTheLastResortFont)
{
    BandScope scope(kSystemFontBand80);
    Font* arial = MakeDynamicFont("truetype/liberation2/LiberationSans-Regular.ttf", 16, 0, {"Arial"});
    ExpectGlyphsFrom(*arial, "\xe2\x98\x83", "truetype/dejavu/DejaVuSans.ttf");
    DestroyFont(arial);
}

TEST(SystemFontFallback, WithoutACatalogueTheFilesCarryTheirOwnFamiliesAndVerdanaIsNotFound)
{
    BandScope scope(kSystemFontBandNone);
    Font* verdana = MakeDynamicFont(nullptr, 16, 0, {"Verdana"});
    const UTF16String units("Ag");
    // The result is not checked, because either outcome is allowed; what matters is that nothing
    // visible is drawn, which the loop looks at.
    verdana->CacheFontForText(units.data(), units.length(), 16, 0, FormatChanges(kMemTempAlloc));
    for (int ch : {'A', 'g'})
    {
        CutGlyph cut;
        // A character may have no entry in the texture or one without area. Both count as not
        // drawn, so only an entry that was found has its size checked.
        if (CutGlyphFromTexture(*verdana, ch, 16, 0, cut))
        {
            EXPECT_EQ(cut.width * cut.rows, 0) << ch;
        }
    }
    DestroyFont(verdana);
    // Under its own family the same file is found.
    Font* dejavu = MakeDynamicFont(nullptr, 16, 0, {"DejaVu Sans"});
    // Shows that the miss above came from the name and not from the file: the same two letters now
    // match DejaVu Sans byte for byte.
    ExpectGlyphsFrom(*dejavu, "Ag", "truetype/dejavu/DejaVuSans.ttf");
    DestroyFont(dejavu);
}
