// Scripts' paths over the field: NavMesh.CalculatePath between seeded pairs
// of points (near ones, at most 8 m apart, where the calls' own cost shows
// most, and pairs anywhere on the field, where the search's does) and the
// path's corners read, from C#, against a bare internal
// call that asks the mesh the same question (CalculatePolygonPath, then
// CalculatePathCorners) and hands the corners back as a new Vector3[], called
// from the same kind of C# loop over the same pairs. The difference is the
// bindings' work beyond the search and the corner array: the managed path
// object, its native path, the corner cache and the calls' wrappers.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/navigation/NavigationBindings.h"
#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/layers/NavMeshLayers.h"
#include "Runtime/navigation/query/NavMeshPath.h"
#include "Runtime/navigation/tests/NavTestSupport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
// The point arrays built in main hold this many entries, and the same number goes to
// RunManagedLoop beside the C# methods that walk them, so the two have to stay equal.
constexpr int kPairs = 64;

// Compiled at startup into its own assembly. Points turns a flat float array into vectors, so 192
// floats become 64 points. Script and Bare both return the corner total over their pairs, which
// lets main compare them and makes each loop read the result of every call. Script refills the one
// path object it is given.
const char* kSource = R"(
using System.Runtime.CompilerServices;
using VeltoEngine;
namespace VeltoBench
{
    public static class Paths
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Vector3[] BarePath(ref Vector3 from, ref Vector3 to);

        public static Vector3[] Points(float[] values)
        {
            Vector3[] points = new Vector3[values.Length / 3];
            for (int i = 0; i < points.Length; ++i)
                points[i] = new Vector3(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
            return points;
        }
        public static int Script(Vector3[] from, Vector3[] to, NavMeshPath path)
        {
            int corners = 0;
            for (int i = 0; i < from.Length; ++i)
            {
                NavMesh.CalculatePath(from[i], to[i], -1, path);
                corners += path.corners.Length;
            }
            return corners;
        }
        public static NavMeshPath NewPath()
        {
            return new NavMeshPath();
        }
        public static int Bare(Vector3[] from, Vector3[] to)
        {
            int corners = 0;
            for (int i = 0; i < from.Length; ++i)
                corners += BarePath(ref from[i], ref to[i]).Length;
            return corners;
        }
    }
}
)";

// Refilled by each BarePath call and then read for its corners, so calls must not overlap.
NavMeshPath g_BarePath;
// Set in main once the test assembly is loaded; Method and Invoke both look their methods up in
// it.
MonoClass* g_Paths = nullptr;

// What the script path asks, without its path object: the scene's mesh, a
// filter passing every layer at cost 1, the corners gathered on the stack.
MonoArray* BarePath(const Vector3f* from, const Vector3f* to)
{
    // Needs the settings in their manager slot with a mesh assigned, which main does before the
    // first C# call.
    const NavMesh* mesh = GetNavMeshSettings()->GetNavMesh();
    nmQueryFilter filter;
    std::fill(std::begin(filter.costs), std::end(filter.costs), 1.0f);
    // The same bits as the -1 that the C# loop passes for its layers.
    filter.includeMask = 0xFFFFFFFFu;
    mesh->CalculatePolygonPath(g_BarePath, *from, *to, filter);
    Vector3f corners[256];
    // The room asked for is the polygon count plus the two end points, capped at the stack array's
    // size: 10 polygons allow 12 corners, and from 254 polygons on the cap of 256 holds.
    const int count =
        mesh->CalculatePathCorners(corners, std::min(256, g_BarePath.polygonCount + 2), g_BarePath);
    return CreateScriptingValueArray(GetCommonScriptingClassesOrNull()->vector3, corners, size_t(count), sizeof(Vector3f));
}

// The lookup goes by name and parameter count, so the number has to follow the C# signature: 3 for
// Script, 2 for Bare. Mono returns null when nothing matches.
MonoMethod* Method(const char* name, int parameters)
{
    return mono_class_get_method_from_name(g_Paths, name, parameters);
}

// By pair set: 0 near, 1 anywhere.
MonoObject* g_From[2] = {};
// Entry i here is the far end of entry i in g_From. These are raw pointers the collector does not
// know of; the pinned handles in main keep the objects alive and in place.
MonoObject* g_To[2] = {};
MonoObject* g_Path = nullptr;

void BM_ScriptCalculatePath(benchmark::State& state)
{
    void* arguments[] = {g_From[state.range(0)], g_To[state.range(0)], g_Path};
    RunManagedLoop(state, Method("Script", 3), arguments, kPairs);
}
// The arguments become part of the reported names, such as BM_ScriptCalculatePath/0, and main asks
// the reporter for the times by those exact strings.
BENCHMARK(BM_ScriptCalculatePath)->Arg(0)->Arg(1);

void BM_BarePolygonPath(benchmark::State& state)
{
    void* arguments[] = {g_From[state.range(0)], g_To[state.range(0)]};
    RunManagedLoop(state, Method("Bare", 2), arguments, kPairs);
}
BENCHMARK(BM_BarePolygonPath)->Arg(0)->Arg(1);

void RegisterClasses()
{
    RegisterNavigationClasses();
    AddModuleInternalCallRegistration(&RegisterNavigationInternalCalls);
}

/// Null when the method threw.
MonoObject* Invoke(const char* name, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeStaticTestMethod(g_Paths, name, arguments, &exception);
    // An exception discards the result, so callers test a single pointer.
    return exception != nullptr ? nullptr : result;
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    if (!StartScriptingTestEngine(setup))
        return 1;
    // The string must match the namespace, class and extern method in kSource, or Mono cannot
    // resolve the call. The two ref Vector3 parameters arrive as pointers.
    mono_add_internal_call("VeltoBench.Paths::BarePath", reinterpret_cast<const void*>(&BarePath));
    if (!CompileTestAssembly("BenchNavigationPaths.dll", {{"Paths.cs", kSource}}))
        return 1;
    // The assembly has to be compiled by now, since the manager is given its file name to load;
    // the class lookup below depends on that load.
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchNavigationPaths.dll"}));
    g_Paths = FindTestClass("VeltoBench", "Paths");
    if (g_Paths == nullptr)
        return 1;

    NavMeshLayers* layers = ProduceObject<NavMeshLayers>();
    layers->Reset();
    SetManagerInSlot(kNavMeshLayersSlot, layers);
    NavMesh* mesh = ProduceObject<NavMesh>();
    const std::vector<unsigned char> set = navtest::ReadScene("field.navtiles");
    mesh->SetMeshData(set.data(), set.size());
    NavMeshSettings* settings = ProduceObject<NavMeshSettings>();
    settings->SetNavMesh(mesh);
    settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    SetManagerInSlot(kNavMeshSettingsSlot, settings);
    // The random points below are drawn from this tiled mesh through a dereference, so a scene
    // that failed to load has to stop here.
    if (mesh->GetTiledMesh() == nullptr)
    {
        std::fprintf(stderr, "bench_navigation_script_path: the field scene did not load\n");
        return 1;
    }

    // Seeded pairs, the same for both loops.
    std::mt19937 random(1000);
    std::vector<ScriptingObjectHandle> held;
    held.reserve(4);
    for (int set = 0; set < 2; ++set)
    {
        std::vector<float> from, to;
        while (int(from.size()) < 3 * kPairs)
        {
            float a[3], b[3];
            navtest::RandomPoint(*mesh->GetTiledMesh(), random, a);
            navtest::RandomPoint(*mesh->GetTiledMesh(), random, b);
            // Only the near set rejects pairs, and by horizontal distance alone; height is
            // ignored. Offsets of 5 and 6 give about 7.8 and stay, 6 and 6 give about 8.5 and both
            // ends are drawn again.
            if (set == 0 && std::hypot(b[0] - a[0], b[2] - a[2]) > 8.0f)
                continue;
            from.insert(from.end(), a, a + 3);
            to.insert(to.end(), b, b + 3);
        }
        void* fromArgument[] = {CreateScriptingValueArray(mono_get_single_class(), from.data(), from.size(), 4)};
        // A null from Invoke is not caught here but by the check after both sets are made.
        held.emplace_back(Invoke("Points", fromArgument), ScriptingObjectHandle::kPinned);
        g_From[set] = held.back().Get();
        void* toArgument[] = {CreateScriptingValueArray(mono_get_single_class(), to.data(), to.size(), 4)};
        held.emplace_back(Invoke("Points", toArgument), ScriptingObjectHandle::kPinned);
        g_To[set] = held.back().Get();
    }
    ScriptingObjectHandle path(Invoke("NewPath", nullptr), ScriptingObjectHandle::kPinned);
    g_Path = path.Get();
    for (int set = 0; set < 2; ++set)
    {
        if (g_From[set] == nullptr || g_To[set] == nullptr || g_Path == nullptr)
        {
            std::fprintf(stderr, "bench_navigation_script_path: the points or the path were not made\n");
            return 1;
        }
        // Both loops must see the same corners.
        void* scriptArguments[] = {g_From[set], g_To[set], g_Path};
        void* bareArguments[] = {g_From[set], g_To[set]};
        MonoObject* scriptCorners = Invoke("Script", scriptArguments);
        MonoObject* bareCorners = Invoke("Bare", bareArguments);
        // The null tests come first because a method that threw leaves no boxed int to unbox. What
        // is compared is the corner total over all pairs of the set.
        if (scriptCorners == nullptr || bareCorners == nullptr || UnboxInt(scriptCorners) != UnboxInt(bareCorners))
        {
            std::fprintf(stderr, "bench_navigation_script_path: the script and the bare call find other corners\n");
            return 1;
        }
        std::printf("%s: %d pairs, %d corners a loop\n", set == 0 ? "near" : "anywhere", kPairs,
                    UnboxInt(scriptCorners));
    }

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("navigation_script_calculate_path_near_vs_native_path", reporter.Time("BM_ScriptCalculatePath/0"),
               reporter.Time("BM_BarePolygonPath/0"), reporter.Unit("BM_ScriptCalculatePath/0"), "<= 1.2");
    PrintRatio("navigation_script_calculate_path_anywhere_vs_native_path", reporter.Time("BM_ScriptCalculatePath/1"),
               reporter.Time("BM_BarePolygonPath/1"), reporter.Unit("BM_ScriptCalculatePath/1"), "<= 1.2");
    benchmark::Shutdown();
    // The handles must go while the scripting runtime still runs. The path's is reset by hand
    // because its destructor would run only at the end of main, after the engine has stopped.
    held.clear();
    path.Reset();
    // The slots are emptied before the objects are destroyed, so neither is left pointing at freed
    // memory. The settings then go before the mesh they refer to.
    SetManagerInSlot(kNavMeshSettingsSlot, nullptr);
    SetManagerInSlot(kNavMeshLayersSlot, nullptr);
    DestroyObjectAndFree(settings);
    DestroyObjectAndFree(mesh);
    DestroyObjectAndFree(layers);
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
