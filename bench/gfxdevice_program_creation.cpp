// Making a GLSL program on an OpenGL ES 3 context: cold (both stages
// compiled and linked) against warm (the linked binary loaded from the
// program-binary cache). Mesa's own shader cache would make the cold side
// warm, but switching it off also takes its binary format away, so the
// process gets an empty Mesa cache folder of its own and every cold
// iteration compiles a text no earlier one compiled. Processor time, three
// repetitions, the medians.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"
#include "Runtime/gfxdevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/gfxdevice/gles/ProgramBinaryCache.h"
#include "Runtime/gfxdevice/programs/GpuProgramCreateInfo.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"

#include "bench/BenchEngine.h"
#include "bench/BenchGLContext.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
/// A lit, textured program; salt makes the text one no earlier build saw.
std::string ProgramText(int salt)
{
    return "#version 300 es\n"
           "#ifdef VERTEX\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "uniform highp vec4 _LightDirection;\n"
           "in highp vec4 _glesVertex;\n"
           "in mediump vec3 _glesNormal;\n"
           "in mediump vec4 _glesMultiTexCoord0;\n"
           "out mediump vec2 uv;\n"
           "out lowp float shade;\n"
           "void main() {\n"
           "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
           "    uv = _glesMultiTexCoord0.xy;\n"
           "    shade = max(dot(normalize(_glesNormal), _LightDirection.xyz), 0.0) + " +
           std::to_string(salt) + ".0 * 1e-9;\n"
           "}\n"
           "#endif\n"
           "#ifdef FRAGMENT\n"
           "uniform lowp vec4 _Tint;\n"
           "uniform sampler2D _MainTex;\n"
           "in mediump vec2 uv;\n"
           "in lowp float shade;\n"
           "out lowp vec4 _glesFragColor;\n"
           "void main() { _glesFragColor = texture(_MainTex, uv) * _Tint * shade; }\n"
           "#endif\n";
}

int g_Salt = 0;

void BM_ProgramCold(benchmark::State& state)
{
    ShutdownProgramBinaryCache();
    for (auto _ : state)
    {
        GpuProgramCreateInfo info;
        GlslGpuProgramGLES program(ProgramText(++g_Salt), info);
        if (!program.IsSupported())
            state.SkipWithError("the program did not build");
    }
}
BENCHMARK(BM_ProgramCold)->Unit(benchmark::kMicrosecond)->Repetitions(3);

void BM_ProgramWarm(benchmark::State& state, const std::string* cachesFolder)
{
    InitProgramBinaryCacheInFolder(GetGraphicsCaps(), *cachesFolder);
    const std::string text = ProgramText(0);
    {
        GpuProgramCreateInfo first;
        GlslGpuProgramGLES program(text, first);
    }
    ResetGLSLCompileCount();
    for (auto _ : state)
    {
        GpuProgramCreateInfo info;
        GlslGpuProgramGLES program(text, info);
        if (!program.IsSupported())
            state.SkipWithError("the program did not build");
    }
    if (GetGLSLCompileCount() != 0)
        state.SkipWithError("a warm build compiled");
    ShutdownProgramBinaryCache();
}
} // namespace

int main(int argc, char** argv)
{
    // Parameter names are numbered as in the engine.
    Tintora::ConnectDevicePropertyNames();
    BenchTemporaryFolder folder("gfxdevice-programs");
    // Before the display starts: Mesa reads it once.
    setenv("MESA_SHADER_CACHE_DIR", (folder.GetPath() + "/mesa").c_str(), 1);
    BenchGLContext context(3);
    if (!context.IsReady() || !GetGraphicsCaps().gles.useProgramBinaryCache)
    {
        std::fprintf(stderr, "No OpenGL ES 3 context with a program-binary cache here\n");
        return 1;
    }
    const std::string caches = folder.GetPath() + "/caches";
    std::filesystem::create_directories(caches);
    benchmark::RegisterBenchmark("BM_ProgramWarm", &BM_ProgramWarm, &caches)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(3);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double cold = reporter.Time("BM_ProgramCold/repeats:3");
    const double warm = reporter.Time("BM_ProgramWarm/repeats:3");
    std::printf("program creation (processor time, median of the repetitions): cold %.0f us, warm %.0f us\n",
                cold, warm);
    std::printf("ratio program_creation_warm_vs_cold: %.2f (goal: below 1, the binary cache pays)\n",
                Ratio(warm, cold));
    benchmark::Shutdown();
    return 0;
}
