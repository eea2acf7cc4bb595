#include "Runtime/text/freetype/FontFileInfo.h"

#include "Runtime/text/freetype/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
void Describe(FT_Face face, FontFaceInfo& info)
{
    info.faceCount = static_cast<int>(face->num_faces);
    info.found = face->family_name != nullptr;
    if (!info.found)
        return;
    info.familyName = face->family_name;
    info.styleName = face->style_name != nullptr ? face->style_name : "";
    info.styleFlags = static_cast<int>(face->style_flags & 0xffff);
    info.faceFlags = static_cast<int>(face->face_flags);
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
    FT_Face face = nullptr;
    if (GetFreeTypeLibrary() == nullptr ||
        FT_New_Memory_Face(GetFreeTypeLibrary(), static_cast<const FT_Byte*>(bytes), static_cast<FT_Long>(size), 0,
                           &face) != 0)
        return false;
    const bool sized = FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize) * 64, 72, 72) == 0;
    if (sized)
    {
        ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
        lineSpacing = static_cast<float>(face->size->metrics.height) / 64.0f;
    }
    FT_Done_Face(face);
    return sized;
}
