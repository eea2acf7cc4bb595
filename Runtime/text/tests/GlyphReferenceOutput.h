#pragma once
// The reference glyph program's output, and the same glyph cut out of a
// dynamic font's texture, for byte comparisons.

#include "Runtime/text/font/Font.h"

#include <string>
#include <vector>

struct ReferenceGlyph
{
    int code = 0;
    bool present = false;
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
    /// rows x width coverage bytes, top row first.
    std::vector<UInt8> bytes;
};

/// Runs the reference program over the font file; false when it fails.
bool RunGlyphReference(const std::string& fontPath, int size, int mode, int style, const std::string& utf8Text,
                       std::vector<ReferenceGlyph>& glyphs);

/// Runs the reference program's metrics mode; its JSON, empty on failure.
std::string RunGlyphReferenceMetrics(const std::string& fontPath, int size, int mode, const std::string& utf8Text);

using CutGlyph = ReferenceGlyph;
/// The character's entry in the font's texture at size and style, its bytes
/// read from the texture's image by the entry's uv rectangle.
bool CutGlyphFromTexture(Font& font, int ch, int size, int style, CutGlyph& glyph);
