// The terrain kit (in Assembly-CSharp-firstpass.dll) in the embedded
// runtime: RebuildFromPath(true) and RecreateCollider of a path terrain of
// 1,000 points (open, ClosedFill, 4 edge subdivisions, a centre row), per
// 1,000 points, against the floor of the same work: GLU tessellating the
// same fill outline, called directly, plus a bare C# loop that assigns
// arrays of the same sizes to a Mesh and a PolygonCollider2D (goal 3x: the
// build allocates its working lists anew every time). Also an endless
// terrain's rebuild of 10 columns with its collider (goal under 1 ms), and
// the managed bytes a build allocates, informative.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Libraries/TerrainTessellator.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoNativeSymbols.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestKits.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/physics2d/Physics2DBindings.h"
#include "Runtime/bindings/physics2d/Physics2DPlayerModule.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/core/geometry/PolygonTessellator.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/physics2d/world/Physics2DClasses.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Size of the path passed to Setup. The build and both halves of the floor count their work by it,
// not by the number of outline or mesh vertices.
constexpr int kPoints = 1000;
MonoClass* g_Build = nullptr;
// Flat x, y pairs copied from the managed FillOutline result, so its size is twice the number of
// outline points. main fills it before the benchmarks run, and they leave it unchanged.
std::vector<float> g_Outline;

std::string ReadFile(const char* path)
{
    std::ifstream source(path);
    return std::string((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
}

// Runs a static method of g_Build, which must be set first. A managed exception ends the process
// with code 1, so callers use the result without a check of their own.
MonoObject* Call(const char* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeStaticTestMethod(g_Build, method, arguments, &exception);
    if (exception != nullptr)
    {
        std::fprintf(stderr, "%s threw\n", method);
        std::exit(1);
    }
    return result;
}

// Finds a method that takes no parameters; an overload with parameters does not match. The lookup
// happens while the arguments of RunManagedLoop are evaluated, so it stays outside the loop.
MonoMethod* Method(const char* name)
{
    MonoMethod* method = mono_class_get_method_from_name(g_Build, name, 0);
    if (method == nullptr)
    {
        std::fprintf(stderr, "no method %s\n", name);
        std::exit(1);
    }
    return method;
}

void BM_TerrainBuild(benchmark::State& state)
{
    RunManagedLoop(state, Method("Build"), nullptr, kPoints);
}
BENCHMARK(BM_TerrainBuild)->Unit(benchmark::kMillisecond);

void BM_BareAssign(benchmark::State& state)
{
    RunManagedLoop(state, Method("Bare"), nullptr, kPoints);
}
BENCHMARK(BM_BareAssign)->Unit(benchmark::kMillisecond);

void BM_TessellatorDirect(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new tessellator for each iteration puts its allocation and release inside the measured
        // time, as part of the floor.
        TessTesselator* tess = tessNewTess(nullptr);
        // Two floats a point give a stride of 8 bytes. The vector holds floats, so its size is
        // halved to get the point count: 2,000 floats would be 1,000 points.
        tessAddContour(tess, 2, g_Outline.data(), 2 * sizeof(float), static_cast<int>(g_Outline.size() / 2));
        // Asks for polygons of at most three corners with two coordinates each. The null normal
        // leaves libtess2 to work out the plane itself.
        benchmark::DoNotOptimize(tessTesselate(tess, TESS_WINDING_ODD, TESS_POLYGONS, 3, 2, nullptr));
        tessDeleteTess(tess);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TessellatorDirect)->Unit(benchmark::kMillisecond);

void BM_EndlessRebuild(benchmark::State& state)
{
    RunManagedLoop(state, Method("EndlessRebuild"), nullptr, 10);
}
BENCHMARK(BM_EndlessRebuild)->Unit(benchmark::kMicrosecond);

// As the renderer script tests register them: meshes, materials and
// renderers from scripts, and the 2D physics module.
void RegisterClasses()
{
    // main does not call this function; it hands it to StartScriptingTestEngine through the setup.
    // Textures, shaders and the camera are started here in that order and cleaned up at the end of
    // main in reverse.
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    InitializeRenderBindings();
    RegisterPhysics2DClasses();
    InstallPhysics2DPlayerModule();
    AddModuleInternalCallRegistration(&RegisterPhysics2DInternalCalls);
}
} // namespace

int main(int argc, char** argv)
{
    // Publishes the native tessellator by name before the engine starts, so the name is known
    // ahead of any script that looks it up.
    RegisterMonoNativeSymbol("VeltoTessellateContours", reinterpret_cast<const void*>(&VeltoTessellateContours));
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    if (!StartScriptingTestEngine(setup) || !CopyKitAssemblyForScripts("Assembly-CSharp-firstpass.dll"))
        return 1;
    GameManager* settings = CreateGameManagerFromCode(ClassID(Physics2DSettings));
    SetManagerInSlot(kPhysics2DSettingsSlot, settings);
    std::string output;
    // The kit assembly was copied above because this compile references it. Both must exist before
    // the manager below loads them.
    if (!CompileTestAssembly("BenchTerrain.dll", {{"Loops.cs", ReadFile(VELTO_TERRAIN_BENCH_LOOPS)}},
                             {"Assembly-CSharp-firstpass.dll"}, &output))
    {
        std::fprintf(stderr, "%s\n", output.c_str());
        return 1;
    }
    CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"Assembly-CSharp-firstpass.dll", "BenchTerrain.dll"}));
    InstallScriptingTestComponentHost();
    g_Build = FindTestClass("VeltoBench", "TerrainBuild");
    if (g_Build == nullptr)
        return 1;
    const std::string shader = ReadFile(VELTO_TERRAIN_BENCH_SHADER);
    int points = kPoints;
    // Mono's invoke convention takes a reference type as the object itself and a value type by
    // address, hence the local copy of the constant.
    void* setupArguments[] = {mono_string_new(mono_domain_get(), shader.c_str()), &points};
    Call("Setup", setupArguments);
    // Setup has to come first, since this asks for the outline of the terrain it made. The floats
    // are copied out because the benchmarks run later and should not depend on a managed array
    // staying in place.
    MonoArray* outline = reinterpret_cast<MonoArray*>(Call("FillOutline", nullptr));
    const float* xy = static_cast<const float*>(GetScriptingArrayElementAddress(outline, 0, sizeof(float)));
    g_Outline.assign(xy, xy + mono_array_length(outline));
    const int vertices = UnboxInt(Call("VertexCount", nullptr));
    const int indices = UnboxInt(Call("TriangleIndexCount", nullptr));
    // Unboxing yields a pointer into the boxed object, so the type read here has to match the
    // 64-bit value the script returns.
    const long long bytes = *static_cast<long long*>(mono_object_unbox(Call("BytesPerBuild", nullptr)));

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double build = reporter.Time("BM_TerrainBuild");
    // The two halves can be added because they and the build are registered in milliseconds. For
    // example, a 6 ms build against 1.5 ms of tessellation and 0.5 ms of assignment gives a ratio
    // of 3.00.
    const double floor = reporter.Time("BM_TessellatorDirect") + reporter.Time("BM_BareAssign");
    std::printf("\na terrain of %d points: %d vertices, %d triangle indices\n", kPoints, vertices, indices);
    std::printf("ratio terrain_build_vs_floor: %.2f (goal 3; %.2f ms against %.2f ms per 1,000 points)\n",
                Ratio(build, floor), build, floor);
    std::printf("endless rebuild of 10 columns with its collider: %.1f us (goal under 1000)\n",
                reporter.Time("BM_EndlessRebuild"));
    std::printf("managed bytes per build: %lld (informative)\n", bytes);
    // Empties the settings slot before the subsystems are taken down.
    SetManagerInSlot(kPhysics2DSettingsSlot, nullptr);
    CleanupCamera();
    CleanupShaders();
    CleanupTextures();
    return 0;
}
