#pragma once
// The timed loop of the benchmarks that measure a managed method: one
// invoke of a static loop method per iteration. Beside BenchEngine.h because
// only the programs that start the scripting runtime may include Mono.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <benchmark/benchmark.h>

#include <cstdint>

/// Invokes the static method with the arguments once per iteration; each
/// invoke counts itemsPerInvoke items. An exception stops the benchmark with
/// an error.
inline void RunManagedLoop(benchmark::State& state, MonoMethod* loop, void** arguments, int64_t itemsPerInvoke)
{
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(loop, nullptr, arguments, &exception);
        benchmark::DoNotOptimize(result);
        if (exception != nullptr)
        {
            state.SkipWithError("the loop threw");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * itemsPerInvoke);
}
