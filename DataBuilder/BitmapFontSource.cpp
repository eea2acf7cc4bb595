/*
 * Turns a "bitmapFont" entry into the serialized fields of a font MonoBehaviour. The entry, the
 * PNG's size, the glyph table, its glyphs and its kerning pairs are checked in that order, and the
 * first fault ends the work on that font. The fields are written after the last check, so a
 * refused font keeps its old ones. On the way, lengths in texels are scaled to units, y is turned
 * from down to up, and glyph rectangles become fractions of the texture.
 */
#include "DataBuilder/BitmapFontSource.h"

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/DataBuildReport.h"
#include "DataBuilder/KitSourceValues.h"

#include "Runtime/core/utilities/PathNameUtility.h"

#include <map>
#include <set>

using nlohmann::json;

namespace
{
// One font's expansion. It holds references into the file's object list, so that list must not
// grow or shrink while a context is in use.
struct FontContext
{
    DataSourceFile& file;
    DataSourceObject& object;
    bool ok = true;

    // Reports and marks the font as failed, but does not stop anything: the caller has to return.
    // Its void result allows "return context.Fail(...)" in ExpandFont.
    void Fail(const std::string& what)
    {
        ReportSourceObjectError(file, object, "bitmapFont", what);
        ok = false;
    }
};

/// Character codes are UTF-16 units, as the kit's strings hold them.
constexpr int kMaxCode = 0xFFFF;
// As many as there are codes from 0 to 0xFFFF, so a longer glyph list would have to repeat a code.
// The kerning list shares the limit.
constexpr size_t kMaxGlyphs = 65536;

// Both bounds are inclusive. A missing key, a number written as 3.0 or one out of range gives
// false and leaves out alone; the caller words the error.
bool ReadInt(const json& glyph, const char* key, int low, int high, int& out)
{
    const json::const_iterator value = glyph.find(key);
    if (value == glyph.end() || !value->is_number_integer())
        return false;
    // Compared in 64 bits before narrowing: 4294967296 cut to an int would become 0 and pass.
    const int64_t v = value->get<int64_t>();
    if (v < low || v > high)
        return false;
    out = int(v);
    return true;
}

// A missing key is no fault and gives the fallback. Unlike ReadInt, this reports the fault itself,
// so its caller only returns.
bool ReadBool(FontContext& context, const json& entry, const char* key, bool fallback, bool& out)
{
    out = fallback;
    if (!entry.contains(key))
        return true;
    if (!entry[key].is_boolean())
    {
        context.Fail(std::string("\"") + key + "\" must be true or false");
        return false;
    }
    out = entry[key].get<bool>();
    return true;
}

/// A glyph record with every field: array elements have no defaults.
json EmptyGlyph()
{
    // The start of each glyph's record, and the filler for unused codes in the array form: no area
    // and no advance.
    return {{"gradientUvs", json::array()}, {"cornerA", KitVec3(0, 0, 0)}, {"cornerB", KitVec3(0, 0, 0)},
            {"uvA", KitVec3(0, 0, 0)},       {"uvB", KitVec3(0, 0, 0)},     {"uvRotated", false},
            {"advance", 0.0f},               {"channel", 0}};
}

void ExpandFont(FontContext& context)
{
    const json& entry = context.object.bitmapFont;
    DataSourceFile& file = context.file;
    static const std::set<std::string> known = {"png", "glyphs", "material", "unitsPerTexel", "size",
                                                "kerning", "premultipliedAlpha", "dictionary"};
    // A misspelt optional key is named here instead of silently leaving its default in force.
    for (json::const_iterator key = entry.begin(); key != entry.end(); ++key)
        if (known.count(key.key()) == 0)
            return context.Fail("unknown key \"" + key.key() + "\"");
    if (context.object.className != "MonoBehaviour")
        return context.Fail("\"bitmapFont\" is only for a MonoBehaviour of the font class");

    const std::string folder = GetDirectoryPart(file.sourcePath);
    std::string png, glyphText, error;
    if (!entry.contains("png") || !entry["png"].is_string())
        return context.Fail("\"png\" must name the font's PNG beside the source");
    if (!ReadSourceFolderFile(folder, entry["png"].get<std::string>(), png, error))
        return context.Fail("the font's PNG cannot be read: " + error);
    // Only the size is taken from the PNG: it bounds the glyph rectangles and divides their
    // texture coordinates.
    int W = 0, H = 0;
    if (!ReadKitPngSize(png, W, H))
        return context.Fail("the font's PNG has no readable size");
    if (!entry.contains("glyphs") || !entry["glyphs"].is_string())
        return context.Fail("\"glyphs\" must name the glyph table beside the source");
    if (!ReadSourceFolderFile(folder, entry["glyphs"].get<std::string>(), glyphText, error))
        return context.Fail("the glyph table cannot be read: " + error);
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // next test catches both faults.
    const json table = json::parse(glyphText, nullptr, false);
    if (!table.is_object())
        return context.Fail("the glyph table is not a JSON object");

    const DataSourceObject* material = entry.contains("material") ? FindKitSourceObject(file, entry["material"]) : nullptr;
    if (material == nullptr || material->className != "Material")
        return context.Fail("\"material\" must be {\"id\": N} of a Material of this file");
    float t = 0;
    // Wrapped in a list of one because ReadKitNumbers reads lists. The test is written as !(t > 0)
    // so that a NaN fails it too.
    if (!entry.contains("unitsPerTexel") || !ReadKitNumbers(json::array({entry["unitsPerTexel"]}), 1, &t) || !(t > 0))
        return context.Fail("\"unitsPerTexel\" must be a positive number");
    bool kerning = true, premultiplied = false, dictionary = false;
    if (!ReadBool(context, entry, "kerning", true, kerning) ||
        !ReadBool(context, entry, "premultipliedAlpha", false, premultiplied) ||
        !ReadBool(context, entry, "dictionary", false, dictionary))
        return;
    // Without "size" these give a reciprocal of 1 and a half height of 1.
    float size[2] = {1.0f, 2.0f};
    if (entry.contains("size"))
    {
        const json& s = entry["size"];
        // The object test has to come first, since value() throws on anything else.
        if (!s.is_object() ||
            !ReadKitNumbers(json::array({s.value("orthoSize", json()), s.value("targetHeight", json())}), 2, size) ||
            !(size[0] > 0) || !(size[1] > 0))
            return context.Fail("\"size\" must be {\"orthoSize\": o, \"targetHeight\": h}, both positive");
    }

    int lineHeight = 0, base = 0, width = 0, height = 0;
    if (!ReadInt(table, "lineHeight", 1, 16384, lineHeight) || !ReadInt(table, "base", 0, 16384, base) ||
        !ReadInt(table, "width", 1, 16384, width) || !ReadInt(table, "height", 1, 16384, height))
        return context.Fail("the glyph table needs whole \"lineHeight\", \"base\", \"width\" and \"height\"");
    // Glyph positions are in texels of this texture, so a table made for another size would cut
    // out the wrong pixels. The match also means W and H are at least 1 when they divide below.
    if (width != W || height != H)
        return context.Fail("the glyph table's texture size is not the PNG's");
    const json::const_iterator glyphs = table.find("glyphs");
    if (glyphs == table.end() || !glyphs->is_array() || glyphs->size() > kMaxGlyphs)
        return context.Fail("the glyph table's \"glyphs\" must be a list");

    std::map<int, json> byCode;
    // Each glyph passes range checks, then the rectangle test, before its record is built; the map
    // sorts the records by code.
    for (size_t i = 0; i < glyphs->size(); ++i)
    {
        const json& g = (*glyphs)[i];
        const std::string where = "glyph " + std::to_string(i);
        int code, x, y, w, h, xoffset, yoffset, advance;
        if (!g.is_object() || !ReadInt(g, "code", 0, kMaxCode, code) || !ReadInt(g, "x", 0, W, x) ||
            !ReadInt(g, "y", 0, H, y) || !ReadInt(g, "w", 0, W, w) || !ReadInt(g, "h", 0, H, h) ||
            !ReadInt(g, "xoffset", -16384, 16384, xoffset) || !ReadInt(g, "yoffset", -16384, 16384, yoffset) ||
            !ReadInt(g, "advance", -16384, 16384, advance))
            return context.Fail(where + ": needs whole \"code\" (0-65535), \"x\", \"y\", \"w\", \"h\", \"xoffset\", "
                                        "\"yoffset\" and \"advance\"");
        // x and w were each held to W alone, so their sum is tested here; with W at most 16384 it
        // cannot overflow. An empty rectangle, as a space may have, passes.
        if (x + w > W || y + h > H)
            return context.Fail(where + ": lies outside the texture");
        json record = EmptyGlyph();
        const float fW = float(W), fH = float(H);
        // cornerA is the top left and cornerB the bottom right, with y up from the base line. With
        // base 12, yoffset 2, h 10 and 0.01 units per texel, the top is at 0.1 and the bottom at
        // 0, so the glyph stands on the line.
        record["cornerA"] = KitVec3(float(xoffset) * t, float(base - yoffset) * t, 0);
        record["cornerB"] = KitVec3(float(xoffset + w) * t, float(base - yoffset - h) * t, 0);
        // v runs up while the table's y runs down: in a texture 64 high, y 0 gives 1 and y + h =
        // 10 gives 0.84375.
        record["uvA"] = KitVec3(float(x) / fW, 1.0f - float(y) / fH, 0);
        record["uvB"] = KitVec3(float(x + w) / fW, 1.0f - float(y + h) / fH, 0);
        record["advance"] = float(advance) * t;
        // emplace keeps the earlier record when the code is taken, and its false result exposes
        // the duplicate.
        if (!byCode.emplace(code, std::move(record)).second)
            return context.Fail(where + ": the code " + std::to_string(code) + " is used by an earlier glyph");
    }
    if (byCode.count(0) == 0)
        return context.Fail("the font needs a glyph of code 0, drawn for the codes it lacks");
    if (byCode.count(' ') == 0)
        return context.Fail("the font needs a glyph for the space (code 32)");

    json pairs = json::array();
    if (table.contains("kerning"))
    {
        const json& list = table["kerning"];
        if (!list.is_array() || list.size() > kMaxGlyphs)
            return context.Fail("the glyph table's \"kerning\" must be a list");
        // The pairs are checked even when "kerning" is false; they are then left out and the font
        // gets an empty list.
        for (const json& k : list)
        {
            int first, second, amount;
            if (!k.is_object() || !ReadInt(k, "first", 0, kMaxCode, first) || !ReadInt(k, "second", 0, kMaxCode, second) ||
                !ReadInt(k, "amount", -16384, 16384, amount))
                return context.Fail("a kerning pair is {\"first\": code, \"second\": code, \"amount\": texels}");
            if (kerning)
                pairs.push_back({{"first", first}, {"second", second}, {"amount", float(amount) * t}});
        }
    }

    json& fields = context.object.fields;
    // Codes 0 and 32 are known to be present, so the map is not empty and highest is at least 32.
    const int highest = byCode.rbegin()->first;
    if (!dictionary && highest < 256)
    {
        json characters = json::array();
        // The position in the list is the code, so gaps are filled: a font whose highest code is
        // 126 gets 127 records.
        for (int code = 0; code <= highest; ++code)
        {
            const std::map<int, json>::const_iterator found = byCode.find(code);
            characters.push_back(found == byCode.end() ? EmptyGlyph() : found->second);
        }
        fields["characters"] = characters;
        fields["usesCharacterDictionary"] = false;
    }
    else
    {
        // Keys and values are parallel lists: entry i of one belongs to entry i of the other. Both
        // follow the map's order, rising by code.
        json keys = json::array(), values = json::array();
        for (const auto& [code, record] : byCode)
        {
            keys.push_back(code);
            values.push_back(record);
        }
        fields["characters"] = json::array();
        fields["dictionaryKeys"] = keys;
        fields["dictionaryValues"] = values;
        fields["usesCharacterDictionary"] = true;
    }
    fields["kerningPairs"] = pairs;
    fields["lineHeight"] = float(lineHeight) * t;
    fields["texelSize"] = KitVec2(t, t);
    fields["dataVersion"] = 2;
    // An orthoSize of 3.2 becomes 0.3125, and a targetHeight of 640 becomes 320.
    fields["orthoSizeReciprocal"] = 1.0f / size[0];
    fields["targetHalfHeight"] = size[1] / 2.0f;
    fields["material"] = entry["material"];
    fields["premultipliedAlpha"] = premultiplied;
    fields["gradientCount"] = 1;
}
} // namespace

bool ExpandBitmapFonts(DataSourceFile& file)
{
    bool ok = true;
    for (DataSourceObject& object : file.objects)
    {
        if (object.bitmapFont.is_null())
            continue;
        FontContext context{file, object};
        ExpandFont(context);
        // ExpandFont has already run when the results are joined, so a failed font does not keep
        // the later ones from being checked.
        ok = ok && context.ok;
    }
    return ok;
}
