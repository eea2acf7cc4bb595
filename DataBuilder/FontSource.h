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

#include <nlohmann/json.hpp>

#include <string>

class Font;

bool FillFontFromSource(Font& font, const nlohmann::json& entry, std::string& error);
