// Cost of parsing shader texts, per KB of text, over three texts of the sizes
// the game's shaders have: fixed-function passes with texture combiners and
// blending (4 KB), GLSL ES program blocks with a sub-program per device and
// keyword variant (20 KB), and subshaders of used passes, a grab pass and
// fallbacks (2 KB). The baseline is the scanner alone over the same text, in
// the same run: reading the tokens the parser reads, so the ratio is what the
// grammar and the tree add to it. Processor time, median of three repetitions.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/shaders/tintora/ParseMemory.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"
#include "Runtime/shaders/tintora/ShaderParser.h"
#include "Runtime/shaders/tintora/ShaderScanner.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct Text
{
    const char* name;
    std::string bytes;
};

std::vector<Text> g_Texts = {{"fixed_function", {}}, {"glsl_program", {}}, {"fallbacks", {}}};

void BM_Scan(benchmark::State& state)
{
    const std::string& text = g_Texts[static_cast<size_t>(state.range(0))].bytes;
    for (auto _ : state)
    {
        Tintora::ParseMemory memory(text.size() + 65536);
        Tintora::ShaderErrors errors;
        Tintora::ShaderScanner scanner(memory, errors);
        scanner.Begin(text.data(), text.size());
        Tintora::TokenValue value;
        int tokens = 0;
        while (scanner.ScanToken(value) != 0)
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Parse(benchmark::State& state)
{
    const std::string& text = g_Texts[static_cast<size_t>(state.range(0))].bytes;
    for (auto _ : state)
    {
        Tintora::ShaderErrors errors;
        std::unique_ptr<Tintora::ParserShader> shader =
            Tintora::ParseShaderText(text.data(), text.size(), Tintora::kShaderPlatformOpenGLES30, errors);
        benchmark::DoNotOptimize(shader.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_Scan)->DenseRange(0, 2)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse)->DenseRange(0, 2)->Repetitions(3)->Unit(benchmark::kMicrosecond);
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

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (size_t i = 0; i < g_Texts.size(); ++i)
    {
        const std::string arg = "/" + std::to_string(i) + "/repeats:3";
        const double scan = reporter.Time("BM_Scan" + arg);
        const double parse = reporter.Time("BM_Parse" + arg);
        if (scan <= 0.0 || parse <= 0.0)
            continue; // filtered out
        const double kilobytes = g_Texts[i].bytes.size() / 1024.0;
        std::printf("%s (%.1f KB): scan %.1f us/KB, parse %.1f us/KB\n", g_Texts[i].name, kilobytes, scan / kilobytes,
                    parse / kilobytes);
        std::printf("ratio parse_vs_scan_%s: %.2f (no goal: processor time of a parse / of scanning its tokens)\n",
                    g_Texts[i].name, Ratio(parse, scan));
    }
    benchmark::Shutdown();
    return 0;
}
