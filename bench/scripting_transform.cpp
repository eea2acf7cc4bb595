// transform.position read and written from a script, per call, against the
// same read and write of a managed field: the cost of the internal call and
// the engine's world-space work behind it.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

#include <cstdio>

namespace
{
// Runs two compiled C# loops that make the same read, add and write of a Vector3, one through a
// Transform's position and one on a static field, and prints the time per pass and their ratio.
// main looks both methods up and leaves them in globals together with the transform's managed
// object, so this setup has to be done before the benchmarks run. Afterwards the handle is
// released first, then the scene objects, the manager and the engine.
constexpr int kCallsPerLoop = 1000;

// The bodies differ only in where the vector lives. Nothing resets x between calls: a first call
// from x = 0 with count 1000 leaves x at 1000 and returns 1 + 2 + ... + 1000 = 500500, and the
// next call goes on from 1000.
const char* kLoopsSource = R"(
using VeltoEngine;
namespace VeltoBench
{
    public static class Positions
    {
        static Vector3 s_Field;

        public static float LoopTransform(Transform t, int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
            {
                Vector3 p = t.position;
                p.x += 1f;
                t.position = p;
                sum += p.x;
            }
            return sum;
        }

        public static float LoopField(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; ++i)
            {
                Vector3 p = s_Field;
                p.x += 1f;
                s_Field = p;
                sum += p.x;
            }
            return sum;
        }
    }
}
)";

MonoMethod* g_LoopTransform = nullptr;
MonoMethod* g_LoopField = nullptr;
MonoObject* g_Transform = nullptr;

void RunLoop(benchmark::State& state, MonoMethod* loop, void** arguments)
{
    RunManagedLoop(state, loop, arguments, kCallsPerLoop);
}

void BM_TransformPositionGetSet(benchmark::State& state)
{
    int count = kCallsPerLoop;
    // Mono's invoke convention: an object argument is the object pointer itself, an int is passed
    // by address. The order must match LoopTransform(Transform, int).
    void* arguments[] = {g_Transform, &count};
    RunLoop(state, g_LoopTransform, arguments);
}
BENCHMARK(BM_TransformPositionGetSet);

void BM_ManagedFieldGetSet(benchmark::State& state)
{
    int count = kCallsPerLoop;
    void* arguments[] = {&count};
    RunLoop(state, g_LoopField, arguments);
}
BENCHMARK(BM_ManagedFieldGetSet);
} // namespace

int main(int argc, char** argv)
{
    if (!StartScriptingTestEngine())
        return 1;
    if (!CompileTestAssembly("BenchPositions.dll", {{"Positions.cs", kLoopsSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchPositions.dll"}));
    MonoClass* positions = FindTestClass("VeltoBench", "Positions");
    if (positions == nullptr)
        return 1;
    // The last argument is the parameter count, so a change to a loop's signature in the C# text
    // has to be made here too.
    g_LoopTransform = mono_class_get_method_from_name(positions, "LoopTransform", 2);
    g_LoopField = mono_class_get_method_from_name(positions, "LoopField", 1);

    // A child, so the world position goes through a parent as in a scene.
    GameObject* parent = CreateGameObjectWithTransform("Parent");
    GameObject* child = CreateGameObjectWithTransform("Child");
    child->GetTransformPtr()->SetParent(parent->GetTransformPtr());
    // g_Transform is a bare copy of the handle's pointer and holds nothing alive, so wrapper has
    // to last until the runs are over.
    ScriptingObjectHandle wrapper(ObjectToScriptingObject(child->GetTransformPtr()));
    g_Transform = wrapper.Get();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double transform = reporter.Time("BM_TransformPositionGetSet");
    const double field = reporter.Time("BM_ManagedFieldGetSet");
    // A time of zero means the field benchmark did not run, for instance when filtered out. Each
    // time covers a whole loop, so 50,000 ns prints as 50 ns per get and set.
    if (field > 0.0)
    {
        std::printf("per get and set: transform.position %.2f ns, managed field %.2f ns\n", transform / kCallsPerLoop,
                    field / kCallsPerLoop);
        std::printf("ratio transform_position_vs_field: %.2f (internal calls / field access)\n",
                    Ratio(transform, field));
    }

    benchmark::Shutdown();
    // Cleared before the handle lets go, so the global never outlives what keeps its object.
    g_Transform = nullptr;
    wrapper.Reset();
    DestroyObjectImmediately(parent, true);
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
