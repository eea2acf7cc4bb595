#pragma once
// Reading a font file's faces through FreeType: what the system font lookup
// asks of files the catalogue does not list, and what the data builder
// checks of the font files it copies.

#include "Runtime/text/systemfonts/SystemFontLookup.h"

#include <cstddef>
#include <string>
#include <vector>

/// The face of the file at that index; not found when FreeType cannot open
/// it or the face has no family name.
FontFaceInfo ReadFontFileFaceInfo(const std::string& path, int faceIndex);
/// Face 0 of a font file in memory; false when FreeType cannot read it.
bool ReadFontMemoryFaceInfo(const void* bytes, size_t size, FontFaceInfo& info);

/// Ascent and line height in pixels of face 0 of a font file in memory at
/// that pixel size (72 dpi); false when FreeType cannot read it.
bool ReadFontMemoryMetrics(const void* bytes, size_t size, int pixelSize, float& ascent, float& lineSpacing);

struct FontKerningPair
{
    int first = 0, second = 0;
    /// Pixels at the size asked for (unfitted, 26.6 turned to float).
    float offset = 0.0f;
};

/// The non-zero kerning of every ordered pair of the codes in face 0 of a
/// font file in memory at that pixel size, by FT_Get_Kerning (the face's
/// kern table), sorted by full codes (first, then second); false when
/// FreeType cannot read it.
bool ReadFontMemoryKerning(const void* bytes, size_t size, int pixelSize, const std::vector<int>& codes,
                           std::vector<FontKerningPair>& pairs);
