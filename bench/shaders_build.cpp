// Start-up cost of shaders: a sample text parsed and built into a runtime
// shader on the OpenGL ES 3 device (programs compiled by Mesa, passes
// validated, subshaders chosen), against its parse alone in the same run. The
// sum over the samples is set against the start-up goal of 1 s for all of a
// game's shaders. Processor time, median of three repetitions.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/ShaderBuilder.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"

#include "bench/BenchGLContext.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Measures, for each of three shader texts, a parse alone and a parse with the build of a runtime
// shader, then sets the summed build times against one second. main reads the texts into g_Texts,
// makes the GL context, the device and the shader runtime in that order, and only then starts the
// benchmarks. A benchmark's argument is an index into g_Texts, and the report rebuilds the
// benchmark names from the same index. Teardown goes backwards: runtime, then device, with the
// context lasting until main returns.
struct Text
{
    const char* name;
    std::string bytes;
};

// The position is the benchmark argument, so DenseRange(0, 2) below must cover exactly these
// entries. The name is also the file name without its extension, and main fills in the bytes.
std::vector<Text> g_Texts = {{"fixed_function", {}}, {"glsl_program", {}}, {"fallbacks", {}}};

void BM_Parse(benchmark::State& state)
{
    const std::string& text = g_Texts[static_cast<size_t>(state.range(0))].bytes;
    for (auto _ : state)
    {
        Tintora::ShaderErrors errors;
        // Owned inside the loop body, so freeing the tree is part of the measured time.
        std::unique_ptr<Tintora::ParserShader> shader =
            Tintora::ParseShaderText(text.data(), text.size(), Tintora::kShaderPlatformOpenGLES30, errors);
        benchmark::DoNotOptimize(shader.get());
    }
}

void BM_ParseAndBuild(benchmark::State& state)
{
    const std::string& text = g_Texts[static_cast<size_t>(state.range(0))].bytes;
    for (auto _ : state)
    {
        Tintora::ShaderErrors errors;
        std::unique_ptr<Tintora::ParserShader> tree;
        Tintora::RuntimeShader* shader = Tintora::ParseShaderAndBuild(text.data(), text.size(), nullptr, tree,
                                                                      errors, Tintora::kShaderPlatformOpenGLES30);
        if (shader != nullptr)
        {
            // Choosing the subshader counts towards the build time, as does the delete after it.
            shader->UpdateSubShaderSelection();
            VELTO_DELETE(shader, kMemShader);
        }
    }
}

// The range and the repetitions become part of the name main looks up, such as
// BM_Parse/1/repeats:3. The unit matters too: main treats the times as microseconds.
BENCHMARK(BM_Parse)->DenseRange(0, 2)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndBuild)->DenseRange(0, 2)->Repetitions(3)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    for (Text& text : g_Texts)
    {
        const std::string path = std::string(VELTO_SHADER_TEXTS_DIR) + "/" + text.name + ".shader";
        if (!ReadFileToString(path, text.bytes) || text.bytes.empty())
        {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
    }
    Tintora::ConnectDevicePropertyNames();
    // Comes before the device, whose GL calls need a current context.
    BenchGLContext context(3);
    if (!context.IsReady())
    {
        std::fprintf(stderr, "No OpenGL ES 3 context here\n");
        return 1;
    }
    // While this hook is installed, messages sent to it are dropped; it comes off right after the
    // runs.
    SetPrintHook([](int, const char*, va_list) { return 0; });
    GfxDevice* device = CreateGfxDeviceGLES30();
    SetGfxDevice(device);
    Tintora::InitializeRuntime();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    SetPrintHook(nullptr);

    double total = 0.0;
    for (size_t i = 0; i < g_Texts.size(); ++i)
    {
        const std::string arg = "/" + std::to_string(i) + "/repeats:3";
        const double parse = reporter.Time("BM_Parse" + arg);
        const double build = reporter.Time("BM_ParseAndBuild" + arg);
        // A text counts towards the total only if both of its benchmarks ran.
        if (parse <= 0.0 || build <= 0.0)
            continue; // filtered out
        total += build;
        std::printf("%s (%.1f KB): parse %.0f us, parse and build %.0f us\n", g_Texts[i].name,
                    g_Texts[i].bytes.size() / 1024.0, parse, build);
        std::printf("ratio build_vs_parse_%s: %.2f (no goal: the device's compiles and the validation)\n",
                    g_Texts[i].name, Ratio(build, parse));
    }
    // total is in microseconds, so dividing by 1e6 gives the share of the one second goal: 2,500
    // us prints as 0.0025.
    std::printf("ratio samples_build_vs_startup_goal: %.4f (goal: far below 1, the samples against 1 s)\n",
                total / 1e6);
    Tintora::CleanupRuntime();
    SetGfxDevice(nullptr);
    delete device;
    benchmark::Shutdown();
    return 0;
}
