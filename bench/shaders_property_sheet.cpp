// Looking a float up by property ID in a material's property sheet, against a
// std::unordered_map of the same keys and values, in the same run: the sheet
// is what every pass set-up reads its values from. Sheets of 8, 32 and 128
// floats (a simple material, a detailed one, the global sheet of a busy
// frame); each iteration looks every key up once. Processor time, median of
// three repetitions.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
const int kSizes[] = {8, 32, 128};

std::vector<ShaderPropertyID> KeysOf(int count)
{
    std::vector<ShaderPropertyID> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(Tintora::GetPropertyID(("_BenchFloat" + std::to_string(i)).c_str()));
    return keys;
}

void BM_SheetFindFloat(benchmark::State& state)
{
    const std::vector<ShaderPropertyID> keys = KeysOf(static_cast<int>(state.range(0)));
    Tintora::PropertySheet sheet;
    for (size_t i = 0; i < keys.size(); ++i)
        sheet.SetFloat(keys[i], static_cast<float>(i));
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (ShaderPropertyID key : keys)
            sum += *sheet.FindFloat(key);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_UnorderedMapFind(benchmark::State& state)
{
    const std::vector<ShaderPropertyID> keys = KeysOf(static_cast<int>(state.range(0)));
    std::unordered_map<ShaderPropertyID, float> map;
    for (size_t i = 0; i < keys.size(); ++i)
        map[keys[i]] = static_cast<float>(i);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (ShaderPropertyID key : keys)
            sum += map.find(key)->second;
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_SheetFindFloat)->Arg(8)->Arg(32)->Arg(128)->Repetitions(3)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_UnorderedMapFind)->Arg(8)->Arg(32)->Arg(128)->Repetitions(3)->Unit(benchmark::kNanosecond);
} // namespace

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    Tintora::InitializeRuntime();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (int size : kSizes)
    {
        const std::string arg = "/" + std::to_string(size) + "/repeats:3";
        const double sheet = reporter.Time("BM_SheetFindFloat" + arg);
        const double map = reporter.Time("BM_UnorderedMapFind" + arg);
        if (sheet <= 0.0 || map <= 0.0)
            continue; // filtered out
        std::printf("ratio sheet_vs_unordered_map_%d: %.2f (no goal: processor time of looking up %d floats by ID)\n",
                    size, Ratio(sheet, map), size);
    }
    benchmark::Shutdown();
    Tintora::CleanupRuntime();
    return 0;
}
