// Drawing through materials on the OpenGL ES 3 device: 1,000 quads each set
// up by Material::SetPass and drawn, against a bare GL loop drawing the same
// 1,000 quads with the program the device linked for the pass (bound, its
// colour sent and the quad's corners streamed for each; goal: at most 1.5x),
// and against the same 1,000 draws after one SetPass (the pass state already
// on the device), so that ratio is what the material's pass set-up adds per
// draw; and the variant lookup of a keyword set the program has seen (a
// cache hit) against scoring its variants afresh. Processor time, the
// medians of three repetitions.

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
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"

#include <GLES3/gl3.h>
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

const float kSpriteColor[4] = {1, 0.5f, 0.25f, 1};

/// The same sprites in bare GL: what the device's draw of a quad needs at
/// the least, with the program the device linked for the pass.
void BM_RawProgramAndDraw(benchmark::State& state)
{
    GfxDevice& device = GetGfxDevice();
    g_Material->SetPass(0);
    DrawQuad(device);
    device.FinishRendering();
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const GLuint name = static_cast<GLuint>(program);
    const GLint color = program != 0 ? glGetUniformLocation(name, "_Color") : -1;
    const GLint position = program != 0 ? glGetAttribLocation(name, "_glesVertex") : -1;
    if (color < 0 || position < 0)
    {
        state.SkipWithError("the pass's program is not there to reuse");
        return;
    }
    static const GLushort kIndices[6] = {0, 1, 2, 0, 2, 3};
    static const float kCorners[12] = {-0.1f, -0.1f, 0, 0.1f, -0.1f, 0, 0.1f, 0.1f, 0, -0.1f, 0.1f, 0};
    GLuint buffers[2] = {};
    glBindVertexArray(0);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kIndices), kIndices, GL_STATIC_DRAW);
    for (auto _ : state)
    {
        for (int i = 0; i < kSprites; ++i)
        {
            glUseProgram(name);
            glUniform4fv(color, 1, kSpriteColor);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STREAM_DRAW);
            glEnableVertexAttribArray(static_cast<GLuint>(position));
            glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, 12, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
    // The quad, at the viewport's centre, was drawn in the sprite's colour.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    uint8_t pixel[4] = {};
    glReadPixels(viewport[0] + viewport[2] / 2, viewport[1] + viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    device.InvalidateState();
    if (pixel[0] != 255 || std::abs(pixel[1] - 128) > 1 || std::abs(pixel[2] - 64) > 1)
        state.SkipWithError("the raw loop drew nothing");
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
BENCHMARK(BM_RawProgramAndDraw)->Unit(benchmark::kMicrosecond);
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
    // Draws need a complete framebuffer: the raw loop's are read back.
    BenchOffscreenDevice target = StartBenchOffscreenDevice();
    target.device->SetViewport(0, 0, 16, 16);
    SetPrintHook([](int, const char*, va_list) { return 0; });
    Tintora::InitializeRuntime();

    Shader* shader = ProduceObject<Shader>();
    if (!shader->SetScript(ShaderAssetTests::ColorShaderText(false)))
    {
        SetPrintHook(nullptr);
        std::fprintf(stderr, "the sprite shader does not build here\n");
        return 1;
    }
    g_Material = Material::CreateMaterial(shader, 0);
    g_Material->SetColor(Tintora::GetPropertyID("_Color"),
                         ColorRGBAf(kSpriteColor[0], kSpriteColor[1], kSpriteColor[2], kSpriteColor[3]));

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    SetPrintHook(nullptr);

    std::printf("ratio setpass_and_draw_vs_raw_gl: %.2f (goal: at most 1.5; %d sprites, one material)\n",
                Ratio(reporter.Time("BM_SetPassAndDraw"), reporter.Time("BM_RawProgramAndDraw")), kSprites);
    std::printf("ratio setpass_and_draw_vs_draw_only: %.2f (goal: at most 1.5)\n",
                Ratio(reporter.Time("BM_SetPassAndDraw"), reporter.Time("BM_DrawOnly")));
    std::printf("ratio variant_scored_vs_cached: %.2f (no goal: what the variant cache saves)\n",
                Ratio(reporter.Time("BM_VariantScored"), reporter.Time("BM_VariantCached")));

    DestroyObjectAndFree(g_Material);
    DestroyObjectAndFree(shader);
    Shader::StaticCleanup();
    StopBenchOffscreenDevice(target);
    StopBenchEngine();
    return 0;
}
