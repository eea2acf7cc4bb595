// Texture work against the libraries' or plain copies' cost of the same data,
// processor time, three repetitions, medians:
// - LoadImage of a 512 x 512 PNG (decode into a Texture2D and its mips)
//   against libpng's own decode of the file; no device exists here, so the
//   upload that follows on a device is not in either figure;
// - the mip chain of a 1024 x 1024 RGBA32 texture against a memcpy of the
//   chain's bytes;
// - the triangle stripper over a 10,000-triangle grid, in ms, against a
//   comparison sort of the same triangles' edges.

#include "Runtime/image/formats/Image.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/imaging/ImageEncoding.h"
#include "Runtime/textures/strips/TriangleStrips.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <png.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace
{
std::vector<UInt8>& PngFile()
{
    static std::vector<UInt8> bytes;
    if (bytes.empty())
    {
        Image image(512, 512, TextureFormat::RGBA32);
        std::mt19937 random(5);
        for (int i = 0; i < 512 * 512 * 4; ++i)
            image.GetImageData()[i] = static_cast<UInt8>((i / 4 % 512) + (random() & 15));
        dynamic_array<UInt8> encoded(kMemTempAlloc);
        EncodeImageToPNG(image, encoded);
        bytes.assign(encoded.begin(), encoded.end());
    }
    return bytes;
}

void BM_LoadImage(benchmark::State& state)
{
    const std::vector<UInt8>& png = PngFile();
    Texture2D* texture = ProduceObject<Texture2D>();
    for (auto _ : state)
    {
        LoadImageIntoTexture(*texture, png.data(), png.size());
        benchmark::ClobberMemory();
    }
    DestroyObjectAndFree(texture);
}

void BM_LibpngDecode(benchmark::State& state)
{
    const std::vector<UInt8>& png = PngFile();
    std::vector<UInt8> pixels(512 * 512 * 4);
    for (auto _ : state)
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        image.format = PNG_FORMAT_ARGB;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        benchmark::ClobberMemory();
    }
}

void BM_RebuildMips(benchmark::State& state)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->InitTexture(1024, 1024, TextureFormat::RGBA32, kTextureCreateMipmaps, 1);
    for (auto _ : state)
    {
        texture->RebuildMipMap();
        benchmark::ClobberMemory();
    }
    DestroyObjectAndFree(texture);
}

void BM_MemcpyChain(benchmark::State& state)
{
    std::vector<UInt8> source(static_cast<size_t>(FullMipChainByteSize(1024, 1024, TextureFormat::RGBA32)));
    std::vector<UInt8> destination(source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
}

std::vector<uint32_t> GridTriangles()
{
    // 100 x 50 quads: 10,000 triangles.
    std::vector<uint32_t> triangles;
    for (uint32_t y = 0; y < 50; ++y)
        for (uint32_t x = 0; x < 100; ++x)
        {
            const uint32_t a = y * 101 + x, b = a + 1, c = a + 101, d = c + 1;
            triangles.insert(triangles.end(), {a, b, d, a, d, c});
        }
    return triangles;
}

void BM_Stripify(benchmark::State& state)
{
    const std::vector<uint32_t> triangles = GridTriangles();
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    for (auto _ : state)
    {
        Stripify(triangles.data(), static_cast<int>(triangles.size()), strip);
        benchmark::DoNotOptimize(strip.data());
    }
}

void BM_SortEdges(benchmark::State& state)
{
    const std::vector<uint32_t> triangles = GridTriangles();
    for (auto _ : state)
    {
        std::vector<uint64_t> edges;
        edges.reserve(triangles.size());
        for (size_t t = 0; t < triangles.size(); t += 3)
            for (int e = 0; e < 3; ++e)
            {
                const uint32_t a = triangles[t + (e == 2 ? 1 : 0)], b = triangles[t + (e == 0 ? 1 : 2)];
                edges.push_back(static_cast<uint64_t>(std::max(a, b)) << 32 | std::min(a, b));
            }
        std::sort(edges.begin(), edges.end());
        benchmark::DoNotOptimize(edges.data());
    }
}
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    InitializeTextures();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesOnly);
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        {"BM_LoadImage", BM_LoadImage},     {"BM_LibpngDecode", BM_LibpngDecode}, {"BM_RebuildMips", BM_RebuildMips},
        {"BM_MemcpyChain", BM_MemcpyChain}, {"BM_Stripify", BM_Stripify},         {"BM_SortEdges", BM_SortEdges}};
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)->Repetitions(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter(RecordingReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const char* name) { return reporter.Time(std::string(name) + "/repeats:3"); };
    std::printf("ratio load_image_vs_libpng_decode: %.2f (512 x 512 PNG into a Texture2D with mips / libpng alone)\n",
                Ratio(time("BM_LoadImage"), time("BM_LibpngDecode")));
    std::printf("ratio mip_chain_1024_vs_memcpy: %.2f (RebuildMipMap of 1024 x 1024 RGBA32 / memcpy of the chain)\n",
                Ratio(time("BM_RebuildMips"), time("BM_MemcpyChain")));
    std::printf("stripify: %.2f ms per 10k triangles; ratio stripify_vs_edge_sort: %.2f\n", time("BM_Stripify") * 1e-6,
                Ratio(time("BM_Stripify"), time("BM_SortEdges")));
    benchmark::Shutdown();
    CleanupTextures();
    StopBenchEngine();
    return 0;
}
