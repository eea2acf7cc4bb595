// Engine to script: a call through the invocation record (method record,
// pinned target, typed arguments, exception check) against a bare
// mono_runtime_invoke of the same method with the same argument.

#include "bench/BenchRatios.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Step and Add do the same addition and differ only in the int result, which decides how the
// invocation record makes its call. Update covers the case without arguments. NoInlining keeps the
// bodies as separate methods, and the shared field gives each call an effect that lasts.
const char* kTargetSource = R"(
using System.Runtime.CompilerServices;
namespace VeltoBench
{
    public class Target
    {
        int m_Total;

        [MethodImpl(MethodImplOptions.NoInlining)]
        public int Step(int amount) { m_Total += amount; return m_Total; }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public void Update() { ++m_Total; }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public void Add(int amount) { m_Total += amount; }
    }
}
)";

// main fills this before any benchmark runs, and the benchmarks use its members without checking
// them again. The method records are plain pointers that are not released here.
struct BenchTarget
{
    ScriptingObjectHandle object;
    ScriptingMethod* step = nullptr;
    ScriptingMethod* update = nullptr;
    ScriptingMethod* add = nullptr;
};
BenchTarget g_Target;

/// Bare invokes of a method of one int parameter.
void RunBareInvokeWithInt(benchmark::State& state, const ScriptingMethod* record)
{
    // The raw pointer is read once, outside the timed loop. That holds only because the handle is
    // pinned: the collector may not move the object while the loop runs.
    MonoObject* target = g_Target.object.Get();
    int amount = 1;
    for (auto _ : state)
    {
        // The argument array is rebuilt on each pass, since the record also gathers its argument
        // anew for each call. Mono wants the address of the int, not its value.
        void* arguments[1] = {&amount};
        // Given a place to store it, Mono hands a script exception back here instead of letting it
        // propagate; each pass starts from null so that an old one is not seen again.
        MonoObject* exception = nullptr;
        // An int result comes back boxed, so each call of Step allocates an object, while Add
        // returns null and allocates none for its result.
        benchmark::DoNotOptimize(mono_runtime_invoke(record->method, target, arguments, &exception));
        if (exception != nullptr)
            state.SkipWithError("the script threw");
    }
}

/// The same through invocation records.
void RunInvocationWithInt(benchmark::State& state, ScriptingMethod* record)
{
    MonoObject* target = g_Target.object.Get();
    for (auto _ : state)
    {
        // The record is built inside the loop on purpose: setting it up, naming the target and
        // adding the argument are all part of the cost compared with the bare invoke.
        ScriptingInvocation invocation(record);
        invocation.SetPinnedObject(target);
        invocation.arguments.AddInt(1);
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(invocation.Invoke(&exception));
        if (exception != nullptr)
            state.SkipWithError("the script threw");
    }
}

// An int result: the record keeps the invoke.
void BM_BareRuntimeInvoke(benchmark::State& state)
{
    RunBareInvokeWithInt(state, g_Target.step);
}
BENCHMARK(BM_BareRuntimeInvoke);

void BM_InvocationRecord(benchmark::State& state)
{
    RunInvocationWithInt(state, g_Target.step);
}
BENCHMARK(BM_InvocationRecord);

// No result: the record calls the thunk.
void BM_BareRuntimeInvokeVoidInt(benchmark::State& state)
{
    RunBareInvokeWithInt(state, g_Target.add);
}
BENCHMARK(BM_BareRuntimeInvokeVoidInt);

void BM_InvocationRecordVoidInt(benchmark::State& state)
{
    RunInvocationWithInt(state, g_Target.add);
}
BENCHMARK(BM_InvocationRecordVoidInt);

void BM_BareRuntimeInvokeNoArguments(benchmark::State& state)
{
    MonoObject* target = g_Target.object.Get();
    // The method is taken out of its record before the loop, leaving only the invoke to be timed.
    MonoMethod* method = g_Target.update->method;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        // A null argument array is valid here because Update has no parameters.
        benchmark::DoNotOptimize(mono_runtime_invoke(method, target, nullptr, &exception));
        if (exception != nullptr)
            state.SkipWithError("the script threw");
    }
}
BENCHMARK(BM_BareRuntimeInvokeNoArguments);

void BM_InvocationRecordNoArguments(benchmark::State& state)
{
    MonoObject* target = g_Target.object.Get();
    for (auto _ : state)
    {
        // This form takes no argument list, so the pass consists of naming the target and
        // invoking.
        ScriptingInvocationNoArgs invocation(g_Target.update);
        invocation.SetPinnedObject(target);
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(invocation.Invoke(&exception));
        if (exception != nullptr)
            state.SkipWithError("the script threw");
    }
}
BENCHMARK(BM_InvocationRecordNoArguments);
} // namespace

int main(int argc, char** argv)
{
    if (!StartScriptingTestEngine())
        return 1;
    if (!CompileTestAssembly("BenchTarget.dll", {{"Target.cs", kTargetSource}}))
        return 1;
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchTarget.dll"}));
    MonoClass* klass = FindTestClass("VeltoBench", "Target");
    if (klass == nullptr)
        return 1;
    // mono_object_new only allocates the object with zeroed fields; its constructor runs in the
    // separate call that follows.
    MonoObject* target = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(target);
    // Pinned, as an engine object keeps its wrapper: both calls name it directly.
    g_Target.object.Reset(target, ScriptingObjectHandle::kPinned);
    // The names must match the methods in the C# source above. A lookup that finds nothing is
    // caught by the test below, before a benchmark could dereference it.
    g_Target.step = GetScriptingMethodRegistry().FindMethod(klass, "Step", kScriptingMethodInstanceOnly);
    g_Target.update = GetScriptingMethodRegistry().FindMethod(klass, "Update", kScriptingMethodInstanceOnly);
    g_Target.add = GetScriptingMethodRegistry().FindMethod(klass, "Add", kScriptingMethodInstanceOnly);
    if (g_Target.step == nullptr || g_Target.update == nullptr || g_Target.add == nullptr)
        return 1;

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Times are found by benchmark name, so renaming a benchmark function means changing its
    // string here too.
    const double bare = reporter.Time("BM_BareRuntimeInvoke");
    const double record = reporter.Time("BM_InvocationRecord");
    const double bareNoArguments = reporter.Time("BM_BareRuntimeInvokeNoArguments");
    const double recordNoArguments = reporter.Time("BM_InvocationRecordNoArguments");
    const double bareVoidInt = reporter.Time("BM_BareRuntimeInvokeVoidInt");
    const double recordVoidInt = reporter.Time("BM_InvocationRecordVoidInt");
    // All three bare times are divisors below, so the whole report is left out unless each is
    // above zero.
    if (bare > 0.0 && bareNoArguments > 0.0 && bareVoidInt > 0.0)
    {
        std::printf("per call, processor time: invocation record %.2f ns, bare invoke %.2f ns; one int argument "
                    "and no result %.2f ns and %.2f ns; without arguments %.2f ns and %.2f ns\n",
                    record, bare, recordVoidInt, bareVoidInt, recordNoArguments, bareNoArguments);
        // The record's time is on top, so lower is better: 45 ns against 50 ns prints 0.90 and
        // meets the goal.
        std::printf("ratio invocation_vs_runtime_invoke_one_int_argument: %.2f (goal <= 1.00; a void method)\n",
                    Ratio(recordVoidInt, bareVoidInt));
        std::printf("ratio invocation_vs_runtime_invoke_int_result: %.2f (informative: one int argument and an int "
                    "result, which keeps the invoke)\n",
                    Ratio(record, bare));
        std::printf("ratio invocation_vs_runtime_invoke_no_arguments: %.2f (goal <= 1.00)\n",
                    Ratio(recordNoArguments, bareNoArguments));
    }

    benchmark::Shutdown();
    // The global would otherwise keep its handle until after main returns, when the manager and
    // the engine are already gone.
    g_Target = BenchTarget();
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
