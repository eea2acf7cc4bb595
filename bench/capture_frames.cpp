// A camera frame's two costs on the main path, each against the plainest
// program doing the same: the 640 x 480 frame uploaded from a camera
// texture's buffer through the ES 3 device (edge repeat and all) against one
// glTexSubImage2D of the same bytes into a texture of the same size, and the
// capture controller's flipped copy of a frame into the buffer against one
// memcpy of the frame. Processor time, medians of three repetitions; the
// upload loops end with glFinish.

#include "bench/BenchEngine.h"
#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"
#include "Host/CoreVideo/PixelBuffer.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/platform/ios/capture/MyAVController.h"
#include "Runtime/platform/ios/capture/RegisterWebCamCapture.h"
#include "Runtime/platform/ios/capture/WebCamTexture.h"
#include "Runtime/textures/RegisterTextures.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;

bool g_HaveDevice = false;
WebCamTexture* g_Texture = nullptr;

HostCoreVideo::PixelBuffer MakeFrame()
{
    HostCoreVideo::PixelBuffer frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.bytesPerRow = kWidth * 4;
    frame.bytes.resize(static_cast<size_t>(frame.bytesPerRow) * kHeight);
    for (size_t i = 0; i < frame.bytes.size(); ++i)
        frame.bytes[i] = static_cast<std::uint8_t>(i * 7 + (i >> 12));
    return frame;
}

void BM_CameraUpload(benchmark::State& state)
{
    if (!g_HaveDevice)
        return state.SkipWithError("no OpenGL ES 3 device");
    const HostCoreVideo::PixelBuffer frame = MakeFrame();
    MyAVController::CopyFlipped(frame, g_Texture->GetImageData(), g_Texture->GetBufferWidth(),
                                g_Texture->GetBufferHeight());
    for (auto _ : state)
    {
        g_Texture->UploadTextureData();
        glFinish();
    }
}

/// The same bytes as the device's texture holds them, into a texture of the driver's own.
void BM_TexSubImageBaseline(benchmark::State& state)
{
    if (!g_HaveDevice)
        return state.SkipWithError("no OpenGL ES 3 device");
    const HostCoreVideo::PixelBuffer frame = MakeFrame();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (auto _ : state)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.bytes.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void BM_FlippedCopy(benchmark::State& state)
{
    const HostCoreVideo::PixelBuffer frame = MakeFrame();
    std::vector<std::uint32_t> buffer(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state)
    {
        MyAVController::CopyFlipped(frame, buffer.data(), kWidth, kHeight);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyBaseline(benchmark::State& state)
{
    const HostCoreVideo::PixelBuffer frame = MakeFrame();
    std::vector<std::uint32_t> buffer(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state)
    {
        std::memcpy(buffer.data(), frame.bytes.data(), frame.bytes.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    InitializeTextures();
    InitializeWebCamCapture();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);

    BenchGLContext context(3);
    BenchOffscreenDevice target;
    if (context.IsReady())
    {
        target = StartBenchOffscreenDevice();
        g_HaveDevice = true;
        g_Texture = ProduceObject<WebCamTexture>();
        g_Texture->InitVideoMemory(kWidth, kHeight);
    }
    benchmark::RegisterBenchmark("BM_CameraUpload", BM_CameraUpload)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_TexSubImageBaseline", BM_TexSubImageBaseline)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FlippedCopy", BM_FlippedCopy)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_MemcpyBaseline", BM_MemcpyBaseline)->Unit(benchmark::kMicrosecond);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio camera_upload_640x480_vs_texsubimage: %.2f (goal <= 1.1)\n",
                Ratio(reporter.Time("BM_CameraUpload"), reporter.Time("BM_TexSubImageBaseline")));
    std::printf("ratio camera_flipped_copy_vs_memcpy: %.2f (goal <= 1.2)\n",
                Ratio(reporter.Time("BM_FlippedCopy"), reporter.Time("BM_MemcpyBaseline")));
    benchmark::Shutdown();
    if (g_Texture != nullptr)
        DestroyObjectAndFree(g_Texture);
    StopBenchOffscreenDevice(target);
    CleanupWebCamCapture();
    StopBenchEngine();
    return 0;
}
