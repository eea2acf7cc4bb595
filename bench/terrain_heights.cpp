// Terrain height edits and the base map, each against a plain loop over the
// same data: SetHeights of a whole 513 x 513 map with its patch errors
// against a bare loop computing the same errors (and with the errors
// deferred), and the 512 x 512 base map of four layers against the bare
// fixed-point blend over the same texels and weights.

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/heightmap/PatchLayout.h"
#include "Runtime/terrain/splats/BaseMapBlend.h"
#include "Runtime/textures/RegisterTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// 513 samples per side are 512 cells, and 512 is 16 cells times 2 to the power of kLevels. With
// kLevels at 5, level 0 therefore has 32 x 32 patches and level 5 has a single patch over the
// whole map. The two constants have to change together, or the patch loops of the bare version no
// longer cover the map exactly.
constexpr int kSide = 513;
constexpr int kLevels = 5;

// Samples are laid out with z as the row, and the sines keep them between 0.1 and 0.9.
std::vector<float> Hills()
{
    std::vector<float> in(size_t(kSide) * kSide);
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z)
            in[size_t(z) * kSide + size_t(x)] =
                0.5f + 0.3f * std::sin(float(x) * 0.031f) * std::cos(float(z) * 0.027f) + 0.1f * std::sin(float(x + z) * 0.2f);
    return in;
}

// The caller owns the returned terrain and has to destroy it. Its height of 200 is repeated in the
// bare loop's conversion to world units, so a change here has to be made there too.
TerrainData* MakeTerrain()
{
    TerrainData* data = ProduceObject<TerrainData>();
    data->GetHeightmap().SetResolution(kSide);
    data->GetHeightmap().SetSize(Vector3f(1000.0f, 200.0f, 1000.0f));
    return data;
}

// The terrain and the input are made before the timed loop, so only the edit is measured. Each
// iteration writes the same full map again.
void BM_SetHeightsWithErrors(benchmark::State& state)
{
    TerrainData* data = MakeTerrain();
    const std::vector<float> in = Hills();
    for (auto _ : state)
        data->GetHeightmap().SetHeights(0, 0, kSide, kSide, in.data(), false);
    DestroyObjectAndFree(data);
}
BENCHMARK(BM_SetHeightsWithErrors)->Unit(benchmark::kMillisecond);

// Differs from the benchmark above only in the last argument, true instead of false, so the ratio
// of the two shows what deferring the errors saves.
void BM_SetHeightsDeferred(benchmark::State& state)
{
    TerrainData* data = MakeTerrain();
    const std::vector<float> in = Hills();
    for (auto _ : state)
        data->GetHeightmap().SetHeights(0, 0, kSide, kSide, in.data(), true);
    DestroyObjectAndFree(data);
}
BENCHMARK(BM_SetHeightsDeferred)->Unit(benchmark::kMillisecond);

/// The same samples and errors in plain C: heights stored, then every
/// patch's largest difference between its bilinear coarse grid and the samples.
void BM_SetHeightsWithErrors_BareLoop(benchmark::State& state)
{
    const std::vector<float> in = Hills();
    std::vector<std::int16_t> heights(size_t(kSide) * kSide);
    // One entry per patch over all levels: 1024 + 256 + 64 + 16 + 4 + 1 = 1365 writes for five
    // levels.
    std::vector<float> errors(PatchCountForLevels(kLevels));
    // A stored height of 32766 stands for the full 200 world units, so the errors come out in
    // world units as well.
    const float toWorld = 200.0f / 32766.0f;
    for (auto _ : state)
    {
        for (int x = 0; x < kSide; ++x)
            for (int z = 0; z < kSide; ++z)
            {
                // Adding 0.5 before the cast cuts off the fraction rounds to the nearest step: 0.5
                // becomes 16383.5 and is stored as 16383. The clamp keeps the result inside 16
                // signed bits.
                const float t = in[size_t(z) * kSide + size_t(x)] * 32766.0f + 0.5f;
                // The stored map is transposed against the input, with x as the row here: the
                // sample at x = 1, z = 0 is read from element 1 and written to element 513.
                heights[size_t(x) * kSide + size_t(z)] = std::int16_t(std::min(std::max(t, 0.0f), 32766.0f));
            }
        size_t index = 0;
        for (int level = 0; level <= kLevels; ++level)
        {
            // A level's patch always has 16 cells per side, each spanning step samples. At level 2
            // step is 4 and side is 8, and 8 * 16 * 4 gives the 512 cells of the map.
            const int step = 1 << level, side = 1 << (kLevels - level);
            for (int pz = 0; pz < side; ++pz)
                for (int px = 0; px < side; ++px, ++index)
                {
                    // At level 0 the patch grid uses every sample, so it can't differ from them.
                    // The continue still advances index through the loop header.
                    if (level == 0)
                    {
                        errors[index] = 0.0f;
                        continue;
                    }
                    // 16 cells need 17 points, so neighbouring patches share their border samples.
                    // The last patch's last point lands on sample 512, the final one of the row.
                    float grid[17][17];
                    for (int a = 0; a < 17; ++a)
                        for (int b = 0; b < 17; ++b)
                            grid[a][b] = heights[size_t((16 * px + a) * step) * kSide + size_t((16 * pz + b) * step)] * toWorld;
                    float error = 0.0f;
                    for (int i = 0; i <= 16 * step; ++i)
                    {
                        // Position in grid cells: at step 4, sample 6 gives 1.5, so ix is 1 and tx
                        // is 0.5.
                        const float fx = float(i) / float(step);
                        // On the patch's far edge ix is 16 and ix + 1 would read past the grid.
                        // The clamp prevents that and changes no result, since tx is 0 there.
                        const int ix = int(fx), ix1 = std::min(ix + 1, 16);
                        const float tx = fx - float(ix);
                        for (int j = 0; j <= 16 * step; ++j)
                        {
                            const float fz = float(j) / float(step);
                            const int iz = int(fz), iz1 = std::min(iz + 1, 16);
                            const float tz = fz - float(iz);
                            // Interpolates along x on both z lines first, then between the two
                            // lines along z.
                            const float coarse = (grid[ix][iz] * (1 - tx) + grid[ix1][iz] * tx) * (1 - tz) +
                                                 (grid[ix][iz1] * (1 - tx) + grid[ix1][iz1] * tx) * tz;
                            const float real =
                                heights[size_t(16 * px * step + i) * kSide + size_t(16 * pz * step + j)] * toWorld;
                            error = std::max(error, std::fabs(coarse - real));
                        }
                    }
                    errors[index] = error;
                }
        }
        // Makes the results count as used, so the compiler can't drop the loops that compute them.
        benchmark::DoNotOptimize(errors.data());
    }
}
BENCHMARK(BM_SetHeightsWithErrors_BareLoop)->Unit(benchmark::kMillisecond);

constexpr int kBaseMap = 512;
constexpr int kLayers = 4;

// Builds one terrain with four splat layers and keeps plain copies of the texels and weights, so
// the engine's blend and the bare loop can read the same input. Construction happens before the
// timed loops. The fixture owns raw pointers that its destructor frees, so it must not be copied.
struct SplatFixture
{
    SplatFixture()
    {
        data = MakeTerrain();
        std::vector<SplatPrototype> layers(kLayers);
        for (int l = 0; l < kLayers; ++l)
        {
            Texture2D* texture = ProduceObject<Texture2D>();
            texture->Reset();
            texture->InitTexture(256, 256, TextureFormat::RGBA32, 0, 1);
            std::vector<ColorRGBA32> texels(256 * 256);
            // The casts keep the low 8 bits, so red wraps: in layer 0 texel 100 gives 300, stored
            // as 44. Blue is constant within a layer at 0, 60, 120 or 180.
            for (size_t p = 0; p < texels.size(); ++p)
                texels[p] = ColorRGBA32(UInt8(p * (l + 3)), UInt8(p >> 3), UInt8(l * 60), 255);
            texture->SetPixels32(0, texels.data(), int(texels.size()));
            textures.push_back(texture);
            pixels.push_back(texels);
            layers[size_t(l)].texture = texture;
            // On the 1000-unit terrain a layer repeats l + 1 times along the first axis and l + 2
            // times along the second.
            layers[size_t(l)].tileSize = Vector2f(1000.0f / float(l + 1), 1000.0f / float(l + 2));
        }
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.SetAlphamapResolution(512);
        splats.SetBaseMapResolution(kBaseMap);
        splats.SetSplatPrototypes(layers);
        // Four equal weights of 0.25 add up to 1 at each texel. They're read back as bytes below,
        // so the plain loops use the weights as the database stores them.
        std::vector<float> weights(size_t(512) * 512 * kLayers, 0.25f);
        splats.SetAlphamaps(0, 0, 512, 512, weights.data());
        splats.ReadAlphamapWeights(weightBytes);
    }
    ~SplatFixture()
    {
        // The alpha textures are reached through the terrain's splat database, so they have to be
        // destroyed before the terrain is.
        for (const PPtr<Texture2D>& alpha : data->GetSplatDatabase().GetAlphaTextures())
            DestroyObjectAndFree(static_cast<Texture2D*>(alpha));
        DestroyObjectAndFree(data);
        for (Texture2D* texture : textures)
            DestroyObjectAndFree(texture);
    }
    TerrainData* data;
    std::vector<Texture2D*> textures;
    std::vector<std::vector<ColorRGBA32>> pixels;
    // Four bytes per texel, one for each layer, in rows of 512 texels.
    std::vector<std::uint8_t> weightBytes;
};

void BM_BaseMap4Layers(benchmark::State& state)
{
    SplatFixture fixture;
    for (auto _ : state)
        fixture.data->GetSplatDatabase().RecalculateBasemap(false);
}
BENCHMARK(BM_BaseMap4Layers)->Unit(benchmark::kMillisecond);

/// The engine's blend alone over the same texels and weights: the base map
/// above also reads the textures and rebuilds the texture's mip chain.
void BM_BaseMapBlendOnly(benchmark::State& state)
{
    SplatFixture fixture;
    // The samplers are set up from pointers into the fixture's pixel copies, which outlive the
    // loop. Setup stays outside the timing.
    std::vector<BaseMapLayerSampler> samplers(kLayers);
    for (int l = 0; l < kLayers; ++l)
        SetUpBaseMapSampler(samplers[size_t(l)], fixture.pixels[size_t(l)].data(), 256, 256, Vector2f(1000.0f, 1000.0f),
                            Vector2f(1000.0f / float(l + 1), 1000.0f / float(l + 2)), Vector2f(0.0f, 0.0f), kBaseMap);
    std::vector<ColorRGBA32> out(size_t(kBaseMap) * kBaseMap);
    for (auto _ : state)
    {
        BlendBaseMap(samplers.data(), kLayers, fixture.weightBytes.data(), 512, kBaseMap, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BaseMapBlendOnly)->Unit(benchmark::kMillisecond);

/// The same 16.16 blend over the same texels and weights, written plainly.
void BM_BaseMap4Layers_BareLoop(benchmark::State& state)
{
    SplatFixture fixture;
    std::vector<ColorRGBA32> out(size_t(kBaseMap) * kBaseMap);
    for (auto _ : state)
    {
        std::int32_t step[kLayers], posY[kLayers];
        for (int l = 0; l < kLayers; ++l)
        {
            const float tiles = 1000.0f / (1000.0f / float(l + 1));
            // Texels to advance per base map pixel, in 16.16. Layer 0 repeats once, so 256 texels
            // over 512 pixels make half a texel, or 32768.
            step[l] = std::int32_t(tiles * 256.0f / float(kBaseMap) * 65536.0f);
            posY[l] = step[l] / 2;
        }
        // Weight texels per pixel in 16.16. Both maps are 512 wide, so this is 65536, exactly one.
        const std::int32_t d = (512 << 16) / kBaseMap;
        std::int64_t ay = 0;
        for (int y = 0; y < kBaseMap; ++y, ay += d)
        {
            std::int32_t posX[kLayers];
            // Each row starts again half a step in, which samples at pixel centres rather than at
            // their left edges.
            for (int l = 0; l < kLayers; ++l)
                posX[l] = (step[l] / 2) & ((256 << 16) - 1);
            std::int64_t ax = 0;
            for (int x = 0; x < kBaseMap; ++x, ax += d)
            {
                const std::uint8_t* w = &fixture.weightBytes[(size_t(ay >> 16) * 512 + size_t(ax >> 16)) * kLayers];
                unsigned r = 0, g = 0, b = 0;
                for (int l = 0; l < kLayers; ++l)
                {
                    // The shift drops the fraction, so this takes a single texel without
                    // filtering.
                    const ColorRGBA32 t = fixture.pixels[size_t(l)][size_t(posY[l] >> 16) * 256 + size_t(posX[l] >> 16)];
                    // 256 << 16 is a power of two, so the mask wraps the position to the texture's
                    // start and keeps its fraction. It also keeps the texel index below 256.
                    posX[l] = (posX[l] + step[l]) & ((256 << 16) - 1);
                    // Each layer's product is cut to whole numbers before it's added: a red of 200
                    // with a weight of 64 adds 50.
                    r += (t.r * w[l]) >> 8;
                    g += (t.g * w[l]) >> 8;
                    b += (t.b * w[l]) >> 8;
                }
                out[size_t(y) * kBaseMap + size_t(x)] =
                    ColorRGBA32(UInt8(std::min(r, 255u)), UInt8(std::min(g, 255u)), UInt8(std::min(b, 255u)), 0);
            }
            for (int l = 0; l < kLayers; ++l)
                posY[l] = (posY[l] + step[l]) & ((256 << 16) - 1);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BaseMap4Layers_BareLoop)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    InitializeTextures();
    InitializeTerrain();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Row
    {
        const char* name;
        const char* runtime;
        const char* baseline;
        const char* goal;
    };
    // Each row names two benchmarks by the function names they were registered under, and a
    // renamed function has to be renamed here too. In the second row the baseline is itself an
    // engine benchmark, not a bare loop.
    const Row rows[] = {
        {"terrain_set_heights_513_with_errors_vs_bare_error_loop", "BM_SetHeightsWithErrors",
         "BM_SetHeightsWithErrors_BareLoop", "at most 1.2"},
        {"terrain_set_heights_513_deferred_vs_with_errors", "BM_SetHeightsDeferred", "BM_SetHeightsWithErrors",
         "at most 0.2"},
        {"terrain_base_map_512_4_layers_vs_bare_blend_loop", "BM_BaseMap4Layers", "BM_BaseMap4Layers_BareLoop",
         "at most 1.1"},
        {"terrain_base_map_blend_alone_vs_bare_blend_loop", "BM_BaseMapBlendOnly", "BM_BaseMap4Layers_BareLoop",
         "reported"},
    };
    for (const Row& row : rows)
    {
        const double runtime = reporter.Time(row.runtime), baseline = reporter.Time(row.baseline);
        if (runtime <= 0.0 || baseline <= 0.0)
            continue; // filtered out
        PrintRatio(row.name, runtime, baseline, reporter.Unit(row.runtime), row.goal);
    }
    CleanupTerrain();
    CleanupTextures();
    StopBenchEngine();
    return 0;
}
