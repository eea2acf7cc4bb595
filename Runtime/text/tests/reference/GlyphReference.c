/*
 * What FreeType itself draws, for comparison with the engine's fonts; it uses
 * libfreetype and nothing of the engine.
 *
 *   glyph-reference glyphs FONT SIZE MODE STYLE TEXT
 *       One line per character of TEXT (UTF-8): the code, width, rows, left,
 *       top, rounded advance and the rows x width coverage bytes in hex.
 *       MODE 0 and 3 load unhinted, 1 hinted, 2 monochrome (converted to
 *       0/255); STYLE bit 1 widens by 1.25 and bit 2 shears by 0.25 unless
 *       the face has that style itself. 72 dpi, so SIZE is in pixels.
 *   glyph-reference metrics FONT SIZE MODE TEXT
 *       JSON: the family, ascender and line height at SIZE, the rounded
 *       advance of every character of TEXT and the kerning (in whole
 *       pixels, unhinted) of every ordered pair of them that has some.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int NextCode(const unsigned char** text)
{
    const unsigned char* s = *text;
    int code = *s++;
    int extra = code >= 0xf0 ? 3 : code >= 0xe0 ? 2 : code >= 0xc0 ? 1 : 0;
    if (extra)
        code &= 0x3f >> extra;
    while (extra-- > 0 && (*s & 0xc0) == 0x80)
        code = (code << 6) | (*s++ & 0x3f);
    *text = s;
    return code;
}

static FT_Int32 LoadFlags(int mode)
{
    return mode == 1 ? FT_LOAD_DEFAULT : mode == 2 ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING;
}

static int Glyphs(FT_Library library, FT_Face face, int size, int mode, int style, const char* text)
{
    FT_Matrix matrix;
    FT_Bitmap converted;
    const unsigned char* s = (const unsigned char*)text;
    FT_Bitmap_Init(&converted);
    matrix.xx = (style & 1) && !(face->style_flags & FT_STYLE_FLAG_BOLD) ? 81920 : 65536;
    matrix.xy = (style & 2) && !(face->style_flags & FT_STYLE_FLAG_ITALIC) ? 16384 : 0;
    matrix.yx = 0;
    matrix.yy = 65536;
    FT_Set_Transform(face, &matrix, NULL);
    if (FT_Set_Char_Size(face, 0, size * 64, 72, 72))
        return 1;
    while (*s)
    {
        int code = NextCode(&s);
        FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)code);
        const FT_Bitmap* bitmap;
        unsigned width, rows, row, column;
        int pitch;
        if (index == 0 || FT_Load_Glyph(face, index, LoadFlags(mode)))
        {
            printf("%d none\n", code);
            continue;
        }
        if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(face->glyph, mode == 2 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL))
        {
            printf("%d none\n", code);
            continue;
        }
        bitmap = &face->glyph->bitmap;
        if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
        {
            if (FT_Bitmap_Convert(library, bitmap, &converted, 4))
                return 1;
            if (converted.num_grays != 256 && converted.num_grays > 1)
            {
                float scale = 1.0f / (float)(converted.num_grays - 1) * 255.0f;
                size_t i, bytes = (size_t)converted.rows * (size_t)abs(converted.pitch);
                for (i = 0; i < bytes; ++i)
                    converted.buffer[i] = (unsigned char)(scale * converted.buffer[i]);
            }
            bitmap = &converted;
        }
        width = bitmap->width;
        rows = bitmap->rows;
        pitch = abs(bitmap->pitch);
        printf("%d %u %u %d %d %d ", code, width, rows, face->glyph->bitmap_left, face->glyph->bitmap_top,
               (int)floorf((float)face->glyph->metrics.horiAdvance / 64.0f + 0.5f));
        for (row = 0; row < rows; ++row)
            for (column = 0; column < width; ++column)
                printf("%02x", bitmap->buffer[row * pitch + column]);
        printf("\n");
    }
    FT_Bitmap_Done(library, &converted);
    return 0;
}

static int Metrics(FT_Face face, int size, int mode, const char* text)
{
    int codes[4096], count = 0, i, j, first = 1;
    const unsigned char* s = (const unsigned char*)text;
    while (*s && count < 4096)
        codes[count++] = NextCode(&s);
    if (FT_Set_Char_Size(face, 0, size * 64, 72, 72))
        return 1;
    printf("{\"family\": \"%s\", \"ascent\": %.6f, \"lineSpacing\": %.6f, \"advances\": {",
           face->family_name ? face->family_name : "", face->size->metrics.ascender / 64.0,
           face->size->metrics.height / 64.0);
    for (i = 0; i < count; ++i)
    {
        FT_UInt index = FT_Get_Char_Index(face, (FT_ULong)codes[i]);
        int advance = 0;
        if (index != 0 && !FT_Load_Glyph(face, index, LoadFlags(mode)))
            advance = (int)floorf((float)face->glyph->metrics.horiAdvance / 64.0f + 0.5f);
        printf("%s\"%d\": %d", i ? ", " : "", codes[i], advance);
    }
    printf("}, \"kerning\": [");
    for (i = 0; i < count; ++i)
        for (j = 0; j < count; ++j)
        {
            FT_Vector delta;
            FT_UInt left = FT_Get_Char_Index(face, (FT_ULong)codes[i]);
            FT_UInt right = FT_Get_Char_Index(face, (FT_ULong)codes[j]);
            if (!left || !right || FT_Get_Kerning(face, left, right, FT_KERNING_UNFITTED, &delta) || !delta.x)
                continue;
            printf("%s[%d, %d, %.6f]", first ? "" : ", ", codes[i], codes[j], delta.x / 64.0);
            first = 0;
        }
    printf("]}\n");
    return 0;
}

int main(int argc, char** argv)
{
    FT_Library library;
    FT_Face face;
    int result;
    if (argc < 6 || (strcmp(argv[1], "glyphs") == 0 && argc < 7))
    {
        fprintf(stderr, "usage: glyph-reference glyphs FONT SIZE MODE STYLE TEXT | metrics FONT SIZE MODE TEXT\n");
        return 2;
    }
    if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[2], 0, &face))
    {
        fprintf(stderr, "glyph-reference: cannot read %s\n", argv[2]);
        return 1;
    }
    if (strcmp(argv[1], "glyphs") == 0)
        result = Glyphs(library, face, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), argv[6]);
    else
        result = Metrics(face, atoi(argv[3]), atoi(argv[4]), argv[5]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return result;
}
