// Script to engine and back: an internal call (through the wrapper every
// failing binding uses) against a managed call of a managed method, both
// made from a managed loop so only the call itself differs.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

#include <cstdio>

namespace
{
// The closing report divides each loop time by this same constant, so a loop that took 5,000 ns
// prints as 5.00 ns per call. The cost of entering the loop from native code is spread over the
// 1,000 calls.
constexpr int kCallsPerLoop = 1000;

// The three loops are alike except for the method they call, so a change to one belongs in all of
// them. Each result feeds the next call, which keeps every call needed, and NoInlining keeps the
// managed method a real call. With 1,000 passes the sum ends at 499,500, well inside an int.
const char* kCallsSource = R"(
using System.Runtime.CompilerServices;
namespace VeltoBench
{
    public static class Calls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int EngineAdd(int a, int b);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int EngineAddRaw(int a, int b);

        [MethodImpl(MethodImplOptions.NoInlining)]
        static int ManagedAdd(int a, int b) { return a + b; }

        public static int LoopInternal(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum = EngineAdd(sum, i);
            return sum;
        }

        public static int LoopRaw(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum = EngineAddRaw(sum, i);
            return sum;
        }

        public static int LoopManaged(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum = ManagedAdd(sum, i);
            return sum;
        }
    }
}
)";

// The ScriptingRaise parameter has no counterpart in the C# declaration, which takes two ints; the
// InternalCall wrapper stands between the two signatures.
int Calls_EngineAdd(ScriptingRaise&, int a, int b)
{
    return a + b;
}

// This one is registered as a plain function pointer, so its parameters must match the C#
// declaration exactly.
int Calls_EngineAddRaw(int a, int b)
{
    return a + b;
}

void RegisterBenchCalls(InternalCallRegistrar registrar)
{
    // The strings must spell namespace, class and method as the C# source does, since the runtime
    // finds the native function by name.
    registrar("VeltoBench.Calls::EngineAddRaw", ToInternalCallFunction(&Calls_EngineAddRaw));
    registrar("VeltoBench.Calls::EngineAdd", InternalCall<&Calls_EngineAdd>());
}

MonoMethod* g_LoopInternal = nullptr;
MonoMethod* g_LoopManaged = nullptr;
MonoMethod* g_LoopRaw = nullptr;

void RunLoop(benchmark::State& state, MonoMethod* loop)
{
    // Mono takes a value type argument as a pointer to the value, so count has to stay alive until
    // the managed loop returns.
    int count = kCallsPerLoop;
    void* arguments[] = {&count};
    RunManagedLoop(state, loop, arguments, kCallsPerLoop);
}

void BM_InternalCallRoundTrip(benchmark::State& state)
{
    RunLoop(state, g_LoopInternal);
}
BENCHMARK(BM_InternalCallRoundTrip);

/// The same call without the wrapper: what the wrapper itself costs.
void BM_UnwrappedInternalCall(benchmark::State& state)
{
    RunLoop(state, g_LoopRaw);
}
BENCHMARK(BM_UnwrappedInternalCall);

void BM_ManagedCall(benchmark::State& state)
{
    RunLoop(state, g_LoopManaged);
}
BENCHMARK(BM_ManagedCall);
} // namespace

int main(int argc, char** argv)
{
    if (!StartScriptingTestEngine())
        return 1;
    // The registration is added before the assembly is loaded, as the extern methods have no body
    // of their own to run.
    AddModuleInternalCallRegistration(&RegisterBenchCalls);
    if (!CompileTestAssembly("BenchCalls.dll", {{"Calls.cs", kCallsSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchCalls.dll"}));
    MonoClass* calls = FindTestClass("VeltoBench", "Calls");
    if (calls == nullptr)
        return 1;
    // The 1 is the parameter count, which is part of the lookup along with the name.
    g_LoopInternal = mono_class_get_method_from_name(calls, "LoopInternal", 1);
    g_LoopManaged = mono_class_get_method_from_name(calls, "LoopManaged", 1);
    g_LoopRaw = mono_class_get_method_from_name(calls, "LoopRaw", 1);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double internalCall = reporter.Time("BM_InternalCallRoundTrip");
    const double unwrapped = reporter.Time("BM_UnwrappedInternalCall");
    const double managedCall = reporter.Time("BM_ManagedCall");
    // The managed time is the divisor of the ratio, so without one above zero nothing is printed.
    if (managedCall > 0.0)
    {
        std::printf("per call: internal call %.2f ns (%.2f ns without the raising wrapper), managed call %.2f ns\n",
                    internalCall / kCallsPerLoop, unwrapped / kCallsPerLoop, managedCall / kCallsPerLoop);
        std::printf("ratio internal_call_vs_managed_call: %.2f (script to engine and back / a managed call)\n",
                    Ratio(internalCall, managedCall));
    }

    benchmark::Shutdown();
    // The manager is destroyed while the scripting engine is still running.
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
