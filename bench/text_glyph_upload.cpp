// 100 new glyphs written into a dynamic font's texture on the OpenGL ES 3
// device over Mesa, by each upload path, against one glTexSubImage2D of the
// same bytes: the direct path (a sub-image upload per glyph) and the image
// path (the glyphs copied into the texture's pixels, then the texture and
// its mips uploaded, as the font does when its requests end). Processor
// time, medians of three repetitions; every loop ends with glFinish.

#include "bench/BenchEngine.h"
#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"
#include "bench/BenchTextFont.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/unicode/UTF16String.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <GLES3/gl3.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kGlyphs = 100;
constexpr int kSize = 16;
constexpr int kCell = 24; // ten glyphs a row: 240 x 240 of the 256 x 256 texture

struct Bitmap
{
    int width = 0, rows = 0;
    std::vector<UInt8> bytes;
};

std::vector<char> g_FontBytes;
std::vector<Bitmap> g_Bitmaps;
size_t g_TotalBytes = 0;
Font* g_Font = nullptr;
bool g_HaveDevice = false;

/// The 100 glyphs as FreeType renders them: '!' to '~' and six Latin-1 letters.
void RenderBitmaps()
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(g_FontBytes.data()),
                       static_cast<FT_Long>(g_FontBytes.size()), 0, &face);
    FT_Set_Char_Size(face, 0, kSize * 64, 72, 72);
    for (int i = 0; i < kGlyphs; ++i)
    {
        const FT_ULong ch = i < 94 ? 33 + i : 0xC0 + (i - 94);
        Bitmap bitmap;
        if (FT_Load_Char(face, ch, FT_LOAD_NO_HINTING) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0)
        {
            const FT_Bitmap& source = face->glyph->bitmap;
            bitmap.width = static_cast<int>(source.width);
            bitmap.rows = static_cast<int>(source.rows);
            for (int row = 0; row < bitmap.rows; ++row)
                bitmap.bytes.insert(bitmap.bytes.end(), source.buffer + row * source.pitch,
                                    source.buffer + row * source.pitch + bitmap.width);
        }
        g_TotalBytes += bitmap.bytes.size();
        g_Bitmaps.push_back(std::move(bitmap));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

Font* MakeFont()
{
    Font* font = MakeBenchFont(g_FontBytes, kSize);
    // One request makes the 256 x 256 texture on the device.
    const UTF16String text("A");
    font->CacheFontForText(text.data(), 1, 0, 0, FormatChanges(kMemTempAlloc));
    return font;
}

void WriteAll(Texture2D& texture)
{
    for (int i = 0; i < kGlyphs; ++i)
    {
        const Bitmap& bitmap = g_Bitmaps[i];
        g_Font->WriteGlyph(texture, bitmap.bytes.data(), (i % 10) * kCell, (i / 10) * kCell, bitmap.width,
                           bitmap.rows);
    }
}

void BM_GlyphUploadDirect(benchmark::State& state)
{
    if (!g_HaveDevice)
        return state.SkipWithError("no OpenGL ES 3 device");
    GetGraphicsCaps().hasDirectTextureSubUpload = true;
    Texture2D& texture = *static_cast<Texture2D*>(g_Font->GetTexture());
    if (g_Font->UsesImageUploadPath())
        return state.SkipWithError("the direct path is not taken");
    for (auto _ : state)
    {
        WriteAll(texture);
        glFinish();
    }
}

void BM_GlyphUploadImage(benchmark::State& state)
{
    if (!g_HaveDevice)
        return state.SkipWithError("no OpenGL ES 3 device");
    GetGraphicsCaps().hasDirectTextureSubUpload = false;
    Texture2D& texture = *static_cast<Texture2D*>(g_Font->GetTexture());
    for (auto _ : state)
    {
        WriteAll(texture);
        texture.ApplyAndRebuildMips();
        glFinish();
    }
    GetGraphicsCaps().hasDirectTextureSubUpload = true;
}

/// A 256 x 256 alpha texture of the driver's own, bound.
GLuint MakeAlphaTexture()
{
    std::vector<UInt8> blank(256 * 256, 0);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 256, 256, 0, GL_ALPHA, GL_UNSIGNED_BYTE, blank.data());
    return name;
}

/// Informative: the driver's cost of the 100 glyphs as 100 glTexSubImage2D calls.
void BM_TexSubImagePerGlyph(benchmark::State& state)
{
    if (!g_HaveDevice)
        return state.SkipWithError("no OpenGL ES 3 device");
    GLuint name = MakeAlphaTexture();
    for (auto _ : state)
    {
        for (int i = 0; i < kGlyphs; ++i)
        {
            const Bitmap& bitmap = g_Bitmaps[i];
            if (bitmap.width > 0 && bitmap.rows > 0)
                glTexSubImage2D(GL_TEXTURE_2D, 0, (i % 10) * kCell, (i / 10) * kCell, bitmap.width, bitmap.rows,
                                GL_ALPHA, GL_UNSIGNED_BYTE, bitmap.bytes.data());
        }
        glFinish();
    }
    glDeleteTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void BM_TexSubImageBaseline(benchmark::State& state)
{
    if (!g_HaveDevice)
        return state.SkipWithError("no OpenGL ES 3 device");
    std::vector<UInt8> bytes;
    for (const Bitmap& bitmap : g_Bitmaps)
        bytes.insert(bytes.end(), bitmap.bytes.begin(), bitmap.bytes.end());
    const int width = 240, rows = static_cast<int>((bytes.size() + width - 1) / width);
    bytes.resize(static_cast<size_t>(width) * rows);
    GLuint name = MakeAlphaTexture();
    for (auto _ : state)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_ALPHA, GL_UNSIGNED_BYTE, bytes.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, 0);
}
} // namespace

int main(int argc, char** argv)
{
    std::ifstream file(kFontPath, std::ios::binary);
    g_FontBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    RenderBitmaps();
    StartBenchEngineCore();
    InitializeTextures();
    RegisterRendererClasses();
    InitializeText();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);

    BenchGLContext context(3);
    BenchOffscreenDevice target;
    if (context.IsReady())
    {
        target = StartBenchOffscreenDevice();
        g_HaveDevice = true;
        g_Font = MakeFont();
    }
    benchmark::RegisterBenchmark("BM_GlyphUploadDirect", BM_GlyphUploadDirect);
    benchmark::RegisterBenchmark("BM_GlyphUploadImage", BM_GlyphUploadImage);
    benchmark::RegisterBenchmark("BM_TexSubImageBaseline", BM_TexSubImageBaseline);
    benchmark::RegisterBenchmark("BM_TexSubImagePerGlyph", BM_TexSubImagePerGlyph);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.Time("BM_TexSubImageBaseline");
    std::printf("glyph bytes: %zu in %d glyphs\n", g_TotalBytes, kGlyphs);
    std::printf("ratio glyph_upload_direct_vs_texsubimage_100: %.2f (goal <= 2: a sub-image upload per glyph)\n",
                Ratio(reporter.Time("BM_GlyphUploadDirect"), baseline));
    std::printf("ratio glyph_upload_image_vs_texsubimage_100: %.2f (goal <= 2: pixels, then the texture with mips)\n",
                Ratio(reporter.Time("BM_GlyphUploadImage"), baseline));
    std::printf("ratio glyph_upload_direct_vs_texsubimage_per_glyph: %.2f (informative: against 100 driver calls)\n",
                Ratio(reporter.Time("BM_GlyphUploadDirect"), reporter.Time("BM_TexSubImagePerGlyph")));
    benchmark::Shutdown();
    if (g_Font != nullptr)
        DestroyBenchFont(g_Font);
    CleanupText();
    StopBenchOffscreenDevice(target);
    StopBenchEngine();
    return 0;
}
