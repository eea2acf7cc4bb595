// 100 new glyphs written into a dynamic font's texture on the OpenGL ES 3
// device over Mesa, at the places the font's own packer gives them, by each
// upload path, against one glTexSubImage2D of the same bytes: the direct
// path (the glyphs into the texture's pixels, then the rectangle they
// touched in one sub-image upload) and the image path (the glyphs into the
// pixels, then the texture and its mips uploaded). Informative: the same
// glyphs as one glTexSubImage2D each, the direct path's former way.
// Processor time, medians of three repetitions; every loop ends with
// glFinish.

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

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kGlyphs = 100;
constexpr int kSize = 16;

/// One glyph as the texture stores it (turned ones already turned), and where.
struct PlacedGlyph
{
    int x = 0, y = 0, width = 0, rows = 0;
    std::vector<UInt8> bytes;
};

std::vector<char> g_FontBytes;
std::vector<PlacedGlyph> g_Glyphs;
size_t g_TotalBytes = 0;
Font* g_Font = nullptr;
bool g_HaveDevice = false;

int Round(float v)
{
    return static_cast<int>(std::floor(v + 0.5f));
}

/// The 100 characters: '!' to '~' and six Latin-1 letters.
UTF16String HundredCharacters()
{
    std::vector<UInt16> units;
    for (int i = 0; i < kGlyphs; ++i)
        units.push_back(static_cast<UInt16>(i < 94 ? 33 + i : 0xC0 + (i - 94)));
    return UTF16String(units.data(), units.size());
}

/// A font whose texture is on the device, and the 100 glyphs as its packer
/// placed them when they were requested once, read from its pixels.
Font* MakeFontAndPlaceGlyphs()
{
    Font* font = MakeBenchFont(g_FontBytes, kSize);
    const UTF16String text = HundredCharacters();
    font->CacheFontForText(text.data(), static_cast<int>(text.length()), 0, 0, FormatChanges(kMemTempAlloc));
    Texture2D& texture = *static_cast<Texture2D*>(font->GetTexture());
    ImageReference image;
    texture.GetWriteImageReference(image, 0, 0);
    const float w = static_cast<float>(font->GetTextureWidth()), h = static_cast<float>(font->GetTextureHeight());
    for (const CharacterInfo& info : font->GetCharacterRects())
    {
        PlacedGlyph glyph;
        glyph.x = Round(info.uv.x * w);
        glyph.y = Round((info.uv.y + info.uv.height) * h);
        glyph.width = Round(info.uv.width * w);
        glyph.rows = Round(-info.uv.height * h);
        for (int r = 0; r < glyph.rows; ++r)
            glyph.bytes.insert(glyph.bytes.end(), image.GetRowPtr(glyph.y + r) + glyph.x,
                               image.GetRowPtr(glyph.y + r) + glyph.x + glyph.width);
        g_TotalBytes += glyph.bytes.size();
        g_Glyphs.push_back(std::move(glyph));
    }
    return font;
}

void WriteAll(Texture2D& texture)
{
    for (const PlacedGlyph& glyph : g_Glyphs)
        g_Font->WriteGlyph(texture, glyph.bytes.data(), glyph.x, glyph.y, glyph.width, glyph.rows);
    g_Font->FlushGlyphUploads(texture);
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
        for (const PlacedGlyph& glyph : g_Glyphs)
        {
            if (glyph.width > 0 && glyph.rows > 0)
                glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x, glyph.y, glyph.width, glyph.rows, GL_ALPHA,
                                GL_UNSIGNED_BYTE, glyph.bytes.data());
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
    for (const PlacedGlyph& glyph : g_Glyphs)
        bytes.insert(bytes.end(), glyph.bytes.begin(), glyph.bytes.end());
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
        g_Font = MakeFontAndPlaceGlyphs();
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
    int left = 1 << 30, top = 1 << 30, right = 0, bottom = 0;
    for (const PlacedGlyph& glyph : g_Glyphs)
    {
        left = std::min(left, glyph.x), top = std::min(top, glyph.y);
        right = std::max(right, glyph.x + glyph.width), bottom = std::max(bottom, glyph.y + glyph.rows);
    }
    std::printf("glyph bytes: %zu in %zu glyphs, within a rectangle of %d x %d texels\n", g_TotalBytes,
                g_Glyphs.size(), right - left, bottom - top);
    std::printf("ratio glyph_upload_direct_vs_texsubimage_100: %.2f (goal <= 2: pixels, then the touched rectangle)\n",
                Ratio(reporter.Time("BM_GlyphUploadDirect"), baseline));
    std::printf("ratio glyph_upload_image_vs_texsubimage_100: %.2f (goal <= 2: pixels, then the texture with mips)\n",
                Ratio(reporter.Time("BM_GlyphUploadImage"), baseline));
    std::printf("ratio glyph_upload_per_glyph_vs_texsubimage_100: %.2f (informative: a glTexSubImage2D per glyph)\n",
                Ratio(reporter.Time("BM_TexSubImagePerGlyph"), baseline));
    benchmark::Shutdown();
    if (g_Font != nullptr)
        DestroyBenchFont(g_Font);
    CleanupText();
    StopBenchOffscreenDevice(target);
    StopBenchEngine();
    return 0;
}
