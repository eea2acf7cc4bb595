// The sprite toolkit's text meshes on the headless shell: text meshes of 16,
// 64 and 256 characters rebuilt after a text change (a layout change) and
// after a colour-only change, against the floor, a C# loop that sets the
// same vertex, uv, colour and triangle arrays through the Mesh API. Goals:
// a layout change at most 2x the floor; a colour-only change at most 0.3x a
// layout change. The loops are the scene's TextBench behaviour's static
// methods, invoked through BenchScriptLoop.h, each a run of 100 changes.

#include "Runtime/Mono/behaviours/MonoBehaviour.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"
#include "bench/BenchShellScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int kChanges = 100;
constexpr int kLengths[] = {16, 64, 256};
MonoClass* g_Loops = nullptr;

MonoMethod* Method(const char* name) { return mono_class_get_method_from_name(g_Loops, name, 2); }

void Loop(benchmark::State& state, const char* name)
{
    int which = static_cast<int>(state.range(0));
    int count = kChanges;
    void* arguments[] = {&which, &count};
    RunManagedLoop(state, Method(name), arguments, kChanges);
}

void BM_Layout(benchmark::State& state) { Loop(state, "Layout"); }
BENCHMARK(BM_Layout)->DenseRange(0, 2);
void BM_ColorOnly(benchmark::State& state) { Loop(state, "ColorOnly"); }
BENCHMARK(BM_ColorOnly)->DenseRange(0, 2);
void BM_MeshApiFloor(benchmark::State& state) { Loop(state, "Floor"); }
BENCHMARK(BM_MeshApiFloor)->DenseRange(0, 2);

MonoClass* FindLoops()
{
    std::vector<Object*> found;
    Object::FindObjectsOfClass(ClassID(MonoBehaviour), &found, true);
    for (Object* object : found)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
        if (behaviour->GetScriptClassName() == "TextBench" && behaviour->GetInstance() != nullptr)
            return mono_object_get_class(behaviour->GetInstance());
    }
    return nullptr;
}

int DrawnCharacters(int which)
{
    MonoMethod* method = mono_class_get_method_from_name(g_Loops, "DrawnCharacters", 1);
    void* arguments[] = {&which};
    MonoObject* exception = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    return exception == nullptr && result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    BenchTemporaryFolder sandbox("kits-sprites2d-text");
    setenv("VELTO_SCREEN", "480x320@2", 1);
    bool ok = StartBenchShell(VELTO_PIX2D_TEXT_BUNDLE_DIR, sandbox.GetPath());
    if (ok)
    {
        RunRefreshesUntilPresent();
        g_Loops = FindLoops();
        ok = g_Loops != nullptr;
        if (!ok)
            std::fprintf(stderr, "the scene has no TextBench behaviour\n");
        for (int i = 0; ok && i < 3; ++i)
            if (DrawnCharacters(i) <= 0)
            {
                std::fprintf(stderr, "the %d-character text mesh draws %d characters\n", kLengths[i], DrawnCharacters(i));
                ok = false;
            }
    }
    if (ok)
    {
        RecordingReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (int i = 0; i < 3; ++i)
        {
            const std::string arg = "/" + std::to_string(i);
            const double layout = reporter.Time("BM_Layout" + arg);
            const double colour = reporter.Time("BM_ColorOnly" + arg);
            const double floor = reporter.Time("BM_MeshApiFloor" + arg);
            std::printf("ratio text_%d_layout_vs_mesh_api_floor: %.2f (goal: at most 2)\n", kLengths[i],
                        Ratio(layout, floor));
            std::printf("ratio text_%d_colour_only_vs_layout: %.2f (goal: at most 0.3)\n", kLengths[i],
                        Ratio(colour, layout));
        }
    }
    StopBenchShell();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
