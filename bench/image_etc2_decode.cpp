// The engine's ETC2 decode against Mesa's decode on upload of the same blocks
// (glCompressedTexImage2D and glFinish on a headless OpenGL ES 3 context), in
// the same run: 512 x 512 ETC2 RGB and RGBA8 images of random blocks. Process
// processor time, three repetitions, medians. Goal: within 2x of Mesa.

#include "Runtime/image/decode/DecompressTextureImage.h"
#include "Runtime/image/tests/MesaTextures.h"

#include "bench/BenchRatios.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Decodes identical pseudo-random blocks once with the engine and once through a GL upload, then
// prints the ratio of the two times per format. The Mesa context is shared through a global that
// main creates before registration and releases after the reports. Without a context the engine's
// benchmarks still run, but no ratio is printed and the exit code stays 0.
constexpr int kSide = 512;

struct Case
{
    const char* name;
    TextureFormat format;
    // The GL name of the same block format; it must match the engine's format, or the two sides
    // would decode the same bytes differently.
    unsigned glFormat;
};
const Case kCases[] = {
    {"RGB", TextureFormat::ETC2_RGB, GL_COMPRESSED_RGB8_ETC2},
    {"RGBA8", TextureFormat::ETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC},
};

std::unique_ptr<ImageTests::MesaTextures> g_Mesa;

std::vector<UInt8> Blocks(TextureFormat format)
{
    // Reseeded on every call, so both benchmarks of a format get the same blocks.
    std::mt19937 random(45);
    std::vector<UInt8> bytes(static_cast<size_t>(GetImageSize(kSide, kSide, format)));
    for (UInt8& b : bytes)
        b = static_cast<UInt8>(random());
    return bytes;
}

void BM_EngineDecode(benchmark::State& state, const Case& c)
{
    const std::vector<UInt8> blocks = Blocks(c.format);
    // Four bytes per pixel for both formats, 1,048,576 bytes in all.
    std::vector<UInt8> pixels(static_cast<size_t>(kSide) * kSide * 4);
    for (auto _ : state)
    {
        DecompressTextureImage(c.format, kSide, kSide, blocks.data(), blocks.size(), kSide, kSide, pixels.data());
        benchmark::ClobberMemory();
    }
}

void BM_MesaUpload(benchmark::State& state, const Case& c)
{
    const std::vector<UInt8> blocks = Blocks(c.format);
    // Dereferences the global unchecked; main registers this benchmark only when the context
    // exists.
    for (auto _ : state)
        g_Mesa->Upload(c.glFormat, kSide, kSide, blocks);
}
} // namespace

int main(int argc, char** argv)
{
    std::string why;
    g_Mesa = ImageTests::MesaTextures::Create(why);
    for (const Case& c : kCases)
    {
        // Process time also counts processor time spent on other threads, such as any the GL
        // driver starts.
        benchmark::RegisterBenchmark((std::string("BM_EngineDecode_") + c.name).c_str(), BM_EngineDecode, c)
            ->Repetitions(3)
            ->MeasureProcessCPUTime();
        if (g_Mesa != nullptr)
            benchmark::RegisterBenchmark((std::string("BM_MesaUpload_") + c.name).c_str(), BM_MesaUpload, c)
                ->Repetitions(3)
                ->MeasureProcessCPUTime();
    }
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    if (g_Mesa == nullptr)
        std::printf("no Mesa baseline: %s\n", why.c_str());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Case& c : kCases)
    {
        // The library appends the repetition count and the process-time mark to the registered
        // name, so changing either setting above means changing these strings too.
        const double engine = reporter.Time(std::string("BM_EngineDecode_") + c.name + "/repeats:3/process_time");
        const double mesa = reporter.Time(std::string("BM_MesaUpload_") + c.name + "/repeats:3/process_time");
        if (engine <= 0.0 || mesa <= 0.0)
            continue;
        std::printf("ratio etc2_%s_decode_vs_mesa_upload: %.2f (goal <= 2.00: engine decode time / Mesa upload time)\n",
                    c.name, Ratio(engine, mesa));
    }
    g_Mesa.reset();
    benchmark::Shutdown();
    return 0;
}
