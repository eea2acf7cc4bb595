/*
 * Loads a font file's bytes into a Font and, when asked, turns that font into a static one with
 * its glyphs drawn into a texture. The fill step checks the entry, reads the file and stores bytes
 * and metrics; the bake step then works from those stored bytes and drops them at the end. So the
 * fill must come first, and the bake must run only where the source has a "bake" entry. Both
 * return false with a message in error when a check or a read fails.
 */
#include "DataBuilder/FontSource.h"

#include "Host/SystemFonts/HostSystemFonts.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FontFileInfo.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{
/// "32-126,160-255": decimal codes and inclusive ranges, 1 to 0xFFFF.
bool ParseCharacters(const std::string& text, std::vector<int>& codes)
{
    // Codes are appended in the order written, and overlapping ranges give repeats.
    // "32-126,160-255" yields 95 + 96 = 191 codes.
    size_t at = 0;
    while (at < text.size())
    {
        // With no comma left, find returns npos and min cuts it to the text's length, so the last
        // item runs to the end.
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, end - at);
        char* rest = nullptr;
        const long first = std::strtol(item.c_str(), &rest, 10);
        long last = first;
        // strtol leaves rest at the start when it read no digits, which rejects an empty item as
        // in "65,,66".
        if (rest == item.c_str())
            return false;
        if (*rest == '-')
        {
            const char* second = rest + 1;
            last = std::strtol(second, &rest, 10);
            if (rest == second)
                return false;
        }
        // Anything left after the number or range fails the item. The upper limit lets every code
        // fit the UInt16 text built for the bake.
        if (*rest != '\0' || first < 1 || last > 0xFFFF || last < first)
            return false;
        for (long code = first; code <= last; ++code)
            codes.push_back(static_cast<int>(code));
        // Steps past the comma; after the last item this lies beyond the text and ends the loop.
        at = end + 1;
    }
    return !codes.empty();
}
} // namespace

bool FillFontFromSource(Font& font, const nlohmann::json& entry, std::string& error)
{
    // Unknown keys are refused, so a misspelt optional "bake" is reported instead of being
    // ignored.
    for (auto key = entry.begin(); key != entry.end(); ++key)
    {
        if (key.key() != "file" && key.key() != "family" && key.key() != "bake")
        {
            error = "\"font\": unknown key \"" + key.key() + "\" (expected \"file\", \"family\" and \"bake\")";
            return false;
        }
    }
    const auto file = entry.find("file");
    const auto family = entry.find("family");
    if (file == entry.end() || !file->is_string() || file->get<std::string>().empty())
    {
        error = "\"font\": \"file\" must name a file under " + std::string(HostSystemFonts::kDebianFontRoot);
        return false;
    }
    const std::string relative = file->get<std::string>();
    // Any ".." is refused, even within a file name, as is an absolute path.
    if (relative[0] == '/' || relative.find("..") != std::string::npos)
    {
        error = "\"font\": \"file\" must be a path inside " + std::string(HostSystemFonts::kDebianFontRoot);
        return false;
    }
    if (family == entry.end() || !family->is_string())
    {
        error = "\"font\": \"family\" must give the family FreeType reads from the file";
        return false;
    }
    const std::string path = JoinPath(HostSystemFonts::kDebianFontRoot, relative);
    std::string bytes;
    if (!ReadFileToString(path, bytes) || bytes.empty())
    {
        error = "\"font\": cannot read " + path + " (is its Debian package installed?)";
        return false;
    }
    FontFaceInfo info;
    if (!ReadFontMemoryFaceInfo(bytes.data(), bytes.size(), info) || !info.found)
    {
        error = "\"font\": FreeType cannot read " + path;
        return false;
    }
    if (info.familyName != family->get<std::string>())
    {
        error = "\"font\": " + path + " is of the family \"" + info.familyName + "\", not \"" +
                family->get<std::string>() + "\"";
        return false;
    }
    float ascent = 0.0f, lineSpacing = 0.0f;
    // The metrics depend on the font's size, so m_FontSize must already be set from the other
    // fields when this runs.
    if (font.GetFontSize() <= 0 ||
        !ReadFontMemoryMetrics(bytes.data(), bytes.size(), font.GetFontSize(), ascent, lineSpacing))
    {
        error = "\"font\": the font needs an m_FontSize above 0 to read its metrics";
        return false;
    }
    // The font is changed only from here on, after every check has passed, so a failed fill leaves
    // it as it was.
    font.GetFontData().assign(bytes.begin(), bytes.end());
    font.SetAscent(ascent);
    font.SetRawLineSpacing(lineSpacing);
    font.SetConvertCase(kDynamicFontConvertCase);
    return true;
}

bool FontSourceBakes(const nlohmann::json& entry)
{
    return entry.is_object() && entry.contains("bake");
}

bool BakeFontFromSource(Font& font, const nlohmann::json& entry, std::string& error)
{
    // The entry must have "bake", as FontSourceBakes tells: operator[] on a const json may not be
    // used with a missing key.
    const nlohmann::json& bake = entry["bake"];
    const auto size = bake.find("size"), mode = bake.find("mode"), characters = bake.find("characters");
    // Exactly three members, with all three names found, leaves no room for an unknown key.
    if (!bake.is_object() || bake.size() != 3 || size == bake.end() || mode == bake.end() ||
        characters == bake.end())
    {
        error = "\"font\": \"bake\" takes \"size\", \"mode\" and \"characters\"";
        return false;
    }
    if (!size->is_number_integer() || size->get<int>() < 1 || size->get<int>() > 500)
    {
        error = "\"font\": the bake's \"size\" must be a whole number of pixels from 1 to 500";
        return false;
    }
    if (!mode->is_number_integer() || mode->get<int>() < 0 || mode->get<int>() > 3)
    {
        error = "\"font\": the bake's \"mode\" must be a rendering mode from 0 to 3";
        return false;
    }
    std::vector<int> codes;
    if (!characters->is_string() || !ParseCharacters(characters->get<std::string>(), codes))
    {
        error = "\"font\": the bake's \"characters\" must list codes and ranges such as \"32-126,160-255\"";
        return false;
    }
    // The cast gives null both for no texture and for a texture of another class, so one check
    // covers both.
    Texture2D* texture = dynamic_cast<Texture2D*>(font.GetTexture());
    if (texture == nullptr)
    {
        error = "\"font\": a baked font needs an m_Texture that is a Texture2D, its glyph atlas";
        return false;
    }

    const int pixels = size->get<int>();
    const dynamic_array<char>& bytes = font.GetFontData();
    float ascent = 0.0f, lineSpacing = 0.0f;
    std::vector<FontKerningPair> pairs;
    // Metrics and kerning are read at the bake's size, not the font's earlier m_FontSize, and
    // before the font is changed.
    if (!ReadFontMemoryMetrics(bytes.data(), bytes.size(), pixels, ascent, lineSpacing) ||
        !ReadFontMemoryKerning(bytes.data(), bytes.size(), pixels, codes, pairs))
    {
        error = "\"font\": FreeType cannot read the font at the bake's size";
        return false;
    }
    // The glyphs go in as the dynamic font draws them (without a device, into
    // the texture's pixels); then the records stand for a static font.
    font.SetFontSize(pixels);
    font.SetFontRenderingMode(mode->get<int>());
    font.SetAscent(ascent);
    font.SetRawLineSpacing(lineSpacing);
    // Only the face of the font's own bytes, under the file's family.
    const std::vector<std::string> names = font.GetFontNames();
    font.SetFontNamesUnchecked({});
    font.CloseFaces();
    font.LoadFontData();
    font.ResetCachedTexture();
    const std::vector<UInt16> text(codes.begin(), codes.end());
    if (!font.CacheFontForText(text.data(), static_cast<int>(text.size()), 0, 0, FormatChanges(kMemTempAlloc)))
    {
        error = "\"font\": the characters do not fit a font texture";
        return false;
    }
    texture->SetIsReadable(true);
    Font::KerningValues kerning;
    // Kerning is keyed by the pair of codes, so a pair listed twice keeps the last offset.
    for (const FontKerningPair& pair : pairs)
        kerning[{static_cast<UInt16>(pair.first), static_cast<UInt16>(pair.second)}] = pair.offset;
    font.CloseFaces();
    font.SetFontNamesUnchecked(names);
    font.SetKerningValues(kerning);
    font.SetConvertCase(0);
    // The bytes go last, after the metrics, the kerning and the glyphs have been made from them
    // and the faces closed.
    font.GetFontData().clear();
    font.SetCharacterInfo(dynamic_array<CharacterInfo>(font.GetCharacterRects()));
    return true;
}
