// Drawing through materials on the OpenGL ES 3 device: 1,000 quads each set
// up by Material::SetPass and drawn, against the same 1,000 draws after one
// SetPass (the pass state already on the device), so the ratio is what the
// material's pass set-up adds per draw; and the variant lookup of a keyword
// set the program has seen (a cache hit) against scoring its variants
// afresh. Processor time, the medians of three repetitions.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/tests/ColorShaderText.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/textures/RegisterTextures.h"

#include "bench/BenchEngine.h"
#include "bench/BenchGLContext.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kSprites = 1000;

Material* g_Material = nullptr;

void DrawQuad(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateVertex(-0.1f, -0.1f, 0.0f);
    device.ImmediateVertex(0.1f, -0.1f, 0.0f);
    device.ImmediateVertex(0.1f, 0.1f, 0.0f);
    device.ImmediateVertex(-0.1f, 0.1f, 0.0f);
    device.ImmediateEnd();
}

void BM_SetPassAndDraw(benchmark::State& state)
{
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        for (int i = 0; i < kSprites; ++i)
        {
            g_Material->SetPass(0);
            DrawQuad(device);
        }
        device.FinishRendering();
    }
}

void BM_DrawOnly(benchmark::State& state)
{
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        g_Material->SetPass(0);
        for (int i = 0; i < kSprites; ++i)
            DrawQuad(device);
        device.FinishRendering();
    }
}

/// The pass's first program (the slots follow the program kinds).
Tintora::Program& PassProgram()
{
    const Tintora::RuntimeShader& shader = *g_Material->GetShader()->GetRuntimeShader();
    const Tintora::PassState& state = shader.GetSubShader(0).passes[0]->GetState();
    for (int slot = 0; slot < Tintora::PassState::kProgramSlots; ++slot)
    {
        if (Tintora::Program* program = state.GetProgram(slot))
            return *program;
    }
    std::abort();
}

void BM_VariantCached(benchmark::State& state)
{
    Tintora::Program& program = PassProgram();
    for (auto _ : state)
        benchmark::DoNotOptimize(program.GetMatchingSubProgram(0));
}

void BM_VariantScored(benchmark::State& state)
{
    Tintora::Program& program = PassProgram();
    for (auto _ : state)
        benchmark::DoNotOptimize(program.FindBestMatch(0));
}

BENCHMARK(BM_SetPassAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VariantCached)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_VariantScored)->Unit(benchmark::kNanosecond);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    InitializeTextures();
    InitializeShaders();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesOnly);
    BenchGLContext context(3);
    if (!context.IsReady())
    {
        std::fprintf(stderr, "No OpenGL ES 3 context here\n");
        return 1;
    }
    SetPrintHook([](int, const char*, va_list) { return 0; });
    GfxDevice* device = CreateGfxDeviceGLES30();
    SetGfxDevice(device);
    Tintora::InitializeRuntime();

    Shader* shader = ProduceObject<Shader>();
    if (!shader->SetScript(ShaderAssetTests::ColorShaderText(false)))
    {
        SetPrintHook(nullptr);
        std::fprintf(stderr, "the sprite shader does not build here\n");
        return 1;
    }
    g_Material = Material::CreateMaterial(shader, 0);
    g_Material->SetColor(Tintora::GetPropertyID("_Color"), ColorRGBAf(1, 0.5f, 0.25f, 1));

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    SetPrintHook(nullptr);

    std::printf("ratio setpass_and_draw_vs_draw_only: %.2f (goal: at most 1.5)\n",
                Ratio(reporter.Time("BM_SetPassAndDraw"), reporter.Time("BM_DrawOnly")));
    std::printf("ratio variant_scored_vs_cached: %.2f (no goal: what the variant cache saves)\n",
                Ratio(reporter.Time("BM_VariantScored"), reporter.Time("BM_VariantCached")));

    DestroyObjectAndFree(g_Material);
    DestroyObjectAndFree(shader);
    Shader::StaticCleanup();
    SetGfxDevice(nullptr);
    delete device;
    StopBenchEngine();
    return 0;
}
