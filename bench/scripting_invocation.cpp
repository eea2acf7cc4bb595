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
    }
}
)";

struct BenchTarget
{
    ScriptingObjectHandle object;
    ScriptingMethod* step = nullptr;
    ScriptingMethod* update = nullptr;
};
BenchTarget g_Target;

void BM_BareRuntimeInvoke(benchmark::State& state)
{
    MonoObject* target = g_Target.object.Get();
    MonoMethod* method = g_Target.step->method;
    int amount = 1;
    for (auto _ : state)
    {
        void* arguments[1] = {&amount};
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(method, target, arguments, &exception);
        benchmark::DoNotOptimize(result);
        if (exception != nullptr)
            state.SkipWithError("the script threw");
    }
}
BENCHMARK(BM_BareRuntimeInvoke);

void BM_InvocationRecord(benchmark::State& state)
{
    MonoObject* target = g_Target.object.Get();
    for (auto _ : state)
    {
        ScriptingInvocation invocation(g_Target.step);
        invocation.SetPinnedObject(target);
        invocation.arguments.AddInt(1);
        MonoObject* exception = nullptr;
        MonoObject* result = invocation.Invoke(&exception);
        benchmark::DoNotOptimize(result);
        if (exception != nullptr)
            state.SkipWithError("the script threw");
    }
}
BENCHMARK(BM_InvocationRecord);

void BM_BareRuntimeInvokeNoArguments(benchmark::State& state)
{
    MonoObject* target = g_Target.object.Get();
    MonoMethod* method = g_Target.update->method;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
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
    MonoObject* target = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(target);
    // Pinned, as an engine object keeps its wrapper: both calls name it directly.
    g_Target.object.Reset(target, ScriptingObjectHandle::kPinned);
    g_Target.step = GetScriptingMethodRegistry().FindMethod(klass, "Step", kScriptingMethodInstanceOnly);
    g_Target.update = GetScriptingMethodRegistry().FindMethod(klass, "Update", kScriptingMethodInstanceOnly);
    if (g_Target.step == nullptr || g_Target.update == nullptr)
        return 1;

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.Time("BM_BareRuntimeInvoke");
    const double record = reporter.Time("BM_InvocationRecord");
    const double bareNoArguments = reporter.Time("BM_BareRuntimeInvokeNoArguments");
    const double recordNoArguments = reporter.Time("BM_InvocationRecordNoArguments");
    if (bare > 0.0 && bareNoArguments > 0.0)
    {
        std::printf("per call, processor time: invocation record %.2f ns, bare invoke %.2f ns; without arguments "
                    "%.2f ns and %.2f ns\n",
                    record, bare, recordNoArguments, bareNoArguments);
        std::printf("ratio invocation_vs_runtime_invoke: %.2f (goal 1.2 or less; one int argument)\n",
                    Ratio(record, bare));
        std::printf("ratio invocation_vs_runtime_invoke_no_arguments: %.2f (goal 1.2 or less)\n",
                    Ratio(recordNoArguments, bareNoArguments));
    }

    benchmark::Shutdown();
    g_Target = BenchTarget();
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
