// Cost of loading a serialized file of 10,000 objects through the persistent
// manager: every object is given its instance ID, produced, read with its
// class's binary transfer (a name, an array of floats, a reference) and
// awoken; once one by one as dereferences load objects on the main thread,
// once as a whole file read as a level is and integrated in awake order. The
// baseline reads the same bytes with plain read() in the same run, from the
// same warm page cache. Two files: scene-sized objects (32 floats) and
// asset-sized ones (1024 floats). Destroying the objects is not timed.
//
// Against a read from the page cache (a memcpy, a few nanoseconds per small
// object) the per-object work dominates: an allocation for the object and for
// each of its arrays, its entry in the instance-ID table and in the remapper.
// The larger the objects, the closer the ratio comes to the goal.
//
// Also timed: instance-ID lookups in the remapper, both ways, against a hash
// map from int to int (the least any such table can cost).

#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

constexpr int ClassID_BenchAsset = 217;

class BenchAsset : public EditorExtension
{
    REGISTER_DERIVED_CLASS(BenchAsset, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    BenchAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    int m_Value = 0;
    std::string m_Name;
    std::vector<float> m_Samples;
    PPtr<Object> m_Next;
};

IMPLEMENT_CLASS(BenchAsset)
IMPLEMENT_OBJECT_SERIALIZE(BenchAsset)

template <class TransferFunction>
void BenchAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Name);
    transfer.Align();
    TRANSFER(m_Samples);
    TRANSFER(m_Next);
}

namespace
{
constexpr int kObjectCount = 10000;
// Floats per object: scene-sized objects and asset-sized ones.
constexpr int kSmallSamples = 32;
constexpr int kLargeSamples = 1024;
std::string g_Folder;

std::string FileName(int samples)
{
    return "bench" + std::to_string(samples) + ".assets";
}

std::string FilePath(int samples)
{
    return g_Folder + "/" + FileName(samples);
}

void WriteBenchFile(int samples)
{
    std::vector<Object*> objects;
    for (int pathID = 1; pathID <= kObjectCount; ++pathID)
    {
        BenchAsset* asset = ProduceObject<BenchAsset>();
        asset->m_Value = pathID;
        asset->m_Name = "object " + std::to_string(pathID);
        asset->m_Samples.assign(static_cast<size_t>(samples), static_cast<float>(pathID));
        objects.push_back(asset);
    }
    for (size_t i = 0; i + 1 < objects.size(); ++i)
        static_cast<BenchAsset*>(objects[i])->m_Next = objects[i + 1];
    if (!WriteObjectsAsDataFile(*GetPersistentManager(), FileName(samples), objects))
        std::abort();
}

void DestroyLoaded(benchmark::State& state, const std::string& name)
{
    PersistentManager& manager = *GetPersistentManager();
    std::vector<Object*> loaded;
    Object::FindObjectsOfClass(ClassID_BenchAsset, &loaded, false);
    if (loaded.size() != static_cast<size_t>(kObjectCount))
        state.SkipWithError("not every object loaded");
    for (Object* object : loaded)
        DestroyObjectAndFree(object);
    manager.UnloadStream(name);
    manager.ForgetFile(name);
}

// Objects read one by one on the main thread, as dereferences load them.
void BM_LoadObjects(benchmark::State& state)
{
    PersistentManager& manager = *GetPersistentManager();
    const std::string name = FileName(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (int pathID = 1; pathID <= kObjectCount; ++pathID)
            benchmark::DoNotOptimize(manager.LoadObject(manager.GetInstanceIDFromPathAndFileID(name, pathID)));
        state.PauseTiming();
        DestroyLoaded(state, name);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

// The whole file read as a level is, then integrated in awake order.
void BM_LoadWholeFile(benchmark::State& state)
{
    PersistentManager& manager = *GetPersistentManager();
    const std::string name = FileName(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        manager.LoadFileCompletelyThreaded(name, nullptr, -1, nullptr, false, nullptr);
        manager.IntegrateAllThreadedObjects();
        state.PauseTiming();
        DestroyLoaded(state, name);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void BM_ReadFileBytes(benchmark::State& state)
{
    const std::string path = FilePath(static_cast<int>(state.range(0)));
    std::vector<char> buffer(static_cast<size_t>(std::filesystem::file_size(path)));
    for (auto _ : state)
    {
        const int descriptor = open(path.c_str(), O_RDONLY);
        size_t done = 0;
        while (done < buffer.size())
        {
            const ssize_t got = read(descriptor, buffer.data() + done, buffer.size() - done);
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        close(descriptor);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}

void BM_RemapperLookups(benchmark::State& state)
{
    Remapper remapper;
    std::vector<int> ids;
    for (int pathID = 1; pathID <= kObjectCount; ++pathID)
        ids.push_back(remapper.GetOrCreateInstanceID(SerializedObjectIdentifier{3, pathID}));
    for (auto _ : state)
    {
        long long sum = 0;
        for (int pathID = 1; pathID <= kObjectCount; ++pathID)
        {
            SerializedObjectIdentifier identifier;
            remapper.InstanceIDToSerializedObjectIdentifier(ids[static_cast<size_t>(pathID - 1)], identifier);
            sum += remapper.GetOrCreateInstanceID(identifier);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount * 2);
}

void BM_HashMapLookups(benchmark::State& state)
{
    std::unordered_map<int, int> forward;
    std::unordered_map<int, int> reverse;
    for (int pathID = 1; pathID <= kObjectCount; ++pathID)
    {
        forward[pathID] = 2 * pathID;
        reverse[2 * pathID] = pathID;
    }
    for (auto _ : state)
    {
        long long sum = 0;
        for (int pathID = 1; pathID <= kObjectCount; ++pathID)
            sum += forward.find(reverse.find(2 * pathID)->second)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount * 2);
}

BENCHMARK(BM_LoadObjects)->Arg(kSmallSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWholeFile)->Arg(kSmallSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileBytes)->Arg(kSmallSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemapperLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashMapLookups)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterClass_EditorExtension();
    RegisterClass_BenchAsset();
    InitializeBenchClasses(kBenchClassesOnly);

    const BenchTemporaryFolder folder("load");
    if (folder.GetPath().empty())
        return 1;
    g_Folder = folder.GetPath();
    const BenchPersistentManager persistentManager(g_Folder);
    WriteBenchFile(kSmallSamples);
    WriteBenchFile(kLargeSamples);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double remapper = reporter.Time("BM_RemapperLookups");
    const double hashMap = reporter.Time("BM_HashMapLookups");
    for (int samples : {kSmallSamples, kLargeSamples})
    {
        const std::string arg = "/" + std::to_string(samples);
        const double read = reporter.Time("BM_ReadFileBytes" + arg);
        const double objects = reporter.Time("BM_LoadObjects" + arg);
        const double whole = reporter.Time("BM_LoadWholeFile" + arg);
        if (read <= 0.0)
            continue;
        const size_t objectBytes = static_cast<size_t>(std::filesystem::file_size(FilePath(samples))) / kObjectCount;
        std::printf("%d objects of about %zu bytes: read() %.3f ms, one by one %.2f ms, whole file %.2f ms\n",
                    kObjectCount, objectBytes, read, objects, whole);
        std::printf("ratio load_whole_file_vs_read_%zub: %.2f (goal <= 3.00: time of loading the file's objects / "
                    "time of reading its bytes)\n",
                    objectBytes, Ratio(whole, read));
        std::printf("ratio load_one_by_one_vs_read_%zub: %.2f (goal <= 3.00: the same, each object loaded on its "
                    "own)\n",
                    objectBytes, Ratio(objects, read));
    }
    if (remapper > 0.0 && hashMap > 0.0)
    {
        // Times are in microseconds for 2 x kObjectCount lookups.
        std::printf("instance-ID lookups: %.1f million per second\n", 2.0 * kObjectCount / remapper);
        std::printf("ratio remapper_vs_hashmap: %.2f (no goal: time of remapper lookups / time of hash map lookups)\n",
                    Ratio(remapper, hashMap));
    }
    benchmark::Shutdown();
    return 0;
}
