#pragma once
// A Font's bytes from a file of the installed Debian font packages, under
// the Debian font root:
//
//   "font": { "file": "truetype/liberation2/LiberationSans-Regular.ttf",
//             "family": "Liberation Sans" }
//
// The bytes become the font's data (a dynamic font, its glyphs made at run
// time); the family FreeType reads must be the one given, so a changed
// package fails the build instead of silently changing the text. The ascent
// and line spacing come from FreeType at the font's m_FontSize. The other
// fields (names, size, texture, material) come from "fields".
//
// With "bake": {"size": 14, "mode": 1, "characters": "32-126,160-255"} the
// font becomes a static one instead: once every object is filled, the
// characters (decimal codes and ranges) are drawn at that size and
// rendering mode into the font's m_Texture (a Texture2D) as its glyph
// atlas, listed in m_CharacterRects, with the ascent and line spacing at
// that size and the kerning FreeType reads for their pairs, sorted by full
// codes; the file's bytes are not kept.

#include <nlohmann/json.hpp>

#include <string>

class Font;

bool FillFontFromSource(Font& font, const nlohmann::json& entry, std::string& error);
/// Whether the source asks for a static font.
bool FontSourceBakes(const nlohmann::json& entry);
/// The bake of a font FillFontFromSource filled, after its texture is filled too.
bool BakeFontFromSource(Font& font, const nlohmann::json& entry, std::string& error);
