/*
 * Each reader opens a face, copies what it needs into plain values and closes the face before
 * returning, so no FreeType pointer reaches the caller. The metrics and kerning readers share
 * OpenMemoryFaceAtSize, as their results depend on a pixel size; the other two only describe the
 * face. Without a FreeType library they all report failure.
 */
#include "Runtime/text/freetype/FontFileInfo.h"

#include "Runtime/text/freetype/FreeTypeLibrary.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
void Describe(FT_Face face, FontFaceInfo& info)
{
    // Set before the name test, so a face without a family name still tells how many faces its
    // file holds.
    info.faceCount = static_cast<int>(face->num_faces);
    info.found = face->family_name != nullptr;
    if (!info.found)
        return;
    info.familyName = face->family_name;
    info.styleName = face->style_name != nullptr ? face->style_name : "";
    // FreeType keeps a variable font's count of named instances above the low 16 bits; the mask
    // leaves only the style.
    info.styleFlags = static_cast<int>(face->style_flags & 0xffff);
    info.faceFlags = static_cast<int>(face->face_flags);
}

/// Face 0 of the bytes with the pixel size (72 dpi) set; null when FreeType
/// cannot read them. `sized` tells whether the size took.
FT_Face OpenMemoryFaceAtSize(const void* bytes, size_t size, int pixelSize, bool& sized)
{
    FT_Face face = nullptr;
    sized = false;
    if (GetFreeTypeLibrary() == nullptr ||
        FT_New_Memory_Face(GetFreeTypeLibrary(), static_cast<const FT_Byte*>(bytes), static_cast<FT_Long>(size), 0,
                           &face) != 0)
        return nullptr;
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: 12 pixels go in as 768. When this
    // fails the face is still returned open, so the caller must close it whatever `sized` says.
    sized = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 72, 72) == 0;
    return face;
}
} // namespace

FontFaceInfo ReadFontFileFaceInfo(const std::string& path, int faceIndex)
{
    FontFaceInfo info;
    FT_Face face = nullptr;
    if (GetFreeTypeLibrary() == nullptr || FT_New_Face(GetFreeTypeLibrary(), path.c_str(), faceIndex, &face) != 0)
        return info;
    Describe(face, info);
    FT_Done_Face(face);
    return info;
}

bool ReadFontMemoryFaceInfo(const void* bytes, size_t size, FontFaceInfo& info)
{
    // Reset first, so a failed read leaves defaults. True means only that the face opened:
    // info.found is still false when it has no family name.
    info = FontFaceInfo();
    FT_Face face = nullptr;
    if (GetFreeTypeLibrary() == nullptr ||
        FT_New_Memory_Face(GetFreeTypeLibrary(), static_cast<const FT_Byte*>(bytes), static_cast<FT_Long>(size), 0,
                           &face) != 0)
        return false;
    Describe(face, info);
    FT_Done_Face(face);
    return true;
}

bool ReadFontMemoryMetrics(const void* bytes, size_t size, int pixelSize, float& ascent, float& lineSpacing)
{
    bool sized = false;
    FT_Face face = OpenMemoryFaceAtSize(bytes, size, pixelSize, sized);
    if (face == nullptr)
        return false;
    if (sized)
    {
        // Also 1/64 pixel: 704 gives 11.0. Both outputs keep their old values when the size did
        // not take.
        ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        lineSpacing = static_cast<float>(face->size->metrics.height) / 64.0f;
    }
    FT_Done_Face(face);
    return sized;
}

bool ReadFontMemoryKerning(const void* bytes, size_t size, int pixelSize, const std::vector<int>& codes,
                           std::vector<FontKerningPair>& pairs)
{
    pairs.clear();
    bool sized = false;
    FT_Face face = OpenMemoryFaceAtSize(bytes, size, pixelSize, sized);
    if (face == nullptr)
        return false;
    // Sorting and dropping repeats, {66, 65, 66} to {65, 66}, makes the loops below ask for each
    // ordered pair once and emit them in order.
    std::vector<int> sorted(codes);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<FT_UInt> indices;
    // Index 0 is the missing glyph, so negative codes and codes the face lacks are skipped below.
    for (int code : sorted)
        indices.push_back(code >= 0 ? FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) : 0);
    for (size_t i = 0; sized && FT_HAS_KERNING(face) && i < sorted.size(); ++i)
    {
        for (size_t j = 0; indices[i] != 0 && j < sorted.size(); ++j)
        {
            FT_Vector delta;
            // Unfitted offsets are not rounded to whole pixels: a delta of -96 is kept as -1.5.
            if (indices[j] == 0 || FT_Get_Kerning(face, indices[i], indices[j], FT_KERNING_UNFITTED, &delta) != 0 ||
                delta.x == 0)
                continue;
            pairs.push_back({sorted[i], sorted[j], static_cast<float>(delta.x) / 64.0f});
        }
    }
    FT_Done_Face(face);
    return sized;
}
