// Main-thread cost of a level loading in the background: the worst slice of
// the per-frame preload update (PreloadManager::Update) while the 10,000
// assets a level lists in its PreloadData are read on the preload thread and
// integrated on the main thread, at each background loading priority. Each
// priority has its integration budget per frame (2, 4, 10 and 50 ms); every
// update also sleeps 1 ms on purpose, to give the preload thread processor
// time, so a slice may take the budget plus that millisecond plus the one
// object that crosses the budget. The level's own 100 scene objects are
// integrated at once in the level's main-thread step, which is timed apart
// (it has no budget).
//
// Each benchmark iteration is one whole level load; its manual time is the
// worst slice of that load in the main thread's processor time, which leaves
// out the 1 ms sleep and any time the main thread was not scheduled (on a
// busy machine the sleep alone may take several). Each priority loads the
// level three times; the figures are the medians of the three loads' worst
// slices. The wall time of the worst slice, as a frame feels it, is printed
// beside it, informative.

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/tests/PersistentTestAsset.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"
#include "Runtime/objects/streaming/PreloadData.h"
#include "Runtime/objects/streaming/PreloadLevelOperation.h"
#include "Runtime/objects/streaming/PreloadManager.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int kAssetCount = 10000;
constexpr int kSceneObjectCount = 100;
constexpr int kSamples = 32;
const char* const kSharedAssetsName = "bench.shared";
const char* const kLevelName = "bench.level";

struct PrioritySlices
{
    // Seconds, one entry per level load.
    std::vector<double> worstSlice;
    std::vector<double> worstSliceCpu;
    std::vector<double> levelStep;
    int slices = 0;
};
std::map<int, PrioritySlices> g_Slices;

PersistentTestAsset* NewAsset(int value)
{
    PersistentTestAsset* asset = ProduceObject<PersistentTestAsset>();
    asset->m_Value = value;
    asset->m_Name = "object " + std::to_string(value);
    asset->m_Data.assign(kSamples, value);
    return asset;
}

void WriteObjects(const std::string& name, const std::vector<Object*>& objects)
{
    if (!WriteObjectsAsDataFile(*GetPersistentManager(), name, objects))
        std::abort();
}

void WriteLevel()
{
    PreloadData* preloadData = ProduceObject<PreloadData>();
    std::vector<Object*> shared = {preloadData};
    for (int value = 1; value <= kAssetCount; ++value)
    {
        PersistentTestAsset* asset = NewAsset(value);
        preloadData->m_Assets.push_back(PPtr<Object>(asset));
        shared.push_back(asset);
    }
    WriteObjects(kSharedAssetsName, shared);

    std::vector<Object*> scene;
    for (int value = 1; value <= kSceneObjectCount; ++value)
        scene.push_back(NewAsset(-value));
    WriteObjects(kLevelName, scene);
}

void UnloadLevel(benchmark::State& state)
{
    PersistentManager& manager = *GetPersistentManager();
    std::vector<Object*> loaded;
    Object::FindObjectsOfClass(ClassID_PersistentTestAsset, &loaded, false);
    if (loaded.size() != static_cast<size_t>(kAssetCount + kSceneObjectCount))
        state.SkipWithError("not every object loaded");
    Object::FindObjectsOfClass(ClassID(PreloadData), &loaded, false);
    for (Object* object : loaded)
        DestroyObjectAndFree(object);
    for (const char* name : {kSharedAssetsName, kLevelName})
    {
        manager.UnloadStream(name);
        manager.ForgetFile(name);
    }
}

void BM_PreloadLevelSlices(benchmark::State& state)
{
    const int priority = static_cast<int>(state.range(0));
    PreloadManager& preloadManager = GetPreloadManager();
    preloadManager.SetThreadPriority(static_cast<ThreadPriority>(priority));
    PrioritySlices& record = g_Slices[priority];
    for (auto _ : state)
    {
        PreloadLevelOperation* level = PreloadLevelOperation::LoadLevel(kLevelName, kSharedAssetsName, 1, kLoadLevel, false);
        double worst = 0.0;
        double worstCpu = 0.0;
        while (!level->IsDone())
        {
            const double start = GetTimeSinceStartup();
            const double startCpu = Thread::GetCurrentThreadProcessorSeconds();
            preloadManager.Update();
            const double slice = GetTimeSinceStartup() - start;
            const double sliceCpu = Thread::GetCurrentThreadProcessorSeconds() - startCpu;
            if (level->IsDone())
            {
                record.levelStep.push_back(slice);
                break;
            }
            worst = std::max(worst, slice);
            worstCpu = std::max(worstCpu, sliceCpu);
            ++record.slices;
        }
        record.worstSlice.push_back(worst);
        record.worstSliceCpu.push_back(worstCpu);
        state.SetIterationTime(worstCpu);
        // The queue's reference goes in the next update.
        while (level->GetReferenceCount() > 1)
            preloadManager.Update();
        level->Release();
        UnloadLevel(state);
    }
}

BENCHMARK(BM_PreloadLevelSlices)
    ->Arg(kLowPriority)
    ->Arg(kBelowNormalPriority)
    ->Arg(kNormalPriority)
    ->Arg(kHighPriority)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterAllClasses();
    RegisterClass_PersistentTestAsset();
    PersistentTestAsset::SetTracked(false);
    InitializeBenchClasses(kBenchClassesOnly);

    const BenchTemporaryFolder folder("preload");
    if (folder.GetPath().empty())
        return 1;
    const BenchPersistentManager persistentManager(folder.GetPath());
    WriteLevel();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const auto& [priority, record] : g_Slices)
    {
        const double budget = PreloadManager::GetIntegrationBudgetSeconds(priority) * 1000.0;
        const double worst = MedianOf(record.worstSlice) * 1000.0;
        const double worstCpu = MedianOf(record.worstSliceCpu) * 1000.0;
        std::printf("priority %d: %d slices in %zu loads; worst slice, median of the loads: main-thread processor "
                    "time %.2f ms (wall %.2f ms) against a budget of %.0f ms; level step %.2f ms\n",
                    priority, record.slices, record.worstSliceCpu.size(), worstCpu, worst, budget,
                    MedianOf(record.levelStep) * 1000.0);
        std::printf("ratio preload_worst_slice_cpu_vs_budget_priority_%d: %.2f (goal <= 1.05: the worst update's "
                    "main-thread processor time / the priority's budget)\n",
                    priority, Ratio(worstCpu, budget));
        std::printf("ratio preload_worst_slice_wall_vs_budget_priority_%d: %.2f (informative: the same in wall time, "
                    "with the fixed 1 ms sleep of each update and the waits to be scheduled)\n",
                    priority, Ratio(worst, budget));
    }
    benchmark::Shutdown();

    DestroyPreloadManager();
    return 0;
}
