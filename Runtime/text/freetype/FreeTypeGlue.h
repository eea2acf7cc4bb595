#pragma once
// What the FreeType files of this folder share, without FreeType's headers.

#include <string>
#include <vector>

class Font;
struct FT_Bitmap_;
struct FT_FaceRec_;

/// The one bitmap glyph images that are not 8-bit grey are converted into;
/// made on first use, released with the library. Null without a library.
FT_Bitmap_* GetConvertedBitmap();
/// Drops the system font index (built again on first need).
void ForgetSystemFontIndex();
/// A face of the font (own, fallback fonts') for the names, with the glyph.
FT_FaceRec_* FindFaceInFont(Font& font, const std::vector<std::string>& names, int ch, int style);
