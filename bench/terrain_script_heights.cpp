// Scripts' height rectangles: TerrainData.GetHeights(0, 0, 513, 513) and
// SetHeightsDelayLOD of the same array from C# (the patches' errors left for
// later: their cost is the height edits' bench's), each against a bare internal call
// that copies 513 x 513 floats out of a buffer into a new float[,] (or out
// of the array into the buffer), called from the same kind of C# loop. The
// difference is the bindings' work beyond the copy: the checks, the
// conversion of the stored samples and, for the write, the physics height
// field and the patches' height ranges that a height change updates.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/terrain/RegisterTerrain.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int kSide = 513;

// Compiled when the program starts. The namespace, class and method names here are repeated as
// strings in the lookups and registrations below and have to match them. Ramp's largest value is
// 1024 / 1026, so its heights stay below 1.
const char* kSource = R"(
using System.Runtime.CompilerServices;
using VeltoEngine;
namespace VeltoBench
{
    public static class Heights
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float[,] BareGet(int side);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BareSet(float[,] heights);

        public static TerrainData Make(int side)
        {
            TerrainData data = new TerrainData();
            data.heightmapResolution = side;
            data.size = new Vector3(500f, 50f, 500f);
            return data;
        }
        public static float[,] Ramp(int side)
        {
            float[,] heights = new float[side, side];
            for (int row = 0; row < side; ++row)
                for (int column = 0; column < side; ++column)
                    heights[row, column] = (row + column) / (2f * side);
            return heights;
        }
        public static int Get(TerrainData data, int side)
        {
            return data.GetHeights(0, 0, side, side).Length;
        }
        public static int Set(TerrainData data, float[,] heights)
        {
            data.SetHeightsDelayLOD(0, 0, heights);
            return heights.Length;
        }
        public static int BareGetLoop(int side)
        {
            return BareGet(side).Length;
        }
        public static int BareSetLoop(float[,] heights)
        {
            BareSet(heights);
            return heights.Length;
        }
    }
}
)";

// Sized for one full map. Both bare calls use it without a bounds check, so neither side nor a
// passed array may go beyond 513 x 513.
std::vector<float> g_Buffer(size_t(kSide) * kSide, 0.25f);
MonoClass* g_Heights = nullptr;

// Makes a new array on each call, so the baseline includes the allocation and the garbage it
// leaves. A rectangular C# array is one block in memory, which lets a single copy fill it; the 4
// is the size of a float.
MonoArray* BareGet(int side)
{
    MonoArray* heights = CreateScriptingArray2D(mono_get_single_class(), std::uintptr_t(side), std::uintptr_t(side));
    std::memcpy(GetScriptingArrayElementAddress(heights, 0, 4), g_Buffer.data(), size_t(side) * side * sizeof(float));
    return heights;
}

void BareSet(MonoArray* heights)
{
    std::memcpy(g_Buffer.data(), GetScriptingArrayElementAddress(heights, 0, 4),
                GetScriptingArraySize(heights) * sizeof(float));
}

// Finds a method by name and parameter count, so g_Heights has to be set first. Mono returns null
// if nothing matches.
MonoMethod* Method(const char* name, int parameters)
{
    return mono_class_get_method_from_name(g_Heights, name, parameters);
}

// Raw pointers to managed objects, valid only while main holds the pinned handles to them.
MonoObject* g_Data = nullptr;
MonoObject* g_Ramp = nullptr;
// Not a constant, because Mono takes a value argument by address through a plain void pointer.
int g_SideValue = kSide;

void BM_GetHeights(benchmark::State& state)
{
    // The object is passed as the pointer itself, the integer as a pointer to its value.
    void* arguments[] = {g_Data, &g_SideValue};
    RunManagedLoop(state, Method("Get", 2), arguments, 1);
}
BENCHMARK(BM_GetHeights);

void BM_BareGet(benchmark::State& state)
{
    void* arguments[] = {&g_SideValue};
    RunManagedLoop(state, Method("BareGetLoop", 1), arguments, 1);
}
BENCHMARK(BM_BareGet);

// Writes the same ramp on each call, through the method that leaves the patches' errors for later.
void BM_SetHeights(benchmark::State& state)
{
    void* arguments[] = {g_Data, g_Ramp};
    RunManagedLoop(state, Method("Set", 2), arguments, 1);
}
BENCHMARK(BM_SetHeights);

// Uses the same ramp array as the benchmark above, so both move the same number of floats.
void BM_BareSet(benchmark::State& state)
{
    void* arguments[] = {g_Ramp};
    RunManagedLoop(state, Method("BareSetLoop", 1), arguments, 1);
}
BENCHMARK(BM_BareSet);
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &InitializeTerrain;
    if (!StartScriptingTestEngine(setup))
        return 1;
    // The extern methods have no body in C#, so Mono must know these functions before either is
    // first called. The C++ parameters have to match the C# declarations: int for int, MonoArray*
    // for float[,].
    mono_add_internal_call("VeltoBench.Heights::BareGet", reinterpret_cast<const void*>(&BareGet));
    mono_add_internal_call("VeltoBench.Heights::BareSet", reinterpret_cast<const void*>(&BareSet));
    if (!CompileTestAssembly("BenchTerrainHeights.dll", {{"Heights.cs", kSource}}))
        return 1;
    // The assembly has to be compiled before this loads it, and loaded before the class can be
    // found in it.
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchTerrainHeights.dll"}));
    g_Heights = FindTestClass("VeltoBench", "Heights");
    if (g_Heights == nullptr)
        return 1;
    MonoObject* exception = nullptr;
    void* side[] = {&g_SideValue};
    // Pinning keeps the object alive and at one address. Without it the collector could free or
    // move what g_Data points to while the benchmarks run.
    ScriptingObjectHandle data(mono_runtime_invoke(Method("Make", 1), nullptr, side, &exception),
                               ScriptingObjectHandle::kPinned);
    ScriptingObjectHandle ramp(mono_runtime_invoke(Method("Ramp", 1), nullptr, side, &exception),
                               ScriptingObjectHandle::kPinned);
    g_Data = data.Get();
    g_Ramp = ramp.Get();
    // Stops before the benchmarks if either object is absent, since both are passed on as
    // arguments without another check.
    if (exception != nullptr || g_Data == nullptr || g_Ramp == nullptr)
    {
        std::fprintf(stderr, "the terrain asset or the ramp was not made\n");
        return 1;
    }
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each ratio sets the engine's call against the bare copy in the same direction, get with get
    // and set with set.
    PrintRatio("script_get_heights_513_vs_bare_copy", reporter.Time("BM_GetHeights"), reporter.Time("BM_BareGet"),
               reporter.Unit("BM_GetHeights"), "at most 1.2");
    PrintRatio("script_set_heights_513_vs_bare_copy", reporter.Time("BM_SetHeights"), reporter.Time("BM_BareSet"),
               reporter.Unit("BM_SetHeights"), "at most 1.2");
    benchmark::Shutdown();
    // The handles are released while the script runtime is still up, before the manager and the
    // engine go.
    data.Reset();
    ramp.Reset();
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
