// Vector3 arithmetic in a managed loop against the same loop written on
// plain floats: what the value type's operators cost over the bare
// arithmetic (copies of the struct, the operator calls the JIT may inline).

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

#include <cstdio>

namespace
{
// Times two C# loops that integrate the same motion, one with Vector3 operators and one with a
// float per component, and prints the time per step and their ratio. main compiles the text and
// stores both methods in globals before the benchmarks start; each benchmark then goes through
// RunLoop, which supplies the step count. The loops are static and work on locals, so no scene
// objects are made and every call starts from the same values.
constexpr int kStepsPerLoop = 1000;

// One integration step per iteration: velocity from gravity and drag, then
// the position, then a dot product to keep a scalar alive.
const char* kLoopsSource = R"(
using VeltoEngine;
namespace VeltoBench
{
    public static class VectorLoops
    {
        public static float WithVector3(int count)
        {
            Vector3 position = new Vector3(0f, 1f, 2f);
            Vector3 velocity = new Vector3(0.5f, -0.25f, 0.125f);
            Vector3 gravity = new Vector3(0f, -9.81f, 0f);
            float energy = 0f;
            for (int i = 0; i < count; ++i)
            {
                velocity = (velocity + gravity * 0.016f) * 0.999f;
                position = position + velocity * 0.016f;
                energy += Vector3.Dot(velocity, velocity);
            }
            return position.x + position.y + position.z + energy;
        }

        public static float WithFloats(int count)
        {
            float px = 0f, py = 1f, pz = 2f;
            float vx = 0.5f, vy = -0.25f, vz = 0.125f;
            float gx = 0f, gy = -9.81f, gz = 0f;
            float energy = 0f;
            for (int i = 0; i < count; ++i)
            {
                vx = (vx + gx * 0.016f) * 0.999f;
                vy = (vy + gy * 0.016f) * 0.999f;
                vz = (vz + gz * 0.016f) * 0.999f;
                px = px + vx * 0.016f;
                py = py + vy * 0.016f;
                pz = pz + vz * 0.016f;
                energy += vx * vx + vy * vy + vz * vz;
            }
            return px + py + pz + energy;
        }
    }
}
)";

MonoMethod* g_WithVector3 = nullptr;
// Has to stay the same arithmetic as WithVector3, start values included, or the ratio compares
// different work. That is why the zero gx and gz are still added. In the first step vy = (-0.25 -
// 9.81 * 0.016) * 0.999 = -0.40655, and py = 1 - 0.40655 * 0.016 = 0.9935.
MonoMethod* g_WithFloats = nullptr;

void RunLoop(benchmark::State& state, MonoMethod* loop)
{
    int count = kStepsPerLoop;
    // Mono takes an int argument by address, so the array points at the local count and is good
    // only during this call.
    void* arguments[] = {&count};
    RunManagedLoop(state, loop, arguments, kStepsPerLoop);
}

void BM_Vector3Loop(benchmark::State& state)
{
    RunLoop(state, g_WithVector3);
}
BENCHMARK(BM_Vector3Loop);

void BM_PlainFloatLoop(benchmark::State& state)
{
    RunLoop(state, g_WithFloats);
}
BENCHMARK(BM_PlainFloatLoop);
} // namespace

int main(int argc, char** argv)
{
    if (!StartScriptingTestEngine())
        return 1;
    if (!CompileTestAssembly("BenchVectorLoops.dll", {{"VectorLoops.cs", kLoopsSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchVectorLoops.dll"}));
    MonoClass* loops = FindTestClass("VeltoBench", "VectorLoops");
    if (loops == nullptr)
        return 1;
    // Looked up by name and parameter count; both loops take just the step count.
    g_WithVector3 = mono_class_get_method_from_name(loops, "WithVector3", 1);
    g_WithFloats = mono_class_get_method_from_name(loops, "WithFloats", 1);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double vectors = reporter.Time("BM_Vector3Loop");
    const double floats = reporter.Time("BM_PlainFloatLoop");
    // Zero means the float loop did not run, and there is nothing to divide by.
    if (floats > 0.0)
    {
        std::printf("per step: Vector3 %.2f ns, plain floats %.2f ns\n", vectors / kStepsPerLoop,
                    floats / kStepsPerLoop);
        // Lower is better. A Vector3 loop of 8,000 ns against 2,000 ns prints 8.00 and 2.00 ns per
        // step and a ratio of 4.00.
        std::printf("ratio vector3_vs_plain_floats: %.2f (goal 4: Vector3 operators / the same arithmetic on floats)\n",
                    Ratio(vectors, floats));
    }

    benchmark::Shutdown();
    // The manager is destroyed while the engine it was loaded in is still running.
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
