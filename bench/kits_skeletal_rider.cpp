// The skeletal runtime's rider (the kit assembly's Sinew core) in the
// embedded runtime: one frame of 1, 8 and 32 riders, each running "run"
// looped with fades to "jump" and back, and events firing. "Update" is
// the state update and apply and the world transforms; "LateUpdate" turns
// every shown region into the vertex, colour and uv arrays a mesh takes.
// The baseline is a bare C# loop over flat arrays doing the same arithmetic
// (bone matrices from the same angles, the same corner transforms and colour
// products); the goal is at most 1.5x. Also the managed bytes of a steady
// frame (goal 0). The mesh hand-over itself is not timed here: the embedded
// runtime has no mesh objects.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestKits.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const int kRiderCounts[] = {1, 8, 32};
constexpr int kAllocationFrames = 120;

MonoClass* g_Frames = nullptr;
int g_VerticesPerRider = 0;

MonoObject* Call(const char* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeStaticTestMethod(g_Frames, method, arguments, &exception);
    if (exception != nullptr)
    {
        std::fprintf(stderr, "%s threw\n", method);
        std::exit(1);
    }
    return result;
}

MonoMethod* Method(const char* name)
{
    MonoMethod* method = mono_class_get_method_from_name(g_Frames, name, 0);
    if (method == nullptr)
    {
        std::fprintf(stderr, "no method %s\n", name);
        std::exit(1);
    }
    return method;
}

void Prepare(int riders)
{
    void* arguments[] = {mono_string_new(mono_domain_get(), VELTO_SKELETAL_RIDER_DOCUMENT), &riders};
    g_VerticesPerRider = UnboxInt(Call("Prepare", arguments));
}

void RunFrames(benchmark::State& state, const char* method)
{
    const int riders = static_cast<int>(state.range(0));
    Prepare(riders);
    RunManagedLoop(state, Method(method), nullptr, riders);
}

void BM_RiderUpdate(benchmark::State& state) { RunFrames(state, "Update"); }
BENCHMARK(BM_RiderUpdate)->Arg(1)->Arg(8)->Arg(32);

void BM_RiderLateUpdate(benchmark::State& state) { RunFrames(state, "LateUpdate"); }
BENCHMARK(BM_RiderLateUpdate)->Arg(1)->Arg(8)->Arg(32);

void BM_RiderFrame(benchmark::State& state) { RunFrames(state, "Frame"); }
BENCHMARK(BM_RiderFrame)->Arg(1)->Arg(8)->Arg(32);

void BM_BareFrame(benchmark::State& state) { RunFrames(state, "Bare"); }
BENCHMARK(BM_BareFrame)->Arg(1)->Arg(8)->Arg(32);

std::string ReadFile(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

int main(int argc, char** argv)
{
    if (!StartScriptingTestEngine() || !CopyKitAssemblyForScripts("Assembly-CSharp-firstpass.dll"))
        return 1;
    std::string output;
    // The loader the skeletal runtime's probe uses: whole-texture regions, no atlas.
    const std::vector<TestAssemblySource> loops = {{"Loops.cs", ReadFile(VELTO_SKELETAL_RIDER_LOOPS)},
                                                   {"Loader.cs", ReadFile(VELTO_SKELETAL_PROBE_LOADER)}};
    if (!CompileTestAssembly("BenchRider.dll", loops, {"Assembly-CSharp-firstpass.dll"}, &output))
    {
        std::fprintf(stderr, "%s\n", output.c_str());
        return 1;
    }
    MonoManager* manager =
        CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"Assembly-CSharp-firstpass.dll", "BenchRider.dll"}));
    InstallScriptingTestComponentHost();
    g_Frames = FindTestClass("RiderBench", "Frames");
    if (g_Frames == nullptr)
        return 1;
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\none frame of N riders (%d vertices each), against the bare loop:\n", g_VerticesPerRider);
    for (int riders : kRiderCounts)
    {
        const std::string n = std::to_string(riders);
        const double update = reporter.Time("BM_RiderUpdate/" + n);
        const double late = reporter.Time("BM_RiderLateUpdate/" + n);
        const double frame = reporter.Time("BM_RiderFrame/" + n);
        const double bare = reporter.Time("BM_BareFrame/" + n);
        std::printf("ratio rider_frame_vs_bare_%d: %.2f (goal 1.5; Update %.1f us, LateUpdate %.1f us, bare %.1f us per "
                    "rider)\n",
                    riders, Ratio(frame, bare), update / riders / 1000, late / riders / 1000, bare / riders / 1000);
    }
    for (int riders : {8})
    {
        Prepare(riders);
        int frames = kAllocationFrames;
        void* arguments[] = {&frames};
        MonoObject* bytes = Call("AllocatedBytes", arguments);
        std::printf("allocated bytes per steady frame of %d riders: %.1f (goal 0; a fade running, %d events fired)\n", riders,
                    static_cast<double>(*static_cast<int64_t*>(mono_object_unbox(bytes))) / kAllocationFrames,
                    UnboxInt(Call("Events", nullptr)));
    }
    benchmark::Shutdown();
    RemoveScriptingTestComponentHost();
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
