// Cost of labelled allocation. Each iteration allocates a batch of blocks from
// one fixed size mix (16 B to 4 KiB, log-uniform), writes a byte into each and
// frees them newest first, the way scratch memory is used. The baseline is glibc
// malloc and free on the same mix in the same run, on 1 and 8 threads: the
// general heap (label Default) against it, and the per-thread temporary stack
// (label TempAlloc) against it. Every thread attaches to the memory manager as
// engine threads do.
//
// glibc takes single-threaded shortcuts until a process starts its first thread,
// and never again after. Run in registration order, the 1-thread baseline came
// before any thread and the labelled runs after the 8-thread ones, so the
// baseline alone had them; a thread is started before anything runs, as the
// engine always has threads. The runs of all benchmarks are interleaved in random
// order and the ratios taken from medians over the repetitions, since one run
// on a shared machine swings by tens of percent.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kBatch = 32;
constexpr int kMixSize = 1024;

const std::vector<size_t>& SizeMix()
{
    static const std::vector<size_t> mix = [] {
        std::vector<size_t> sizes;
        std::mt19937 random(42);
        // Log-uniform between 16 and 4096 bytes.
        std::uniform_real_distribution<double> exponent(4.0, 12.0);
        for (int i = 0; i < kMixSize; ++i)
            sizes.push_back(static_cast<size_t>(std::exp2(exponent(random))));
        return sizes;
    }();
    return mix;
}

// Engine threads attach to the memory manager at start and detach at end.
struct ThreadAttachment
{
    ThreadAttachment() { GetMemoryManager().AttachThread(0); }
    ~ThreadAttachment()
    {
        if (!CurrentThreadIsMainThread())
            GetMemoryManager().DetachThread();
    }
};

template <class Allocate, class Free>
void RunBatches(benchmark::State& state, Allocate allocate, Free free)
{
    ThreadAttachment attachment;
    const std::vector<size_t>& mix = SizeMix();
    size_t at = static_cast<size_t>(state.thread_index()) * 97;
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            size_t size = mix[(at + i) % kMixSize];
            auto* block = static_cast<char*>(allocate(size));
            // Escapes, so the compiler cannot drop a malloc and free pair. The
            // read-only form: the read-write one is miscompiled by some GCC versions.
            benchmark::DoNotOptimize(static_cast<const char*>(block));
            block[0] = 1;
            blocks[i] = block;
        }
        for (int i = kBatch - 1; i >= 0; --i)
            free(blocks[i]);
        benchmark::ClobberMemory();
        at += kBatch;
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Malloc(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return std::malloc(size); }, [](void* ptr) { std::free(ptr); });
}

void BM_LabelDefault(benchmark::State& state)
{
    RunBatches(
        state, [](size_t size) { return AllocateLabelled(size, 16, kMemDefault); },
        [](void* ptr) { FreeLabelled(ptr, kMemDefault); });
}

void BM_LabelTempAlloc(benchmark::State& state)
{
    RunBatches(
        state, [](size_t size) { return AllocateLabelled(size, 16, kMemTempAlloc); },
        [](void* ptr) { FreeLabelled(ptr, kMemTempAlloc); });
}

BENCHMARK(BM_Malloc)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_LabelDefault)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(BM_LabelTempAlloc)->Threads(1)->Threads(8)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    std::thread([] {}).join();

    if (!InitializeBenchmarks(argc, argv, {"--benchmark_enable_random_interleaving=true"}))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (int threads : {1, 8})
    {
        const std::string suffix = "/real_time/threads:" + std::to_string(threads);
        double malloc = reporter.Time("BM_Malloc" + suffix);
        double general = reporter.Time("BM_LabelDefault" + suffix);
        double temp = reporter.Time("BM_LabelTempAlloc" + suffix);
        if (malloc <= 0.0)
            continue; // filtered out
        std::printf("%d thread(s), median per block: malloc %.1f ns, Default %.1f ns, TempAlloc %.1f ns\n", threads,
                    malloc / kBatch, general / kBatch, temp / kBatch);
        std::printf("ratio default_vs_malloc_%dt: %.2f (goal <= 1.20: time of label Default / time of malloc)\n",
                    threads, Ratio(general, malloc));
        std::printf("ratio malloc_vs_tempalloc_%dt: %.2f (goal >= 5.00: time of malloc / time of label TempAlloc)\n",
                    threads, Ratio(malloc, temp));
    }
    benchmark::Shutdown();
    return 0;
}
