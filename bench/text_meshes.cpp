// Text meshes of 1,000 characters against FreeType rendering the same 1,000
// characters directly (FT_Load_Glyph and FT_Render_Glyph each, the glyph
// reference program's loop): warm (the glyphs in the font texture, a new
// text each time), cached (the same text again: a cache hit) and cold (an
// empty font texture). Processor time, medians of three repetitions.

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchTextFont.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"
#include "Runtime/textures/RegisterTextures.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Lays out generated text through the engine's text mesh generator and compares the time with
// FreeType rasterizing on its own. MakeText supplies seeded texts and Layout passes them on with
// one fixed set of settings, so the three mesh benchmarks differ in what the mesh cache and the
// font texture hold when the timed call begins. That cache is reached through static calls and
// outlives a benchmark, so each mesh benchmark flushes it before destroying its font. main has to
// fill g_FontBytes and start the engine before the run, since every benchmark builds its font or
// face from those bytes.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kCharacters = 1000;
constexpr int kSize = 16;

std::vector<char> g_FontBytes;

/// 1,000 characters of 90 distinct letters, digits and signs, in lines of
/// words; seed picks the order, so each seed is a new text of the same glyphs.
std::string MakeText(unsigned seed)
{
    std::string text;
    // Unsigned arithmetic wraps, so a seed gives the same text on every run. Seed 0 starts from
    // state 1, steps to 1103527590, whose upper 16 bits are 16838; the pick is 38 and the first
    // character is 33 + 38 = 71, 'G'.
    unsigned state = seed * 2654435761u + 1;
    while (static_cast<int>(text.size()) < kCharacters)
    {
        state = state * 1103515245u + 12345u;
        const int pick = static_cast<int>((state >> 16) % 100);
        // Picks 0 to 89 give '!' to 'z', 90 to 97 a space, and 98 and 99 a line break.
        text.push_back(pick < 90 ? static_cast<char>(33 + pick) : (pick < 98 ? ' ' : '\n'));
    }
    return text;
}

TextMeshGenerator& Layout(const UTF16String& text, Font* font)
{
    return TextMeshGenerator::Get(text, font, 0, 0, 0.0f, 4.0f, 1.0f, true, false, ColorRGBA32(255, 255, 255, 255),
                                  0, 0);
}

void BM_FreeTypeDirect(benchmark::State& state)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    // FreeType reads the face from this memory without copying it, so g_FontBytes must stay
    // unchanged until FT_Done_Face.
    FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(g_FontBytes.data()),
                       static_cast<FT_Long>(g_FontBytes.size()), 0, &face);
    // The size is in 1/64 points: 16 * 64 = 1024. At 72 dpi a point is a pixel, which gives the 16
    // pixel em.
    FT_Set_Char_Size(face, 0, kSize * 64, 72, 72);
    const std::string text = MakeText(1);
    for (auto _ : state)
    {
        for (unsigned char c : text)
        {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            // Index 0 means the face has no glyph for the character, so nothing is loaded or
            // rendered for it.
            if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) == 0)
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void BM_TextMeshWarm(benchmark::State& state)
{
    Font* font = MakeBenchFont(g_FontBytes, kSize);
    // Puts the glyphs into the font texture before timing. The loop's seeds start at 100, so this
    // text does not come up again as a cache hit.
    Layout(UTF16String(MakeText(0)), font);
    unsigned seed = 100;
    for (auto _ : state)
    {
        state.PauseTiming();
        const UTF16String text(MakeText(seed++));
        // Every iteration adds a new text to the cache; flushing it past 64 entries, with the
        // clock stopped, keeps it from growing with the iteration count.
        if (TextMeshGenerator::GetCacheSize() > 64)
            TextMeshGenerator::FlushAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(&Layout(text, font));
    }
    TextMeshGenerator::FlushAll();
    DestroyBenchFont(font);
}

void BM_TextMeshCached(benchmark::State& state)
{
    Font* font = MakeBenchFont(g_FontBytes, kSize);
    const UTF16String text(MakeText(7));
    // Fills the cache entry, so the first timed call already finds it.
    Layout(text, font);
    for (auto _ : state)
        benchmark::DoNotOptimize(&Layout(text, font));
    TextMeshGenerator::FlushAll();
    DestroyBenchFont(font);
}

void BM_TextMeshCold(benchmark::State& state)
{
    const UTF16String text(MakeText(3));
    for (auto _ : state)
    {
        state.PauseTiming();
        // The text is the same in every iteration, so a mesh left in the cache could answer the
        // call without any glyph work.
        TextMeshGenerator::FlushAll();
        Font* font = MakeBenchFont(g_FontBytes, kSize);
        state.ResumeTiming();
        benchmark::DoNotOptimize(&Layout(text, font));
        state.PauseTiming();
        TextMeshGenerator::FlushAll();
        DestroyBenchFont(font);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FreeTypeDirect);
BENCHMARK(BM_TextMeshWarm);
BENCHMARK(BM_TextMeshCached);
BENCHMARK(BM_TextMeshCold);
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

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The denominator of all three ratios. The reporter is asked by name, so these strings must
    // match the functions registered with BENCHMARK.
    const double freetype = reporter.Time("BM_FreeTypeDirect");
    std::printf("ratio text_mesh_warm_vs_freetype_1000: %.3f (goal <= 0.2: new text, glyphs in the texture)\n",
                Ratio(reporter.Time("BM_TextMeshWarm"), freetype));
    std::printf("ratio text_mesh_cached_vs_freetype_1000: %.4f (goal <= 0.01: the same text, a cache hit)\n",
                Ratio(reporter.Time("BM_TextMeshCached"), freetype));
    std::printf("ratio text_mesh_cold_vs_freetype_1000: %.3f (goal <= 1.5: an empty font texture)\n",
                Ratio(reporter.Time("BM_TextMeshCold"), freetype));
    benchmark::Shutdown();
    CleanupText();
    StopBenchEngine();
    return 0;
}
