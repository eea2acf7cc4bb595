// Writing the GLSL text of fixed-function programs against Mesa compiling
// that text: the generator should cost a small fraction of the compile it
// feeds (goal: at most 5 %). Each iteration covers every key of the probe's
// catalogue, both stages, at GLSL ES 3.00 on an OpenGL ES 3 context. Mesa's
// shader cache is off, so every compile is a real one. Processor time, three
// repetitions, the medians.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/FFShaderGenerator.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"

#include "bench/BenchGLContext.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::vector<FFProgramKeyGLES> Keys()
{
    std::vector<FFProgramKeyGLES> keys;
    for (const FFCatalogueEntry& entry : GetFFKeyCatalogue())
        keys.push_back(BuildCatalogueKey(entry));
    return keys;
}

void BM_GenerateTexts(benchmark::State& state)
{
    const std::vector<FFProgramKeyGLES> keys = Keys();
    std::string vertex;
    std::string fragment;
    for (auto _ : state)
    {
        for (const FFProgramKeyGLES& key : keys)
        {
            GenerateFFVertexShader(vertex, key, 300);
            GenerateFFFragmentShader(fragment, key, 300);
            benchmark::DoNotOptimize(vertex.data());
            benchmark::DoNotOptimize(fragment.data());
        }
    }
}
BENCHMARK(BM_GenerateTexts)->Unit(benchmark::kMicrosecond)->Repetitions(3);

void BM_CompileTexts(benchmark::State& state)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const FFProgramKeyGLES& key : Keys())
    {
        texts.emplace_back();
        GenerateFFVertexShader(texts.back().first, key, 300);
        GenerateFFFragmentShader(texts.back().second, key, 300);
    }
    for (auto _ : state)
    {
        for (const auto& [vertexText, fragmentText] : texts)
        {
            const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
            const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
            if (!CompileShader(vertex, GL_VERTEX_SHADER, vertexText) ||
                !CompileShader(fragment, GL_FRAGMENT_SHADER, fragmentText))
                state.SkipWithError("a generated text did not compile");
            glDeleteShader(vertex);
            glDeleteShader(fragment);
        }
    }
}
BENCHMARK(BM_CompileTexts)->Unit(benchmark::kMicrosecond)->Repetitions(3);
} // namespace

int main(int argc, char** argv)
{
    // Before the display starts: Mesa reads it once.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    BenchGLContext context(3);
    if (!context.IsReady())
        return 1;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ratio ff_text_generation_vs_compile: %.3f (goal: at most 0.05; %zu keys, both stages)\n",
                Ratio(reporter.Time("BM_GenerateTexts/repeats:3"), reporter.Time("BM_CompileTexts/repeats:3")),
                GetFFKeyCatalogue().size());
    benchmark::Shutdown();
    return 0;
}
