// Blitter throughput in megapixels per second against memcpy of the same
// source bytes, in the same run: RGBA32 to RGB565, ARGB4444 to BGRA32, RGB24
// to RGBA32, RGBA32 to ARGB32, RGB24 and Alpha8 (the screen read-back's
// conversions; 1024 x 1024 each) and a bilinear 1024 to 512 halving of BGRA32.
// Processor time, three repetitions, medians.

#include "Runtime/image/formats/ImageReference.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Times one pixel-format conversion per table row and a plain copy of the same source bytes, then
// prints both as throughput and as a ratio. Each row drives two benchmarks, registered under names
// built from the row's name. After the run, main rebuilds those names to fetch the times from the
// reporter, so registration and lookup must stay in step. Buffers are filled before the timed
// loops, which leaves only the blit or the copy inside them.
constexpr int kSide = 1024;

struct Case
{
    // Becomes part of both benchmark names and of the printed lines, so it must be unique in the
    // table.
    const char* name;
    TextureFormat from, to;
    // Side of the square destination; the source side is kSide in each row, so a smaller value
    // here makes the blit scale.
    int toSide;
};
const Case kCases[] = {
    {"RGBA32_to_RGB565", TextureFormat::RGBA32, TextureFormat::RGB565, kSide},
    {"ARGB4444_to_BGRA32", TextureFormat::ARGB4444, TextureFormat::BGRA32, kSide},
    {"RGB24_to_RGBA32", TextureFormat::RGB24, TextureFormat::RGBA32, kSide},
    {"RGBA32_to_ARGB32", TextureFormat::RGBA32, TextureFormat::ARGB32, kSide},
    {"RGBA32_to_RGB24", TextureFormat::RGBA32, TextureFormat::RGB24, kSide},
    {"RGBA32_to_Alpha8", TextureFormat::RGBA32, TextureFormat::Alpha8, kSide},
    {"Bilinear_BGRA32_1024_to_512", TextureFormat::BGRA32, TextureFormat::BGRA32, kSide / 2},
};

std::vector<UInt8> RandomBytes(size_t count)
{
    // The fixed seed gives the blit and the copy of a row identical source bytes, and repeats them
    // from run to run.
    std::mt19937 random(11);
    std::vector<UInt8> bytes(count);
    for (UInt8& b : bytes)
        b = static_cast<UInt8>(random());
    return bytes;
}

void BM_Blit(benchmark::State& state, const Case& c)
{
    std::vector<UInt8> source = RandomBytes(static_cast<size_t>(GetImageSize(kSide, kSide, c.from)));
    std::vector<UInt8> dest(static_cast<size_t>(GetImageSize(c.toSide, c.toSide, c.to)));
    const ImageReference from(kSide, kSide, GetRowSize(kSide, c.from), c.from, source.data());
    ImageReference to(c.toSide, c.toSide, GetRowSize(c.toSide, c.to), c.to, dest.data());
    for (auto _ : state)
    {
        to.BlitImage(from, kBlitScaleBilinear);
        // Makes the compiler treat the written pixels as observed, so the work in the loop is not
        // optimised away.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c.toSide * c.toSide);
}

// The baseline: copying the source's bytes.
void BM_Memcpy(benchmark::State& state, const Case& c)
{
    std::vector<UInt8> source = RandomBytes(static_cast<size_t>(GetImageSize(kSide, kSide, c.from)));
    // Sized by the source, not by the row's target format: for RGBA32 to Alpha8 the copy still
    // moves four bytes per pixel.
    std::vector<UInt8> dest(source.size());
    for (auto _ : state)
    {
        std::memcpy(dest.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
}
} // namespace

int main(int argc, char** argv)
{
    for (const Case& c : kCases)
    {
        benchmark::RegisterBenchmark((std::string("BM_Blit_") + c.name).c_str(), BM_Blit, c)->Repetitions(3);
        benchmark::RegisterBenchmark((std::string("BM_Memcpy_") + c.name).c_str(), BM_Memcpy, c)->Repetitions(3);
    }
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Case& c : kCases)
    {
        const double blit = reporter.Time(std::string("BM_Blit_") + c.name + "/repeats:3");
        const double copy = reporter.Time(std::string("BM_Memcpy_") + c.name + "/repeats:3");
        if (blit <= 0.0 || copy <= 0.0)
            continue;
        // Times are in nanoseconds per iteration.
        const double megapixels = static_cast<double>(c.toSide) * c.toSide / 1e6;
        // Both figures count destination pixels. The halving row has 512 x 512, about 0.26
        // megapixels, so a 1 ms blit prints 262 Mpixel/s, and its copy is rated on the same 0.26
        // although it moves the whole 1024 x 1024 source.
        std::printf("%s: blitter %.0f Mpixel/s, memcpy of the source %.0f Mpixel/s\n", c.name,
                    megapixels / (blit * 1e-9), megapixels / (copy * 1e-9));
        std::printf("ratio blitter_%s_vs_memcpy: %.2f (time of the blit / time of memcpy of its source)\n", c.name,
                    Ratio(blit, copy));
    }
    benchmark::Shutdown();
    return 0;
}
