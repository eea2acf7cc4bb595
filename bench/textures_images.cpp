// Texture work against the libraries' or plain copies' cost of the same data,
// processor time, three repetitions, medians:
// - LoadImage of a 512 x 512 PNG (decode into a Texture2D and its mips)
//   against libpng's own decode of the file, without a device;
// - the same with the upload to the OpenGL ES 3 device on Mesa against
//   libpng's decode plus one glTexImage2D of the pixels;
// - the mip chain of a 1024 x 1024 RGBA32 texture against a memcpy of the
//   chain's bytes;
// - the triangle stripper over a 10,000-triangle grid, in ms, against a
//   comparison sort of the same triangles' edges;
// - the loading thread's stall while N textures of 256 x 256 RGBA32 it
//   queues are uploaded by the main thread (wall time: a stalled thread uses
//   no processor), against the main thread's processor time for those
//   uploads. Above 512 KB pending the upload holds the queue, so the stall
//   approaches the upload time.

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/imaging/ImageEncoding.h"
#include "Runtime/textures/strips/TriangleStrips.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/texture2d/TextureUploadQueue.h"

#include "bench/BenchEngine.h"
#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"

#include <png.h>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Measures image loading, mip building, triangle stripping and queued texture uploads, each beside
// a plain baseline working on the same data. PngFile encodes one picture on its first call and
// keeps it in a static, so the engine's loader and libpng decode identical bytes. main creates the
// device and stores it in g_Device before the run; the upload benchmarks skip without it, and
// BM_LoadImage takes it away from the engine for its own duration. The stall benchmark yields two
// times per run, so it leaves them in g_Stalls, which main reads once all benchmarks have
// finished.
std::vector<UInt8>& PngFile()
{
    static std::vector<UInt8> bytes;
    if (bytes.empty())
    {
        Image image(512, 512, TextureFormat::RGBA32);
        std::mt19937 random(5);
        // Each byte is its column plus noise of 0 to 15, cut to 8 bits: column 255 with noise 15
        // is 270 and is stored as 14. The generator's seed is fixed, so every run encodes the same
        // picture.
        for (int i = 0; i < 512 * 512 * 4; ++i)
            image.GetImageData()[i] = static_cast<UInt8>((i / 4 % 512) + (random() & 15));
        dynamic_array<UInt8> encoded(kMemTempAlloc);
        EncodeImageToPNG(image, encoded);
        bytes.assign(encoded.begin(), encoded.end());
    }
    return bytes;
}

GfxDevice* g_Device = nullptr;

// Reloads one texture over and over, so creating the object is not timed. Whether the load
// includes an upload depends on the device the caller has left set.
void LoadImageLoop(benchmark::State& state)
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

// Serves as the baseline for both load benchmarks. The pixel buffer is made once, before timing;
// at 512 * 512 * 4 = 1,048,576 bytes it fits either output format, as both take four bytes a
// pixel.
void LibpngDecodeLoop(benchmark::State& state, bool upload)
{
    const std::vector<UInt8>& png = PngFile();
    std::vector<UInt8> pixels(512 * 512 * 4);
    GLuint name = 0;
    if (upload)
        glGenTextures(1, &name);
    for (auto _ : state)
    {
        png_image image;
        // libpng's simplified API wants a zeroed structure with its version set before each read
        // begins, and finishing the read releases what it attached, so the structure is prepared
        // anew every time.
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        // Set after the begin call, which fills in the file's own format. The upload needs RGBA
        // order because glTexImage2D is told GL_RGBA.
        image.format = upload ? PNG_FORMAT_RGBA : PNG_FORMAT_ARGB;
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        if (upload)
        {
            glBindTexture(GL_TEXTURE_2D, name);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // Waits for the driver, so an upload's work is counted in the iteration that issued
            // it.
            glFinish();
        }
        benchmark::ClobberMemory();
    }
    if (upload)
        glDeleteTextures(1, &name);
}

void BM_LoadImage(benchmark::State& state)
{
    // Without a device: the decode and the mips alone.
    SetGfxDevice(nullptr);
    LoadImageLoop(state);
    // Later benchmarks in the same process rely on the device, so it has to be put back before
    // returning.
    SetGfxDevice(g_Device);
}

void BM_LibpngDecode(benchmark::State& state)
{
    LibpngDecodeLoop(state, false);
}

void BM_LoadImageUploaded(benchmark::State& state)
{
    if (g_Device == nullptr)
        return state.SkipWithError("no OpenGL ES 3 device");
    LoadImageLoop(state);
    glFinish();
}

void BM_LibpngDecodeTexImage(benchmark::State& state)
{
    if (g_Device == nullptr)
        return state.SkipWithError("no OpenGL ES 3 device");
    LibpngDecodeLoop(state, true);
}

// The clock decides what is measured: CLOCK_MONOTONIC gives elapsed time including waits,
// CLOCK_THREAD_CPUTIME_ID only the calling thread's processor time, so both readings of such a
// pair must come from the same thread.
double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Per repetition of each count: the loading thread's stall and the main
/// thread's upload processor time, seconds.
struct StallRecord
{
    std::vector<double> stalls;
    std::vector<double> uploads;
};
// Entry 0 holds the runs with 16 textures, entry 1 those with 64, the same order as counts in
// main.
StallRecord g_Stalls[2];

// Takes a copy, so sorting leaves the caller's order alone. 3, 1, 2 gives 2; an even count gives
// the upper of the middle two; an empty list, as after a skipped benchmark, gives 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A second thread queues the textures while this one, which owns the GL context, uploads them. The
// textures are made once and queued again in every iteration.
void BM_LoadingThreadStall(benchmark::State& state)
{
    if (g_Device == nullptr)
        return state.SkipWithError("no OpenGL ES 3 device");
    const int count = static_cast<int>(state.range(0));
    std::vector<Texture2D*> textures;
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = ProduceObject<Texture2D>();
        // 256 * 256 * 4 bytes is 256 KB without mips, so a few queued textures are enough to pass
        // the 512 KB limit.
        texture->InitTexture(256, 256, TextureFormat::RGBA32, 0, 1);
        textures.push_back(texture);
    }
    double stallTotal = 0.0;
    double uploadTotal = 0.0;
    for (auto _ : state)
    {
        // Written by the loader and polled by this thread, hence atomic. The plain double beside
        // it is read only after join, which makes the loader's writes visible.
        std::atomic<int> queued{0};
        double stall = 0.0;
        std::thread loader([&] {
            for (Texture2D* texture : textures)
            {
                // Timed per call, less the deliberate 1 ms and never below zero: a call of 4.5 ms
                // adds 3.5 ms, one of 0.9 ms adds nothing.
                const double start = Seconds(CLOCK_MONOTONIC);
                QueueTextureForUpload(texture);
                // Each call yields 1 ms on purpose; the rest is waiting for the queue.
                stall += std::max(0.0, Seconds(CLOCK_MONOTONIC) - start - 0.001);
                ++queued;
            }
        });
        double upload = 0.0;
        // Both conditions are needed: the queue can be empty for a moment before the loader has
        // queued everything, and textures can still be pending after its last call.
        while (queued.load() < count || CountPendingTextureUploads() > 0)
        {
            const double start = Seconds(CLOCK_THREAD_CPUTIME_ID);
            UploadPendingTextures();
            glFinish();
            upload += Seconds(CLOCK_THREAD_CPUTIME_ID) - start;
        }
        loader.join();
        // Reports the loader's stall as the iteration's time, in place of the time this thread
        // spent in the loop.
        state.SetIterationTime(stall);
        stallTotal += stall;
        uploadTotal += upload;
    }
    // The function runs once per repetition, so three repetitions leave three averages in each
    // list, from which main takes the median.
    StallRecord& record = g_Stalls[count > 16 ? 1 : 0];
    record.stalls.push_back(stallTotal / static_cast<double>(state.iterations()));
    record.uploads.push_back(uploadTotal / static_cast<double>(state.iterations()));
    for (Texture2D* texture : textures)
        DestroyObjectAndFree(texture);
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
    // A chain down to 1 x 1 at four bytes a texel is about 5.6 MB, a third more than the top level
    // alone.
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
            // 100 quads need 101 vertices a row, hence the stride. The first quad has corners 0,
            // 1, 101 and 102 and gives triangles 0, 1, 102 and 0, 102, 101, which share the edge
            // from 0 to 102.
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
        // Built inside the loop because the sort reorders it in place; the timing therefore covers
        // collecting the 30,000 edges as well as sorting them.
        std::vector<uint64_t> edges;
        edges.reserve(triangles.size());
        for (size_t t = 0; t < triangles.size(); t += 3)
            for (int e = 0; e < 3; ++e)
            {
                // The three passes pair corners 0 and 1, 0 and 2, then 1 and 2.
                const uint32_t a = triangles[t + (e == 2 ? 1 : 0)], b = triangles[t + (e == 0 ? 1 : 2)];
                // The larger index goes into the upper half, so an edge has one key whichever way
                // a triangle names it. The edge between 0 and 102 is 102 << 32 in both triangles
                // of the first quad, and the sort brings the two together.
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
    // The ES 3 device on Mesa, its back buffer a small off-screen target.
    BenchGLContext context(3);
    BenchOffscreenDevice target;
    // Without a context g_Device stays null and the processor-only benchmarks still run.
    if (context.IsReady())
    {
        target = StartBenchOffscreenDevice();
        g_Device = target.device;
    }
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        {"BM_LoadImage", BM_LoadImage},
        {"BM_LibpngDecode", BM_LibpngDecode},
        {"BM_LoadImageUploaded", BM_LoadImageUploaded},
        {"BM_LibpngDecodeTexImage", BM_LibpngDecodeTexImage},
        {"BM_RebuildMips", BM_RebuildMips},
        {"BM_MemcpyChain", BM_MemcpyChain},
        {"BM_Stripify", BM_Stripify},
        {"BM_SortEdges", BM_SortEdges}};
    // Repetitions(3) adds "/repeats:3" to each reported name, which the time lambda below has to
    // append to find the results.
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)->Repetitions(3);
    benchmark::RegisterBenchmark("BM_LoadingThreadStall", BM_LoadingThreadStall)
        ->Arg(16)
        ->Arg(64)
        ->Iterations(3)
        ->Repetitions(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const char* name) { return reporter.Time(std::string(name) + "/repeats:3"); };
    std::printf("ratio load_image_vs_libpng_decode: %.2f (512 x 512 PNG into a Texture2D with mips / libpng alone)\n",
                Ratio(time("BM_LoadImage"), time("BM_LibpngDecode")));
    std::printf("ratio mip_chain_1024_vs_memcpy: %.2f (RebuildMipMap of 1024 x 1024 RGBA32 / memcpy of the chain)\n",
                Ratio(time("BM_RebuildMips"), time("BM_MemcpyChain")));
    // These benchmarks set no unit, so times are in nanoseconds: 2,500,000 prints as 2.50 ms.
    std::printf("stripify: %.2f ms per 10k triangles; ratio stripify_vs_edge_sort: %.2f\n", time("BM_Stripify") * 1e-6,
                Ratio(time("BM_Stripify"), time("BM_SortEdges")));
    std::printf("ratio load_image_uploaded_vs_libpng_teximage: %.2f (the same on the ES 3 device, mips uploaded / "
                "libpng + one glTexImage2D; goal 1.3)\n",
                Ratio(time("BM_LoadImageUploaded"), time("BM_LibpngDecodeTexImage")));
    const int counts[2] = {16, 64};
    // The stall records are in seconds, hence the factor of 1e3 for milliseconds; the ratio needs
    // none.
    for (int i = 0; i < 2; ++i)
        std::printf("loading-thread stall, %d textures of 256 KB: %.2f ms; ratio stall_vs_upload_cpu: %.2f\n", counts[i],
                    Median(g_Stalls[i].stalls) * 1e3, Ratio(Median(g_Stalls[i].stalls), Median(g_Stalls[i].uploads)));
    benchmark::Shutdown();
    // Each benchmark has freed its own textures before returning, so none of them is left when the
    // device stops.
    StopBenchOffscreenDevice(target);
    CleanupTextures();
    StopBenchEngine();
    return 0;
}
