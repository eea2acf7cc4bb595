// The rendering bindings seen from scripts, each against a baseline of the
// same run: 1000 Renderer.enabled reads against 1000 empty internal calls of
// the same signature; Mesh.vertices set with 1k and 10k vertices, 20 sets an
// invoke (one an invoke beside it), against a memcpy of the same bytes (and
// the managed bytes one get allocates against the one array it must make);
// Material.SetColor by ID against the engine's own Material::SetColor, with
// the by-name form beside it;
// Camera.WorldToScreenPoint against the same matrix product written in C#.
// On the ES 3 device, as in a game: without one a shader is not parsed, so
// a material has no property sheet and SetColor on either side only stores
// the saved value and fails to build the sheet again.

#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/rendering/RegisterRenderBindings.h"
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// The count given to the script loops and the number of inner passes in BM_EngineSetColor. They
// have to be equal, because the ratios divide whole-loop times by each other.
constexpr int kCalls = 1000;

// Each pair of loops differs in the measured call alone. ColorById looks the ID up once before its
// loop, while ColorByName passes the string every time. GetBytes does one get beforehand, so that
// one-time allocations fall outside the measured difference, and it adds 1 to the result if the
// two arrays differ in length. ManagedProduct works out x alone, which is the one component that
// WorldToScreen sums.
const char* kSource = R"(
using System.Runtime.CompilerServices;
using VeltoEngine;
namespace VeltoBench
{
    public static class Rendering
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool EmptyFlag(Renderer renderer);

        public static int Enabled(Renderer renderer, int count)
        {
            int n = 0;
            for (int i = 0; i < count; ++i)
                n += renderer.enabled ? 1 : 0;
            return n;
        }

        public static int Empty(Renderer renderer, int count)
        {
            int n = 0;
            for (int i = 0; i < count; ++i)
                n += EmptyFlag(renderer) ? 1 : 0;
            return n;
        }

        public static int SetVertices(Mesh mesh, Vector3[] vertices)
        {
            mesh.vertices = vertices;
            return vertices.Length;
        }

        public static int SetVerticesRepeatedly(Mesh mesh, Vector3[] vertices, int count)
        {
            for (int i = 0; i < count; ++i)
                mesh.vertices = vertices;
            return count;
        }

        public static long GetBytes(Mesh mesh)
        {
            Vector3[] warm = mesh.vertices;
            long before = System.GC.GetTotalMemory(false);
            Vector3[] read = mesh.vertices;
            return System.GC.GetTotalMemory(false) - before + (read.Length == warm.Length ? 0 : 1);
        }

        public static int ColorById(Material material, int count)
        {
            int id = Shader.PropertyToID("_Color");
            Color c = new Color(0.5f, 0.25f, 1f, 1f);
            for (int i = 0; i < count; ++i)
                material.SetColor(id, c);
            return count;
        }

        public static int ColorByName(Material material, int count)
        {
            Color c = new Color(0.5f, 0.25f, 1f, 1f);
            for (int i = 0; i < count; ++i)
                material.SetColor("_Color", c);
            return count;
        }

        public static float WorldToScreen(Camera camera, int count)
        {
            float sum = 0f;
            Vector3 p = new Vector3(1f, 2f, 10f);
            for (int i = 0; i < count; ++i)
                sum += camera.WorldToScreenPoint(p).x;
            return sum;
        }

        /// The same conversion as a matrix product in C#, matrices read once.
        public static float ManagedProduct(Camera camera, int count)
        {
            Matrix4x4 clip = camera.projectionMatrix * camera.worldToCameraMatrix;
            Rect viewport = camera.pixelRect;
            float sum = 0f;
            Vector3 p = new Vector3(1f, 2f, 10f);
            for (int i = 0; i < count; ++i)
            {
                Vector4 c = clip * new Vector4(p.x, p.y, p.z, 1f);
                sum += viewport.x + viewport.width * (c.x / c.w + 1f) * 0.5f;
            }
            return sum;
        }
    }
}
)";

MonoBoolean Rendering_EmptyFlag(ScriptingRaise&, MonoObject*)
{
    // The answer an enabled renderer gives, so both loops add 1 on every pass.
    return true;
}

void RegisterBenchCalls(InternalCallRegistrar registrar)
{
    // Must spell the namespace, class and method as kSource does, since the name is the sole link
    // between the extern declaration and this function.
    registrar("VeltoBench.Rendering::EmptyFlag", InternalCall<&Rendering_EmptyFlag>());
}

const char* kColorShader = R"(Shader "Bench/Color" {
    Properties { _Color ("Tint", Color) = (1, 1, 1, 1) }
    SubShader { Pass { Color [_Color] } } })";

MonoClass* g_Rendering = nullptr;
MonoObject* g_Renderer = nullptr;
MonoObject* g_Mesh = nullptr;
// The script's material. It is a separate object from g_NativeMaterial, made from the same shader
// text, so neither benchmark writes to the other's.
MonoObject* g_Material = nullptr;
MonoObject* g_Camera = nullptr;
Material* g_NativeMaterial = nullptr;
// Two managed arrays, in the order of kVertexCounts. The benchmark argument, 0 or 1, picks from
// both, so the set and the memcpy of one argument handle the same number of vertices.
MonoObject* g_Vertices[2] = {};
constexpr int kVertexCounts[2] = {1000, 10000};

MonoMethod* Method(const char* name, int parameters)
{
    // The lookup goes by name and parameter count, and gives null when the script has no such
    // method.
    return mono_class_get_method_from_name(g_Rendering, name, parameters);
}

// Runs any script method that takes one object and an int count. The object is passed as its
// pointer and the int by address, as Mono expects. The method must make kCalls passes for the item
// count to be right.
void Loop(benchmark::State& state, const char* name, MonoObject* target)
{
    int count = kCalls;
    void* arguments[] = {target, &count};
    RunManagedLoop(state, Method(name, 2), arguments, kCalls);
}

void BM_RendererEnabled(benchmark::State& state) { Loop(state, "Enabled", g_Renderer); }
BENCHMARK(BM_RendererEnabled);
void BM_EmptyInternalCall(benchmark::State& state) { Loop(state, "Empty", g_Renderer); }
BENCHMARK(BM_EmptyInternalCall);

void BM_SetVertices(benchmark::State& state)
{
    // The argument is an index into g_Vertices and not a vertex count: 0 stands for 1,000 vertices
    // and 1 for 10,000.
    void* arguments[] = {g_Mesh, g_Vertices[state.range(0)]};
    RunManagedLoop(state, Method("SetVertices", 2), arguments, 1);
}
// Each argument becomes a suffix of the recorded name, /0 or /1, which main rebuilds to find the
// times.
BENCHMARK(BM_SetVertices)->Arg(0)->Arg(1);

// Several sets per invoke, so that the invoke itself, which the memcpy does
// not pay, is spread over them as in the other loops.
constexpr int kVertexSets = 20;

void BM_SetVerticesRepeatedly(benchmark::State& state)
{
    int count = kVertexSets;
    void* arguments[] = {g_Mesh, g_Vertices[state.range(0)], &count};
    // The time recorded is for all twenty sets together, so main divides it by kVertexSets before
    // comparing it with a single memcpy.
    RunManagedLoop(state, Method("SetVerticesRepeatedly", 3), arguments, kVertexSets);
}
BENCHMARK(BM_SetVerticesRepeatedly)->Arg(0)->Arg(1);

void BM_MemcpyVertices(benchmark::State& state)
{
    const int count = kVertexCounts[state.range(0)];
    // Filled with values, so the copy reads memory that has really been written. At 12 bytes a
    // vertex the two sizes come to 12,000 and 120,000 bytes.
    std::vector<Vector3f> source(static_cast<size_t>(count), Vector3f(1, 2, 3));
    dynamic_array<Vector3f> channel(kMemTempAlloc);
    // Sized without setting the elements, since the memcpy overwrites them all.
    channel.resize_uninitialized(static_cast<size_t>(count));
    for (auto _ : state)
    {
        std::memcpy(channel.data(), source.data(), source.size() * sizeof(Vector3f));
        benchmark::DoNotOptimize(channel.data());
        // Makes the compiler assume that memory is read after each copy. Together with the line
        // above, it keeps the repeated identical copies from being removed.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyVertices)->Arg(0)->Arg(1);

void BM_SetColorById(benchmark::State& state) { Loop(state, "ColorById", g_Material); }
BENCHMARK(BM_SetColorById);
void BM_SetColorByName(benchmark::State& state) { Loop(state, "ColorByName", g_Material); }
BENCHMARK(BM_SetColorByName);

void BM_EngineSetColor(benchmark::State& state)
{
    // Looked up once outside the timing, as ColorById does in the script, so neither side's loop
    // includes the name lookup.
    const ShaderPropertyID id = Tintora::GetPropertyID("_Color");
    const ColorRGBAf color(0.5f, 0.25f, 1.0f, 1.0f);
    for (auto _ : state)
    {
        // A thousand sets to one iteration, the same as one invoke of ColorById, which lets main
        // divide the two times directly.
        for (int i = 0; i < kCalls; ++i)
            g_NativeMaterial->SetColor(id, color);
    }
    // A material without its sheet stores only the saved value: not the work a game's SetColor does.
    const ColorRGBAf held = g_NativeMaterial->GetColor(id);
    // Exact comparison is fine here, since an untouched value comes back bit for bit, and 0.5,
    // 0.25 and 1 have exact float forms. The check comes after the timed loop and adds nothing to
    // the time, but a failed one marks the result as an error.
    if (held.r != color.r || held.g != color.g || held.b != color.b || held.a != color.a)
        state.SkipWithError("the material has no property sheet");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_EngineSetColor);

void BM_WorldToScreenPoint(benchmark::State& state) { Loop(state, "WorldToScreen", g_Camera); }
BENCHMARK(BM_WorldToScreenPoint);
void BM_ManagedMatrixProduct(benchmark::State& state) { Loop(state, "ManagedProduct", g_Camera); }
BENCHMARK(BM_ManagedMatrixProduct);

void RegisterClasses()
{
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    InitializeRenderBindings();
}

// The class ID comes from T itself, so the component created and the type cast to cannot disagree.
// The component belongs to the game object it was added to.
template <class T>
T* Add(GameObject& gameObject)
{
    return static_cast<T*>(
        GetComponentServices().AddComponentUnchecked(gameObject, T::GetClassIDStatic(), nullptr, nullptr));
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    if (!StartScriptingTestEngine(setup))
        return 1;
    BenchGLContext context(3);
    if (!context.IsReady())
    {
        std::printf("bindings_rendering: no ES 3 context on this machine\n");
        StopScriptingTestEngine();
        // No ES 3 context means nothing to measure, which is not a failure. The engine is already
        // running by then and has to be stopped on this path too.
        return 0;
    }
    // Started after the context and before any material is made, so that shaders are parsed
    // against a real device.
    BenchOffscreenDevice target = StartBenchOffscreenDevice();
    AddModuleInternalCallRegistration(&RegisterBenchCalls);
    if (!CompileTestAssembly("BenchRendering.dll", {{"Rendering.cs", kSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchRendering.dll"}));
    g_Rendering = FindTestClass("VeltoBench", "Rendering");
    if (g_Rendering == nullptr)
        return 1;
    Tintora::InitializeRuntime();
    // Gives the camera a screen to project onto. ManagedProduct reads the resulting pixel
    // rectangle, so both conversions work with the same size.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 750, 1334));

    GameObject* drawn = CreateGameObjectWithTransform("drawn");
    Add<MeshFilter>(*drawn);
    MeshRenderer* renderer = Add<MeshRenderer>(*drawn);
    GameObject* eye = CreateGameObjectWithTransform("eye");
    // Moved back to z = -10, which puts the scripts' test point (1, 2, 10) twenty units away along
    // z and keeps the divide by w in ManagedProduct well away from zero.
    eye->GetTransformPtr()->SetPosition(Vector3f(0, 0, -10));
    Camera* camera = Add<Camera>(*eye);
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->Reset();
    // Reset and then awakened by hand, because ProduceObject alone does not take the mesh through
    // these steps.
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    g_NativeMaterial = Material::CreateMaterialWithText(kColorShader, 0);
    Material* scriptMaterial = Material::CreateMaterialWithText(kColorShader, 0);

    std::vector<ScriptingObjectHandle> handles;
    // Pins an object and returns the same pointer, so the globals can hold raw addresses. The
    // handles stay in the vector until the benchmarks are over; an object stored in a global
    // without going through here could be moved or collected.
    auto keep = [&handles](MonoObject* object) {
        handles.emplace_back(object, ScriptingObjectHandle::kPinned);
        return object;
    };
    g_Renderer = keep(ObjectToScriptingObject(renderer));
    g_Camera = keep(ObjectToScriptingObject(camera));
    g_Mesh = keep(ObjectToScriptingObject(mesh));
    g_Material = keep(ObjectToScriptingObject(scriptMaterial));
    // The engine's own Vector3 class, so the arrays have the element type that Mesh.vertices
    // takes.
    MonoClass* vector3 = GetScriptingManagerPtr()->GetCommonClasses().vector3;
    for (int i = 0; i < 2; ++i)
        g_Vertices[i] = keep(reinterpret_cast<MonoObject*>(mono_array_new(mono_domain_get(), vector3, kVertexCounts[i])));

    // The managed bytes of one get of 10k vertices, against the array it must make.
    void* setArguments[] = {g_Mesh, g_Vertices[1]};
    // Mono reports a script exception through this pointer and does not throw into C++, so it has
    // to be tested before the result is used.
    MonoObject* exception = nullptr;
    // Fills the mesh with 10,000 vertices first; otherwise the get below would have nothing of
    // that size to return.
    mono_runtime_invoke(Method("SetVertices", 2), nullptr, setArguments, &exception);
    void* getArguments[] = {g_Mesh};
    MonoObject* bytes = mono_runtime_invoke(Method("GetBytes", 1), nullptr, getArguments, &exception);
    // GetBytes returns a C# long, which arrives boxed and is 64 bits wide, hence long long. After
    // an exception there is no result to unbox, and -1 is printed in its place.
    const long long getBytes = exception == nullptr ? *static_cast<long long*>(mono_object_unbox(bytes)) : -1;

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    PrintRatio("renderer_enabled_vs_empty_internal_call",
               reporter.Time("BM_RendererEnabled"), reporter.Time("BM_EmptyInternalCall"),
               reporter.Unit("BM_RendererEnabled"), "at most 1.2");
    // Runs over the two benchmark arguments. The first pass reads the names ending in /0 and
    // prints 1k, the second those ending in /1 and prints 10k.
    for (int i = 0; i < 2; ++i)
    {
        const std::string arg = "/" + std::to_string(i);
        const double memcpyTime = reporter.Time("BM_MemcpyVertices" + arg);
        // Turns the time of twenty sets into that of one. If the invoke cost 2 microseconds, each
        // set would carry 0.1 of it here, but the full 2 in the figure for one set per invoke.
        const double setTime = reporter.Time("BM_SetVerticesRepeatedly" + arg) / kVertexSets;
        std::printf("ratio mesh_vertices_set_%dk_vs_memcpy: %.2f (goal 1.5); one set per invoke %.2f\n",
                    kVertexCounts[i] / 1000, Ratio(setTime, memcpyTime),
                    Ratio(reporter.Time("BM_SetVertices" + arg), memcpyTime));
    }
    // Twelve bytes is three floats, so the elements of the one needed array take 120,000 bytes.
    // The measured number also counts the array's own header; a second array of that size would
    // roughly double it.
    std::printf("mesh_vertices_get_10k: %lld managed bytes for one array of %d bytes of elements\n", getBytes,
                kVertexCounts[1] * 12);
    // All three times cover 1000 sets, so they divide without scaling. The same engine time is the
    // divisor of both figures.
    std::printf("ratio material_set_color_by_id_vs_engine: %.2f (goal 1.5); by name %.2f\n",
                Ratio(reporter.Time("BM_SetColorById"), reporter.Time("BM_EngineSetColor")),
                Ratio(reporter.Time("BM_SetColorByName"), reporter.Time("BM_EngineSetColor")));
    std::printf("ratio camera_world_to_screen_vs_managed_product: %.2f (reported)\n",
                Ratio(reporter.Time("BM_WorldToScreenPoint"), reporter.Time("BM_ManagedMatrixProduct")));

    benchmark::Shutdown();
    // The handles are dropped before the native objects behind their wrappers are destroyed.
    // Materials and mesh then go while the device still exists, and the script manager goes before
    // the engine that runs it.
    handles.clear();
    DestroyObjectAndFree(g_NativeMaterial);
    DestroyObjectAndFree(scriptMaterial);
    DestroyObjectAndFree(mesh);
    DestroyObjectAndFree(manager);
    StopBenchOffscreenDevice(target);
    StopScriptingTestEngine();
    return 0;
}
