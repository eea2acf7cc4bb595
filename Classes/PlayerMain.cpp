/*
 * Starts the engine core, has the job workers add up a known range of numbers, prints the memory
 * overview and turns the check's result into the exit code. The scheduler exists only around the
 * check, so the overview is taken after it is destroyed.
 */
#include "Classes/PlayerMain.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/PlatformServices.h"

#include <cstdint>
#include <string>

namespace
{
struct SumSlice
{
    // The slice covers first to first + count - 1. Only its own job writes sum while the group
    // runs, so no lock is needed.
    uint64_t first;
    uint64_t count;
    uint64_t sum;
};

uint32_t SumSliceJob(void* data)
{
    SumSlice& slice = *static_cast<SumSlice*>(data);
    for (uint64_t i = 0; i < slice.count; ++i)
        slice.sum += slice.first + i;
    return 0;
}

// Until the player loop exists, the player checks that the core comes up:
// allocators, the job workers, and the memory overview at the end.
bool RunCoreSelfCheck()
{
    constexpr int kSlices = 64;
    constexpr uint64_t kPerSlice = 100000;
    SumSlice slices[kSlices];
    JobScheduler& scheduler = GetJobScheduler();
    JobGroupID group = scheduler.OpenGroup(kSlices);
    for (int i = 0; i < kSlices; ++i)
    {
        // Slice 1 starts at 100000 and ends at 199999, so the slices meet without gap or overlap.
        slices[i] = SumSlice{static_cast<uint64_t>(i) * kPerSlice, kPerSlice, 0};
        scheduler.QueueJob(group, SumSliceJob, &slices[i], nullptr);
    }
    // The jobs write into the array on this stack, so the sums are read only after the group has
    // finished.
    scheduler.FinishGroup(group);
    uint64_t total = 0;
    for (const SumSlice& slice : slices)
        total += slice.sum;
    const uint64_t n = kSlices * kPerSlice;
    // The numbers 0 to n - 1: 6400000 of them add up to 20479996800000, well within 64 bits.
    const uint64_t expected = n * (n - 1) / 2;
    PrintConsole("Job workers: %d, sum of %llu numbers: %llu (%s)\n", scheduler.GetWorkerCount(),
                 static_cast<unsigned long long>(n), static_cast<unsigned long long>(total),
                 total == expected ? "right" : "WRONG");
    return total == expected;
}
} // namespace

int PlayerMain(int argc, char** argv)
{
    InitializeEngineCore();
    ParseCommandLine(argc, argv);
    PrintConsole("Velto player: engine core on %d processors%s\n", GetProcessorCount(),
                 IsBatchMode() ? " (batch mode)" : "");

    CreateJobScheduler();
    bool healthy = RunCoreSelfCheck();
    DestroyJobScheduler();

    std::string overview;
    GetMemoryManager().AppendMemoryOverview(overview);
    PrintConsole("%s", overview.c_str());
    return healthy ? 0 : 1;
}
