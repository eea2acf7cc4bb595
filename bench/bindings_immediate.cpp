// Immediate drawing and the screen read-back seen from scripts, each against
// a baseline of the same run on the ES 3 device: 2,000 quads through GL.Begin,
// Vertex3 and End against the same quads written into a dynamic vertex
// buffer chunk and drawn at once; Texture2D.ReadPixels of 1024 x 768 pixels
// (into an ARGB32 texture) and the device's read-back into RGBA32 bytes, each
// against a bare glReadPixels of the same rect.

#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Fifty columns and forty rows. The last quad starts at (0.98, 0.975) and ends at (0.995, 0.995),
// so the whole grid fits in the unit square.
constexpr int kQuads = 2000;
// The script's ReadScreen writes 1024 and 768 out as literals. A change here has to be made there
// too, or the script and the native reads would cover different rects.
constexpr int kReadWidth = 1024;
constexpr int kReadHeight = 768;

// Quads uses the same grid arithmetic and corner order as BM_DynamicVBOQuads, so both sides
// produce the same 8000 vertices. It sets no material, and leaves that to its caller.
const char* kSource = R"(
using VeltoEngine;
namespace VeltoBench
{
    public static class Immediate
    {
        public static int Quads(int count)
        {
            GL.Begin(GL.QUADS);
            for (int i = 0; i < count; ++i)
            {
                float x = (i % 50) * 0.02f, y = (i / 50) * 0.025f;
                GL.Vertex3(x, y, 0f);
                GL.Vertex3(x, y + 0.02f, 0f);
                GL.Vertex3(x + 0.015f, y + 0.02f, 0f);
                GL.Vertex3(x + 0.015f, y, 0f);
            }
            GL.End();
            return count;
        }

        public static int ReadScreen(Texture2D texture, int count)
        {
            for (int i = 0; i < count; ++i)
                texture.ReadPixels(new Rect(0, 0, 1024, 768), 0, 0, false);
            return count;
        }
    }
}
)";

// One constant colour and no textures, so a vertex needs nothing but its position.
const char* kColorShader = R"(Shader "Bench/Color" {
    Properties { _Color ("Tint", Color) = (1, 0.5, 0, 1) }
    SubShader { Pass { Color [_Color] } } })";

MonoClass* g_Immediate = nullptr;
// The raw address of a managed object. It stays valid while the pinned handle in main exists.
MonoObject* g_Texture = nullptr;
Material* g_Material = nullptr;
GfxDevice* g_Device = nullptr;

void BM_GLQuads(benchmark::State& state)
{
    int count = kQuads;
    void* arguments[] = {&count};
    // The script draws with whatever pass is current, so the pass is set here, once and outside
    // the timed loop.
    g_Material->SetPass(0);
    RunManagedLoop(state, mono_class_get_method_from_name(g_Immediate, "Quads", 1), arguments, kQuads);
    // GL queues its commands. Waiting here, after the timing, keeps leftover work from running
    // into the next benchmark's time.
    glFinish();
}
BENCHMARK(BM_GLQuads);

void BM_DynamicVBOQuads(benchmark::State& state)
{
    // Besides making the pass current, SetPass returns the channel layout that DrawChunk needs. A
    // null result is caught in the loop before any vertex is written.
    const ChannelAssigns* channels = g_Material->SetPass(0);
    DynamicVBO& vbo = g_Device->GetDynamicVBO();
    for (auto _ : state)
    {
        void* memory = nullptr;
        // Asks for room for 8000 vertices with the position channel alone and no indices. The
        // chunk is then written as a plain run of Vector3f, so another bit in the mask would break
        // the layout.
        if (channels == nullptr || !vbo.GetChunk(1u << kShaderChannelVertex, 4 * kQuads, 0, kDrawQuads, &memory,
                                                  nullptr))
        {
            state.SkipWithError("no chunk");
            return;
        }
        auto* out = static_cast<Vector3f*>(memory);
        for (int i = 0; i < kQuads; ++i)
        {
            // The remainder is the column and the integer quotient the row: quad 123 is column 23
            // of row 2, at x = 0.46 and y = 0.05.
            const float x = static_cast<float>(i % 50) * 0.02f, y = static_cast<float>(i / 50) * 0.025f;
            *out++ = Vector3f(x, y, 0);
            *out++ = Vector3f(x, y + 0.02f, 0);
            *out++ = Vector3f(x + 0.015f, y + 0.02f, 0);
            *out++ = Vector3f(x + 0.015f, y, 0);
        }
        // The vertices actually written are reported when the chunk is given back, which has to
        // happen before the draw that uses them.
        vbo.ReleaseChunk(4 * kQuads, 0);
        vbo.DrawChunk(*channels);
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_DynamicVBOQuads);

void BM_ReadPixels(benchmark::State& state)
{
    int count = 1;
    void* arguments[] = {g_Texture, &count};
    // One read per invoke. At 1024 x 768 x 4 = 3,145,728 bytes a read, the invoke is a small part
    // of the time.
    RunManagedLoop(state, mono_class_get_method_from_name(g_Immediate, "ReadScreen", 2), arguments, 1);
}
BENCHMARK(BM_ReadPixels);

// The device's read-back into RGBA32 bytes, which GL gives as they are: the
// script's texture is ARGB32, so ReadPixels adds one pass that moves the bytes.
void BM_ReadbackRGBA32(benchmark::State& state)
{
    // Widened to size_t before multiplying, so the product is not computed in int.
    std::vector<uint8_t> pixels(static_cast<size_t>(kReadWidth) * kReadHeight * 4);
    // Describes the vector's memory as an image with rows of 4096 bytes and no padding, so the
    // vector must outlive it.
    ImageReference image(kReadWidth, kReadHeight, kReadWidth * 4, TextureFormat::RGBA32, pixels.data());
    for (auto _ : state)
    {
        g_Device->ReadbackImage(image, 0, 0, kReadWidth, kReadHeight, 0, 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadbackRGBA32);

void BM_GLReadPixels(benchmark::State& state)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kReadWidth) * kReadHeight * 4);
    for (auto _ : state)
    {
        // Reads from the framebuffer that is currently bound. Rows of 4096 bytes meet GL's default
        // pack alignment of four, so the tightly sized buffer is enough.
        glReadPixels(0, 0, kReadWidth, kReadHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GLReadPixels);

void RegisterClasses()
{
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    InitializeRenderBindings();
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    if (!StartScriptingTestEngine(setup))
        return 1;
    // The context comes before the device, which draws through it. As a local of main it is also
    // destroyed after the explicit teardown at the end.
    BenchGLContext context(3);
    if (!context.IsReady())
    {
        std::printf("bindings_immediate: no ES 3 context on this machine\n");
        StopScriptingTestEngine();
        // A machine without ES 3 counts as skipped and not as failed, hence 0. The failures of
        // setup return 1.
        return 0;
    }
    BenchOffscreenDevice target = StartBenchOffscreenDevice(kReadWidth, kReadHeight);
    g_Device = target.device;
    if (!CompileTestAssembly("BenchImmediate.dll", {{"Immediate.cs", kSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchImmediate.dll"}));
    g_Immediate = FindTestClass("VeltoBench", "Immediate");
    if (g_Immediate == nullptr)
        return 1;
    // Comes before the material, whose shader text is compiled from source.
    Tintora::InitializeRuntime();
    g_Material = Material::CreateMaterialWithText(kColorShader, 0);
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    texture->InitTexture(kReadWidth, kReadHeight, TextureFormat::ARGB32, 0, 1);
    std::vector<ScriptingObjectHandle> handles;
    // Pinned because g_Texture holds the bare address while the benchmarks run.
    handles.emplace_back(ObjectToScriptingObject(texture), ScriptingObjectHandle::kPinned);
    g_Texture = handles.back().Get();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    // One frame spans all the benchmarks, so the draws and the read-backs take place between a
    // begin and an end without paying for either.
    g_Device->BeginFrame();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_Device->EndFrame();

    // Results are looked up by benchmark name, so these strings must match the function names
    // given to BENCHMARK.
    PrintRatio("gl_quads_2000_vs_dynamic_vbo", reporter.Time("BM_GLQuads"), reporter.Time("BM_DynamicVBOQuads"),
               reporter.Unit("BM_GLQuads"), "at most 1.3");
    PrintRatio("read_pixels_1024x768_vs_gl_read_pixels",
               reporter.Time("BM_ReadPixels"), reporter.Time("BM_GLReadPixels"),
               reporter.Unit("BM_ReadPixels"), "at most 1.1");
    std::printf("ratio readback_rgba32_1024x768_vs_gl_read_pixels: %.2f (no goal: the bytes GL gives, unconverted)\n",
                Ratio(reporter.Time("BM_ReadbackRGBA32"), reporter.Time("BM_GLReadPixels")));

    benchmark::Shutdown();
    // The handle goes before the texture it refers to, and the texture and material go while the
    // device still exists.
    handles.clear();
    DestroyObjectAndFree(texture);
    DestroyObjectAndFree(g_Material);
    DestroyObjectAndFree(manager);
    StopBenchOffscreenDevice(target);
    StopScriptingTestEngine();
    return 0;
}
