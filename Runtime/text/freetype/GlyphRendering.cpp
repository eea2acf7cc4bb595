// One glyph through FreeType: the face that has the character, synthetic
// bold (1.25 wider) and italic (0.25 shear) where the face lacks the style,
// the pixel size at 72 dpi, the load flags of the font's rendering mode,
// and an 8-bit coverage bitmap (mono and other depths converted). An
// outline no texture could hold is not drawn at all.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ClassIDs.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FreeTypeGlue.h"
#include "Runtime/text/freetype/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <cmath>

namespace
{
FT_Int32 LoadFlags(int mode, const Font& font)
{
    switch (mode)
    {
        case 0:
        case 3:
            return FT_LOAD_NO_HINTING;
        case 1:
            return FT_LOAD_DEFAULT;
        case 2:
            return FT_LOAD_TARGET_MONO;
        default:
            ErrorStringObject("Unknown font rendering mode.", font.GetInstanceID());
            return FT_LOAD_NO_HINTING;
    }
}
} // namespace

bool Font::RenderGlyph(int ch, int size, int style, RenderedGlyph& glyph)
{
    glyph = RenderedGlyph();
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr)
        return false;
    if (size == 0)
        size = m_FontSize;
    if (size <= 0 || size > kFontTextureSizeLimit)
        return false;
    style |= static_cast<int>(m_DefaultStyle);

    FT_Face face = GetFaceForCharacter(ch, style);
    if (face == nullptr)
    {
        // The built-in font's faces, asked under this font's names.
        Object* builtin = GetBuiltinResourceManager().FindResource(ClassID(Font), "Arial.ttf");
        if (builtin != nullptr && builtin != this && builtin->IsDerivedFromClassID(ClassID(Font)))
            face = FindFaceInFont(*static_cast<Font*>(builtin), m_FontNames, ch, style);
    }
    if (face == nullptr)
        return false;

    const bool synthBold = (style & kFontStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    const bool synthItalic = (style & kFontStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    FT_Matrix matrix;
    matrix.xx = synthBold ? 81920 : 65536;
    matrix.xy = synthItalic ? 16384 : 0;
    matrix.yx = 0;
    matrix.yy = 65536;
    FT_Set_Transform(face, &matrix, nullptr);
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, 72, 72) != 0)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    if (index == 0)
        return false;
    if (FT_Load_Glyph(face, index, LoadFlags(m_FontRenderingMode, *this)) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // An outline larger than the largest texture (a spoiled glyph table's)
    // could never be stored, and drawing it would cost a bitmap of its size:
    // it counts as a glyph the face lacks.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const double limit = kFontTextureSizeLimit * 64.0;
        if (static_cast<double>(box.xMax) - box.xMin > limit || static_cast<double>(box.yMax) - box.yMin > limit)
            return false;
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, m_FontRenderingMode == 2 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return false;

    const FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        FT_Bitmap* converted = GetConvertedBitmap();
        if (converted == nullptr || FT_Bitmap_Convert(library, bitmap, converted, 4) != 0)
            return false;
        if (converted->num_grays != 256 && converted->num_grays > 1)
        {
            const float scale = 1.0f / static_cast<float>(converted->num_grays - 1) * 255.0f;
            const size_t bytes = static_cast<size_t>(converted->rows) * static_cast<size_t>(std::abs(converted->pitch));
            for (size_t i = 0; i < bytes; ++i)
                converted->buffer[i] = static_cast<unsigned char>(scale * converted->buffer[i]);
        }
        bitmap = converted;
    }
    glyph.width = static_cast<int>(bitmap->width);
    glyph.rows = static_cast<int>(bitmap->rows);
    glyph.pitch = std::abs(bitmap->pitch);
    glyph.rect = Rectf(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top) - m_Ascent,
                       static_cast<float>(glyph.width), -static_cast<float>(glyph.rows));
    glyph.advance = std::floor(static_cast<float>(slot->metrics.horiAdvance) / 64.0f + 0.5f);
    glyph.pixels = glyph.width * glyph.rows > 0 ? bitmap->buffer : nullptr;
    return true;
}
