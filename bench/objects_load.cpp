// Cost of loading a serialized file of 10,000 objects through the persistent
// manager: every object is given its instance ID, produced, read with its
// class's binary transfer (the persistent-manager tests' sample asset: a
// number, a name, an array of ints, a float, a reference and an empty array
// of them) and awoken; once one by one as dereferences load objects on the main thread,
// once as a whole file read as a level is and integrated in awake order. The
// baseline is the least any loader of these files must do, measured in the
// same run: a minimal loader reads the file's bytes with plain read(), and
// for each object allocates it, reads its fields out of the bytes (it knows
// the class's layout and where each object lies), enters it in a hash map
// and awakes it with a virtual call. Plain read() of the same bytes from the
// same warm page cache is printed beside it, informative. Two files:
// scene-sized objects (32 ints) and asset-sized ones (1024 ints).
// Destroying the objects is not timed.
//
// Also timed: instance-ID lookups in the remapper, both ways, against a hash
// map from int to int (the least any such table can cost).

#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/tests/PersistentTestAsset.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"

#include "bench/BenchEngine.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
constexpr int kObjectCount = 10000;
// Ints per object: scene-sized objects and asset-sized ones.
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

/// Where each object of a file lies, read once from its object table.
struct ObjectPlace
{
    int pathID;
    size_t start;
    size_t size;
};
std::map<int, std::vector<ObjectPlace>> g_Places;

void WriteBenchFile(int samples)
{
    std::vector<Object*> objects;
    for (int pathID = 1; pathID <= kObjectCount; ++pathID)
    {
        PersistentTestAsset* asset = ProduceObject<PersistentTestAsset>();
        asset->m_Value = pathID;
        asset->m_Name = "object " + std::to_string(pathID);
        asset->m_Data.assign(static_cast<size_t>(samples), pathID);
        objects.push_back(asset);
    }
    for (size_t i = 0; i + 1 < objects.size(); ++i)
        static_cast<PersistentTestAsset*>(objects[i])->m_Ref = objects[i + 1];
    if (!WriteObjectsAsDataFile(*GetPersistentManager(), FileName(samples), objects))
        std::abort();

    PersistentManager& manager = *GetPersistentManager();
    manager.Lock();
    SerializedFile* file = manager.GetSerializedFile(FileName(samples));
    if (file == nullptr)
        std::abort();
    for (const SerializedObjectInfo& info : file->GetObjectTable())
        g_Places[samples].push_back({info.pathID, static_cast<size_t>(info.start), info.byteSize});
    manager.Unlock();
    manager.UnloadStream(FileName(samples));
    manager.ForgetFile(FileName(samples));
}

void DestroyLoaded(benchmark::State& state, const std::string& name)
{
    PersistentManager& manager = *GetPersistentManager();
    std::vector<Object*> loaded;
    Object::FindObjectsOfClass(ClassID_PersistentTestAsset, &loaded, false);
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

/// The minimal loader's object: the sample asset's stored fields, nothing else.
class MinimalAsset
{
public:
    virtual ~MinimalAsset() = default;
    virtual void Awake() { benchmark::DoNotOptimize(m_Value); }

    int m_Value = 0;
    std::string m_Name;
    std::vector<int> m_Data;
    float m_Scale = 1.0f;
    int m_RefFileID = 0;
    int m_RefPathID = 0;
    std::vector<std::pair<int, int>> m_Refs;
};

/// Reads the sample asset's fields as its transfer wrote them (little-endian,
/// the array aligned to four bytes); false when the bytes run out.
bool ReadMinimalAsset(const char* bytes, size_t size, MinimalAsset& asset)
{
    size_t at = 0;
    const auto readInt = [&](int& value) {
        if (at + sizeof(int) > size)
            return false;
        std::memcpy(&value, bytes + at, sizeof(int));
        at += sizeof(int);
        return true;
    };
    int length = 0;
    if (!readInt(asset.m_Value) || !readInt(length) || length < 0 || at + static_cast<size_t>(length) > size)
        return false;
    asset.m_Name.assign(bytes + at, static_cast<size_t>(length));
    at = (at + static_cast<size_t>(length) + 3) & ~size_t(3);
    int count = 0;
    if (!readInt(count) || count < 0 || at + static_cast<size_t>(count) * sizeof(int) > size)
        return false;
    asset.m_Data.resize(static_cast<size_t>(count));
    std::memcpy(asset.m_Data.data(), bytes + at, static_cast<size_t>(count) * sizeof(int));
    at += static_cast<size_t>(count) * sizeof(int);
    if (at + sizeof(float) > size)
        return false;
    std::memcpy(&asset.m_Scale, bytes + at, sizeof(float));
    at += sizeof(float);
    if (!readInt(asset.m_RefFileID) || !readInt(asset.m_RefPathID) || !readInt(count) || count < 0 ||
        at + static_cast<size_t>(count) * 2 * sizeof(int) > size)
        return false;
    asset.m_Refs.resize(static_cast<size_t>(count));
    for (std::pair<int, int>& reference : asset.m_Refs)
        if (!readInt(reference.first) || !readInt(reference.second))
            return false;
    return true;
}

/// A file read front to back in pieces of 1 MiB into one buffer that is
/// reused: writing tens of megabytes into fresh memory costs this machine's
/// kernel ten times what reading the same bytes costs.
class PieceReader
{
public:
    static constexpr size_t kPiece = 1 << 20;

    explicit PieceReader(const std::string& path) : m_Descriptor(open(path.c_str(), O_RDONLY)), m_Buffer(2 * kPiece) {}
    ~PieceReader()
    {
        if (m_Descriptor >= 0)
            close(m_Descriptor);
    }
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;

    /// The bytes [start, start + size) of the file, which must come in file
    /// order and fit a piece; null when the file ends before.
    const char* Bytes(size_t start, size_t size)
    {
        if (start < m_Offset || size > kPiece)
            return nullptr;
        const size_t end = m_Offset + m_Length;
        if (start + size > end)
        {
            // Keep what is still ahead, then read on (the file stands at end).
            const size_t keep = start < end ? end - start : 0;
            std::memmove(m_Buffer.data(), m_Buffer.data() + (start - m_Offset), keep);
            if (start > end)
                lseek(m_Descriptor, static_cast<off_t>(start), SEEK_SET);
            m_Offset = start;
            m_Length = keep;
            while (m_Length < size)
            {
                const ssize_t got = read(m_Descriptor, m_Buffer.data() + m_Length, kPiece);
                if (got <= 0)
                    return nullptr;
                m_Length += static_cast<size_t>(got);
            }
        }
        return m_Buffer.data() + (start - m_Offset);
    }
    /// Reads on to the end; the bytes read.
    size_t ReadToEnd()
    {
        size_t total = m_Offset + m_Length;
        ssize_t got = 0;
        while ((got = read(m_Descriptor, m_Buffer.data(), kPiece)) > 0)
            total += static_cast<size_t>(got);
        return total;
    }

private:
    int m_Descriptor;
    std::vector<char> m_Buffer;
    size_t m_Offset = 0;
    size_t m_Length = 0;
};

void BM_MinimalLoader(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    const std::string path = FilePath(samples);
    const std::vector<ObjectPlace>& places = g_Places[samples];
    for (auto _ : state)
    {
        std::unordered_map<int, MinimalAsset*> loaded;
        PieceReader reader(path);
        for (const ObjectPlace& place : places)
        {
            const char* bytes = reader.Bytes(place.start, place.size);
            MinimalAsset* asset = new MinimalAsset;
            if (bytes == nullptr || !ReadMinimalAsset(bytes, place.size, *asset) || asset->m_Value != place.pathID ||
                asset->m_Data.size() != static_cast<size_t>(samples))
                state.SkipWithError("the minimal loader misread an object");
            loaded.emplace(place.pathID, asset);
            asset->Awake();
        }
        reader.ReadToEnd();
        state.PauseTiming();
        for (const auto& entry : loaded)
            delete entry.second;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}

void BM_ReadFileBytes(benchmark::State& state)
{
    const std::string path = FilePath(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
    {
        PieceReader reader(path);
        bytes = reader.ReadToEnd();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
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
BENCHMARK(BM_MinimalLoader)->Arg(kSmallSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileBytes)->Arg(kSmallSamples)->Arg(kLargeSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemapperLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashMapLookups)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    RegisterClass_EditorExtension();
    RegisterClass_PersistentTestAsset();
    PersistentTestAsset::SetTracked(false);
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
        const double minimal = reporter.Time("BM_MinimalLoader" + arg);
        const double objects = reporter.Time("BM_LoadObjects" + arg);
        const double whole = reporter.Time("BM_LoadWholeFile" + arg);
        if (minimal <= 0.0)
            continue;
        const size_t objectBytes = static_cast<size_t>(std::filesystem::file_size(FilePath(samples))) / kObjectCount;
        const double goal = samples == kSmallSamples ? 2.0 : 1.5;
        std::printf("%d objects of about %zu bytes, processor time: minimal loader %.2f ms, one by one %.2f ms, "
                    "whole file %.2f ms, read() %.3f ms\n",
                    kObjectCount, objectBytes, minimal, objects, whole, read);
        std::printf("ratio load_whole_file_vs_minimal_loader_%zub: %.2f (goal <= %.2f: time of loading the file's "
                    "objects as a level / time of the minimal loader)\n",
                    objectBytes, Ratio(whole, minimal), goal);
        std::printf("ratio load_one_by_one_vs_minimal_loader_%zub: %.2f (goal <= %.2f: the same, each object loaded "
                    "on its own)\n",
                    objectBytes, Ratio(objects, minimal), goal);
        std::printf("ratio load_whole_file_vs_read_%zub: %.2f (informative: the same against plain read() of the "
                    "file's bytes)\n",
                    objectBytes, Ratio(whole, read));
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
