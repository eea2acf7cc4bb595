// The frame spike of procedural outputs: 45 materials of one 128 x 128 RGBA32
// output each (whole mip chains) computed and waiting for the main thread,
// uploaded to the OpenGL ES 3 device on Mesa by SubstanceSystem::Update,
// processor time, three repetitions, medians:
// - the first frame (40 outputs uploaded, the batch limit) and the second
//   (the other 5), against an idle frame;
// - the first frame against 40 plain uploads of the same chains through the
//   device, the cost the queue adds to its uploads.
// The kit computes on the benchmark's thread before each timed frame, as the
// worker would; its time is not counted.

#include "Host/ProceduralKit/PackageSource.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/platform/ios/gfx/PlatformProceduralHooks.h"
#include "Runtime/procedural/RegisterProcedural.h"
#include "Runtime/procedural/archive/SubstanceArchive.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/system/SubstanceSystem.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include "bench/BenchEngine.h"
#include "bench/BenchGLContext.h"
#include "bench/BenchOffscreenDevice.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// More than one batch on purpose: Update uploads at most 40 outputs, so 45 entries take two
// frames, 40 and then 5. At 40 or fewer the second frame would have nothing to upload.
constexpr int kMaterials = 45;
// The side is 1 << 7 = 128. The package text in MakeScene states the same 7 as a literal, so the
// two must change together.
constexpr int kSideLog2 = 7;

// Raw pointers shared by the benchmarks; main destroys the objects by hand after the last run.
struct Scene
{
    SubstanceArchive* package = nullptr;
    std::vector<ProceduralMaterial*> materials;
    // Grows with each QueueAll and is never reset, so the materials get a value they have not had
    // before.
    int seed = 0;
    // Both counts come from the one untimed pass in main, not from the benchmark runs.
    size_t uploadsFirstFrame = 0;
    size_t uploadsSecondFrame = 0;
};
Scene g_Scene;

// Builds one single-output package and the materials that share it, each with one texture. The
// identifiers tie the parts together: inputs 1 and 2 and output 100 in the text reappear in the
// inputs and the texture below.
void MakeScene()
{
    ProceduralKit::Package package;
    std::string error;
    ProceduralKit::PackageFromJSON(nlohmann::json::parse(R"({"graphs": [{"name": "Tile",
        "inputs": [{"uid": 1, "name": "$outputsize", "type": 8, "value": [7, 7]},
                   {"uid": 2, "name": "$randomseed", "type": 4}],
        "outputs": [{"uid": 100, "name": "surface", "fill": "noise", "color": [200, 180, 160, 255]}]}]})"),
                                   package, error);
    std::vector<uint8_t> bytes;
    ProceduralKit::WritePackage(package, bytes, error);
    g_Scene.package = ProduceObject<SubstanceArchive>();
    g_Scene.package->SetPackageData(bytes.data(), bytes.size());
    for (int i = 0; i < kMaterials; ++i)
    {
        ProceduralMaterial* material = ProduceObject<ProceduralMaterial>();
        material->SetPrototypeName("Tile");
        material->SetPackage(g_Scene.package);
        std::vector<SubstanceInput> inputs(2);
        inputs[0].name = "$outputsize";
        inputs[0].internalType = kSubstanceInteger2;
        inputs[0].internalIdentifier = 1;
        inputs[0].value.scalar[0] = inputs[0].value.scalar[1] = kSideLog2;
        inputs[1].name = "$randomseed";
        inputs[1].internalType = kSubstanceInteger1;
        inputs[1].internalIdentifier = 2;
        inputs[1].internalIndex = 1;
        // Both inputs name output 100 as the one they alter, which links a new seed to the
        // texture.
        for (SubstanceInput& input : inputs)
            input.alteredTexturesUID.insert(100);
        material->SetInputs(inputs);
        ProceduralTexture* texture = ProduceObject<ProceduralTexture>();
        // The shift binds tighter than the or, so 100 lands in both the upper and the lower 32
        // bits: 429496729600 + 100 = 429496729700. The ull suffix is needed, since a 32-bit int
        // cannot be shifted by 32.
        texture->SetSubstanceFullTextureUID(100ull << 32 | 100);
        texture->SetFormat(kProceduralFormatRaw);
        texture->SetSubstanceMaterial(material);
        texture->AwakeAfterLoad(kDidLoadFromDisk);
        // The link runs both ways: the texture already points at its material, and this list is
        // where the other functions find the texture, as element 0.
        material->SetTextures({texture});
        material->ResolveTextures(false);
        g_Scene.materials.push_back(material);
    }
}

/// Every material gets a new seed and is computed: 45 entries wait for upload.
void QueueAll()
{
    ++g_Scene.seed;
    for (ProceduralMaterial* material : g_Scene.materials)
    {
        const float seed[4] = {static_cast<float>(g_Scene.seed), 0, 0, 0};
        material->SetProceduralVector("$randomseed", seed);
        material->RebuildTextures();
    }
    SubstanceSystem& system = *GetSubstanceSystem();
    // Runs on the calling thread because the system was created without a worker. The 90 calls are
    // twice the number of materials.
    for (int i = 0; i < 2 * kMaterials; ++i)
        system.ProcessNextMaterial();
}

// The count is cumulative: after two frames it includes the first frame's textures, so main
// subtracts those.
size_t UploadedTextures()
{
    size_t count = 0;
    for (ProceduralMaterial* material : g_Scene.materials)
        count += material->GetTextures()[0]->HasBeenGenerated() ? 1 : 0;
    return count;
}

// Times only the first Update after queueing. The second one runs untimed to take the 5 leftovers,
// so the next iteration starts from an empty queue.
void BM_FirstFrame(benchmark::State& state)
{
    SubstanceSystem& system = *GetSubstanceSystem();
    for (auto _ : state)
    {
        state.PauseTiming();
        QueueAll();
        state.ResumeTiming();
        system.Update(false);
        state.PauseTiming();
        system.Update(false);
        // The timer must be running again when the iteration ends, because the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
}

// The reverse of BM_FirstFrame: the full batch of 40 goes up untimed and the remaining 5 are
// timed.
void BM_SecondFrame(benchmark::State& state)
{
    SubstanceSystem& system = *GetSubstanceSystem();
    for (auto _ : state)
    {
        state.PauseTiming();
        QueueAll();
        system.Update(false);
        state.ResumeTiming();
        system.Update(false);
    }
}

// Relies on the two benchmarks above leaving the queue empty after every iteration.
void BM_IdleFrame(benchmark::State& state)
{
    SubstanceSystem& system = *GetSubstanceSystem();
    for (auto _ : state)
        system.Update(false);
}

void BM_PlainUploads(benchmark::State& state)
{
    const int side = 1 << kSideLog2;
    // A full chain from 128 down to 1 has 8 levels and 21,845 pixels, or 87,380 bytes at four
    // bytes a pixel.
    const int mips = MipLevelCountForSize(side, side, 1);
    const int size = MipChainByteSize(side, side, TextureFormat::RGBA32, mips);
    std::vector<uint8_t> chain(static_cast<size_t>(size), 0x5A);
    std::vector<TextureID> ids;
    // Uses the system's own batch size, so the baseline keeps matching the first frame if that
    // limit changes.
    for (int i = 0; i < SubstanceSystem::kBatchSize; ++i)
        ids.push_back(GetGfxDevice().AllocTextureID());
    bool first = true;
    for (auto _ : state)
    {
        for (TextureID id : ids)
            GetGfxDevice().UploadTexture2D(id, kTextureDimension2D, chain.data(), size, side, side,
                                           TextureFormat::RGBA32, mips, first ? 1 : 0, 0, 0, 0);
        // Cleared after the inner loop, not inside it, so each of the new ids gets the 1 on its
        // first upload and 0 later.
        first = false;
    }
    for (TextureID id : ids)
        GetGfxDevice().DeleteTexture(id);
}
} // namespace

int main(int argc, char** argv)
{
    StartBenchEngineCore();
    InitializeTextures();
    InitializeShaders();
    InitializeProcedural();
    InstallProceduralHooks();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesOnly);
    BenchGLContext context(3);
    // Without a context the program still returns 0, so a machine that lacks one does not count as
    // a failure.
    if (!context.IsReady())
    {
        std::printf("procedural queue: no OpenGL ES 3 context, nothing measured\n");
        StopBenchEngine();
        return 0;
    }
    BenchOffscreenDevice target = StartBenchOffscreenDevice();
    CreateSubstanceSystemWithoutWorker();
    MakeScene();
    // One frame by hand, counted: how many textures each of the two frames uploads.
    QueueAll();
    // Done after queueing and before the first update, so the counts below reflect what the two
    // updates upload.
    for (ProceduralMaterial* material : g_Scene.materials)
        material->GetTextures()[0]->UnloadFromGfxDevice(false);
    GetSubstanceSystem()->Update(false);
    g_Scene.uploadsFirstFrame = UploadedTextures();
    GetSubstanceSystem()->Update(false);
    // With 45 textures uploaded in all and 40 in the first frame, this gives 5.
    g_Scene.uploadsSecondFrame = UploadedTextures() - g_Scene.uploadsFirstFrame;

    // Each queued frame first computes 45 outputs untimed: a fixed count keeps the run short.
    benchmark::RegisterBenchmark("BM_FirstFrame", BM_FirstFrame)->Iterations(30)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SecondFrame", BM_SecondFrame)->Iterations(30)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_IdleFrame", BM_IdleFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PlainUploads", BM_PlainUploads)->Unit(benchmark::kMicrosecond);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A fixed iteration count becomes part of the benchmark's name, so the lookups below carry
    // "/iterations:30" and must follow any change to that count.
    const auto time = [&](const char* name) { return reporter.Time(name); };
    // Times are in microseconds, as registered; 1e-3 turns 2500 into 2.5 ms.
    std::printf("procedural frame spike, %d queued outputs of %d x %d RGBA32 with mips: first frame %.3f ms (%zu "
                "uploaded), second %.3f ms (%zu uploaded), idle %.4f ms\n",
                kMaterials, 1 << kSideLog2, 1 << kSideLog2, time("BM_FirstFrame/iterations:30") * 1e-3, g_Scene.uploadsFirstFrame,
                time("BM_SecondFrame/iterations:30") * 1e-3, g_Scene.uploadsSecondFrame, time("BM_IdleFrame") * 1e-3);
    // Both sides upload the same number of chains, so 1.25 would mean the queue adds a quarter to
    // the upload cost.
    std::printf("ratio first_frame_vs_plain_uploads: %.2f (Update with 40 computed entries / 40 device uploads of "
                "the same chains)\n",
                Ratio(time("BM_FirstFrame/iterations:30"), time("BM_PlainUploads")));
    benchmark::Shutdown();
    // The texture goes first because it is reached through its material; the shared package goes
    // after all its users.
    for (ProceduralMaterial* material : g_Scene.materials)
    {
        DestroyObjectAndFree(material->GetTextures()[0]);
        DestroyObjectAndFree(material);
    }
    DestroyObjectAndFree(g_Scene.package);
    DestroySubstanceSystem();
    StopBenchOffscreenDevice(target);
    // Cleanup runs in the reverse order of the initialization above.
    CleanupProcedural();
    CleanupShaders();
    CleanupTextures();
    StopBenchEngine();
    return 0;
}
